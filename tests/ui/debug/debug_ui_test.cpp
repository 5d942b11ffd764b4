// The pause screen's debug panel over a real round: the removal animation cycle, the help marks and the
// rule line, the frozen round clock, and the panel's absence on a production build.
#include "ui/debug/debug_ui.h"

#include <gtest/gtest.h>

#include "core/rules/assets/asset_database.h"
#include "core/rules/icon_action_animation_map.h"
#include "core/rules/rule.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/ui/debug/debug_fixture.h"
#include "ui/bot/bot_player.h"
#include "ui/kit/kit.h"
#include "ui/kit/kit_slider.h"
#include "ui/widgets/cell_grid.h"

namespace Maivor::UI::Testing {
namespace {

// The texts of the window's shown elements that equal `text`.
int ShownCount(const Engine::Object& window, const std::string& text) {
    std::vector<const Engine::Text*> texts;
    FindAll(window, texts);
    int count = 0;
    // Hidden elements stay in the window's tree, so without the active check a switched-off line
    // would still be counted.
    for (const Engine::Text* shown : texts)
        if (shown->GetObject().ActiveInHierarchy() && shown->Content() == text) ++count;
    return count;
}

TEST_F(DebugToolsTest, ChangeAnimationCyclesThroughThePairsThenBackToTheAutomaticChoice) {
    // AnimationOverride is compared by address with the entries of this map, so its list must not
    // grow or be replaced once the presses begin.
    Core::IconActionAnimationMap map;
    map.ActionAnimationMap = {{"Pop", {}}, {"Burn", {}}, {"Fly", {}}};
    // Installed before the pause screen is opened, so the panel cycles through these three pairs
    // and not the game's own.
    CellGrid::SetDefaultActionAnimationMap(&map);
    PauseARound();
    ASSERT_EQ(ShownCount(PauseWindow(), DebugUI::AutoAnimationName), 1);

    struct Expected {
        const char* Name;
        const Core::ActionAnimationPair* Override;
    };
    const auto& pairs = map.ActionAnimationMap;
    // Five presses over three pairs: the fourth leaves the list and returns to the automatic
    // choice with a null override, and the fifth shows that the cycle begins again at the first
    // pair.
    const Expected presses[] = {{"Pop", &pairs[0]},
                                {"Burn", &pairs[1]},
                                {"Fly", &pairs[2]},
                                {DebugUI::AutoAnimationName, nullptr},
                                {"Pop", &pairs[0]}};
    for (const Expected& expected : presses) {
        ASSERT_TRUE(Press(DebugUI::ChangeAnimationHandler));
        EXPECT_EQ(ShownCount(PauseWindow(), expected.Name), 1) << expected.Name;
        EXPECT_EQ(DebugUI::AnimationOverride, expected.Override) << expected.Name;
    }
}

// Counts the object itself and everything below it, whether active or not, unlike ShownCount.
int ObjectsNamed(const Engine::Object& object, std::string_view name) {
    int count = object.Name() == name ? 1 : 0;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) count += ObjectsNamed(object.Child(i), name);
    return count;
}

TEST_F(DebugToolsTest, TheChosenAnimationPlaysForARemovedCardWhateverTheRulesVerb) {
    PauseARound();
    const Core::Rule& rule = *Core::Game::Current()->CurrentRule();
    const auto maps = _assets->All<Core::IconActionAnimationMap>();
    ASSERT_FALSE(maps.empty());
    const Core::IconActionAnimationMap* configured = maps.front();
    // The pair that would play without an override, looked up by the verb of the current rule.
    const Core::ActionAnimationPair* own = configured->Find(rule.LoseActionName());
    ASSERT_NE(own, nullptr);
    // Presses until another verb's animation is chosen.
    for (std::size_t i = 0; i < configured->ActionAnimationMap.size(); ++i) {
        ASSERT_TRUE(Press(DebugUI::ChangeAnimationHandler));
        // Animations are compared, not pairs, because two verbs may share one animation and the
        // checks at the end could not tell those apart.
        if (DebugUI::AnimationOverride && DebugUI::AnimationOverride->Animation != own->Animation) break;
    }
    ASSERT_NE(DebugUI::AnimationOverride, nullptr);
    const std::string chosen = DebugUI::AnimationOverride->Animation;
    // If the loop ran out without finding a different animation, the test stops here and does not
    // go on to compare an animation with itself.
    ASSERT_NE(chosen, own->Animation);
    ContinueTheRound();
    // The right act removes a card, which is what makes the chosen animation appear under the game
    // window as an object with its name.
    ASSERT_EQ(ActRight(), Core::GameActResult::Success);
    Step(2);
    EXPECT_EQ(ObjectsNamed(*Window(ScreenType::Game), chosen), 1);
    EXPECT_EQ(ObjectsNamed(*Window(ScreenType::Game), own->Animation), 0);
}

TEST_F(DebugToolsTest, HelpMarksTheCardsTheRuleNamesAndShowsTheRule) {
    PauseARound();
    const Core::Game& game = *Core::Game::Current();
    const std::string ruleLine = "Rule: " + game.CurrentRule()->ToString();
    EXPECT_EQ(ShownCount(PauseWindow(), ruleLine), 0);  // hidden while help is off

    // The toggle's new value travels as text after the handler name, separated by a space.
    ASSERT_TRUE(Press(std::string(DebugUI::HelpToggleHandler) + " true"));
    EXPECT_TRUE(DebugUI::EnableHelp);
    EXPECT_EQ(ShownCount(PauseWindow(), ruleLine), 1);
    ContinueTheRound();
    Step();
    // The expected number is worked out from the table with the rule itself, so the test holds for
    // whatever cards and rule the round has dealt.
    int named = 0;
    for (const Core::Card* card : game.Table->Cards())
        if (game.CurrentRule()->IsSatisfying(card)) ++named;
    // With no matching card, the check below would pass with 0 marks and prove nothing.
    ASSERT_GT(named, 0);
    EXPECT_EQ(ShownCount(*Window(ScreenType::Game), "+"), named);

    PauseTheRound();
    ASSERT_TRUE(Press(std::string(DebugUI::HelpToggleHandler) + " false"));
    EXPECT_EQ(ShownCount(PauseWindow(), ruleLine), 0);
    ContinueTheRound();
    Step();
    EXPECT_EQ(ShownCount(*Window(ScreenType::Game), "+"), 0);
}

TEST_F(DebugToolsTest, FreezeTimeStopsTheRoundsClockUntilItIsSwitchedOff) {
    // The first round's clock starts with its first act.
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    // Without this act the clock would not be running yet, and standing still would say nothing
    // about the freeze.
    ActRight();
    PauseTheRound();
    ASSERT_TRUE(Press(std::string(DebugUI::FreezeTimeToggleHandler) + " true"));
    ContinueTheRound();
    const Core::Game& game = *Core::Game::Current();
    const float frozen = game.TimeRemaining;
    StepSeconds(3);
    // Compared exactly: a frozen clock may not lose even a fraction of a frame over the three
    // seconds.
    EXPECT_EQ(static_cast<float>(game.TimeRemaining), frozen);
    EXPECT_EQ(game.State, Core::GameState::Playing);

    PauseTheRound();
    ASSERT_TRUE(Press(std::string(DebugUI::FreezeTimeToggleHandler) + " false"));
    ContinueTheRound();
    StepSeconds(1);
    // The counterpart to the frozen check: one second with the switch off has to take time away
    // again.
    EXPECT_LT(static_cast<float>(game.TimeRemaining), frozen);
}

TEST_F(DebugToolsTest, TheSpeedSliderSetsTheAutomaticPlayersSpeedFromWhereItIsPressed) {
    BotPlayer& bot = _scene.Add(Engine::Object::Create("Bot Player")).AddComponent<BotPlayer>();
    PauseARound();
    std::vector<KitSlider*> sliders;
    FindAll(PauseWindow(), sliders);
    ASSERT_EQ(sliders.size(), 1u);
    KitSlider& slider = *sliders.front();
    const Engine::Rect track = Engine::RectTransform::Of(slider.GetObject()).WorldRect();
    // The handle's centre runs from half a handle inside one end to half a handle inside the other.
    const float inset = track.Height / 2;
    struct Case {
        float X;
        float Speed;
    };
    // The presses 50 beyond either end check that the value is held to the slider's range.
    for (const Case& press : {Case{track.X + inset + (track.Width - 2 * inset) / 2, 5},
                              Case{track.Right() + 50, slider.MaxValue()}, Case{track.X - 50, 0}}) {
        Engine::PointerEvent event;
        event.Position = {press.X, track.Center().Y};
        // Down and up without a move between them: the press alone has to set the speed.
        slider.OnPointerDown(event);
        slider.OnPointerUp(event);
        EXPECT_NEAR(bot.Speed(), press.Speed, 1e-3) << press.X;
        EXPECT_FLOAT_EQ(slider.Value(), bot.Speed());
    }
}

TEST_F(DebugToolsTest, AProductionBuildShowsNoDebugPanel) {
    // Has to come before the pause screen opens, so that the screen already finds the production
    // profile.
    UseProductionProfile();
    PauseARound();
    // Looking for the text alone would not be enough: the handlers must be out of reach for
    // scripted presses too.
    EXPECT_FALSE(Press(DebugUI::ChangeAnimationHandler));
    EXPECT_FALSE(Press(std::string(DebugUI::HelpToggleHandler) + " true"));
    EXPECT_FALSE(DebugUI::EnableHelp);
    EXPECT_EQ(ShownCount(PauseWindow(), DebugUI::AutoAnimationName), 0);
}

}  // namespace
}  // namespace Maivor::UI::Testing
