// The script player's order and waits over a real scene and clock: steps run at their time, in order,
// a waiting step holds back the ones after it, and faults are logged with their line.
#include "app/script/script_player.h"

#include <gtest/gtest.h>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"

namespace AppTest {
namespace {

using Maivor::App::ScriptStep;
using Maivor::App::StepOutcome;

// Runs the player in a real scene on a clock that moves only with the scene's frames, so the
// results do not depend on how fast the machine is.
class ScriptPlayerTest : public ::testing::Test {
  protected:
    // A step of 0.25 has an exact binary form, so the summed times stay exact and the tests can
    // compare them with ==.
    void SetUp() override {
        Engine::Clock::Install(&_time);
        _scene.SetFixedDeltaTime(0.25f);
    }
    // The clock is global and holds a pointer to this fixture's time source, so it has to be taken
    // out before the fixture goes away.
    void TearDown() override { Engine::Clock::Install(nullptr); }

    // Runs frames until game time has reached `seconds`.
    void RunUntil(double seconds) {
        while (Engine::Clock::Time() < seconds) _scene.Frame();
    }

    Engine::ManualTimeSource _time;
    Engine::Scene _scene;
};

TEST_F(ScriptPlayerTest, StepsRunInOrderAtTheirTimeAndAWaitingStepHoldsBackTheRest) {
    // The tap and the back key share the time 1, so only their order in the file decides which
    // goes first; the last step is there to fail.
    auto script = Maivor::App::ParseInputScript(
        "0.5 press \"Pre Level\" StartClick\n1 tap 0 0\n1 key back\n3 press \"Nowhere\" Click\n", "s.txt");
    ASSERT_TRUE(script.Ok()) << script.Error();
    bool gameShown = false;
    std::vector<std::pair<int, double>> ran;  // line, game time
    Engine::LogCapture log;
    auto& player = _scene.Add(Engine::Object::Create("Script"))
                       .AddComponent<Maivor::App::ScriptPlayer>(
                           *script, [&](const ScriptStep& step, Engine::Component&) -> StepOutcome {
                               // Stands in for a game screen that is not up yet: the tap is put
                               // off until the test sets gameShown.
                               if (step.Kind == Maivor::App::ScriptStepKind::Tap && !gameShown)
                                   return StepOutcome::Wait("the game screen");
                               if (step.Window == "Nowhere")
                                   return StepOutcome::Failed("no window is named \"Nowhere\"");
                               ran.emplace_back(step.Line, Engine::Clock::Time());
                               return StepOutcome::Done();
                           });

    RunUntil(0.25);
    EXPECT_TRUE(ran.empty());
    // At 2 seconds the tap and the back key have both been due for a second. The tap still waits,
    // and the back key must not overtake it, so only the first step has run, at exactly 0.5.
    RunUntil(2);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], std::make_pair(1, 0.5));
    gameShown = true;
    _scene.Frame();
    // Once the tap goes through, the player carries on with the next due step in the same frame
    // and does not spend a frame on each.
    ASSERT_EQ(ran.size(), 3u);  // the tap and the back key, both due, in the same frame
    EXPECT_EQ(ran[1].first, 2);
    EXPECT_EQ(ran[2].first, 3);
    RunUntil(3.5);
    // The failed step counts as dealt with: it is logged once and the script still comes to its
    // end.
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Script line 4 (3 press \"Nowhere\" Click): no window is named \"Nowhere\""});
}

TEST_F(ScriptPlayerTest, AStandingAnswerPressesEachTimeItsWindowCanTakeItBesideTheSteps) {
    auto script = Maivor::App::ParseInputScript(
        "0 press \"Pre Level\" StartClick\n"
        "1 always press \"Ask Save Me\" DeclineClick\n"
        "1 always press \"Nowhere\" Click\n"
        "2 tap 0 0\n",
        "s.txt");
    ASSERT_TRUE(script.Ok()) << script.Error();
    bool popupShown = false;
    std::vector<std::pair<int, double>> ran;  // line, game time
    Engine::LogCapture log;
    auto& player = _scene.Add(Engine::Object::Create("Script"))
                       .AddComponent<Maivor::App::ScriptPlayer>(
                           *script, [&](const ScriptStep& step, Engine::Component&) -> StepOutcome {
                               if (step.Window == "Nowhere")
                                   return StepOutcome::Failed("no window is named \"Nowhere\"");
                               if (step.Window == "Ask Save Me") {
                                   // A standing answer that waits must not hold back the ordinary
                                   // steps, unlike a waiting step in the test above.
                                   if (!popupShown) return StepOutcome::Wait("\"Ask Save Me\" in front");
                                   popupShown = false;  // the press hides it
                               }
                               ran.emplace_back(step.Line, Engine::Clock::Time());
                               return StepOutcome::Done();
                           });

    popupShown = true;  // shown before the answer's time: it waits for its time
    RunUntil(0.75);
    EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{1, 0.25}}));
    RunUntil(1.25);
    EXPECT_EQ(ran.back(), std::make_pair(2, 1.0));
    RunUntil(2.25);  // the steps go on past the standing answers, which stay
    EXPECT_EQ(ran.back().first, 4);
    EXPECT_TRUE(player.Finished());
    popupShown = true;
    // The popup comes up after the script has finished and is still answered. The press hides it,
    // so two frames bring one more press and the total is 2: one at 1 second and one here.
    _scene.Frame();
    _scene.Frame();
    EXPECT_EQ(ran.back().first, 2);
    EXPECT_EQ(player.StandingPresses(), 2u);
    // The failing answer had many frames in which to fail again, yet its error is in the log once.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Script line 3 (1 always press \"Nowhere\" Click): no "
                                                     "window is named \"Nowhere\""});
}

TEST_F(ScriptPlayerTest, AStepStillWaitingAtTheEndIsNamedWithWhatItWaitedFor) {
    auto script = Maivor::App::ParseInputScript("1 tap 2 3\n", "s.txt");
    ASSERT_TRUE(script.Ok());
    Engine::LogCapture log;
    Engine::Object& object = _scene.Add(Engine::Object::Create("Script"));
    // This handler never lets the step through, so the tap is due from 1 second on and still
    // waiting when the player is removed.
    object.AddComponent<Maivor::App::ScriptPlayer>(
        *script, [](const ScriptStep&, Engine::Component&) { return StepOutcome::Wait("the game screen"); });
    RunUntil(2);
    // The player goes away with its step unfinished, and the scene gets one more frame before the
    // log is read.
    object.Destroy();
    _scene.Frame();
    // A step that never ran is a warning, not an error, and repeats the reason given by the
    // handler's last wait.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Script line 1 (1 tap 2 3) never ran: it waited for the game screen"});
}

}  // namespace
}  // namespace AppTest
