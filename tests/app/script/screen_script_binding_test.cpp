// How a script's steps reach the game's windows: the handler names they answer, and in the running game
// the steps that cannot be carried out, named in the log with their line.
#include "app/script/screen_script_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/app/game_run.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

// The registered name is an optional class with a dot, the method, and an optional argument after
// a blank. A script gives the method without the class, and both method and argument must match in
// full.
TEST(ScreenScriptBindingTest, AHandlerAnswersItsNameWithOrWithoutItsClassAndItsArgument) {
    struct Case {
        std::string_view Registered, Handler, Argument;
        bool Answers;
    };
    // The argument counts in both directions: a handler registered with "true" does not answer a
    // press without an argument, and one registered without does not answer a press with "true". A
    // shortened method such as Start does not answer for StartClick, and a script that writes the
    // class as well gets no answer either.
    const Case cases[] = {
        {"MainScreen.StartClick", "StartClick", "", true},
        {"StartClick", "StartClick", "", true},
        {"YesNoPopup.Click true", "Click", "true", true},
        {"YesNoPopup.Click false", "Click", "true", false},
        {"YesNoPopup.Click true", "Click", "", false},
        {"YesNoPopup.Click", "Click", "true", false},
        {"LanguageScreen.SetLanguage Russian", "SetLanguage", "Russian", true},
        {"ProfileScreen.ShiftIconClick -1", "ShiftIconClick", "-1", true},
        {"Settings.Version 1.2", "Version", "1.2", true},  // a dot in the argument is not the class's
        {"MainScreen.StartClick", "Start", "", false},
        {"MainScreen.StartClick", "MainScreen.StartClick", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Maivor::App::HandlerAnswers(c.Registered, c.Handler, c.Argument), c.Answers)
            << c.Registered << " / " << c.Handler << " " << c.Argument;
}

TEST(ScreenScriptBindingTest, UnknownWindowsHandlersAndFieldsAreErrorsWithTheirLineAndTheRestRuns) {
    TestSupport::TempFolder folder("script_binding");
    const auto script = folder.Path() / "script.txt";
    std::ofstream(script) << "1 press \"Main Screen\" NoSuchClick\n"
                             "1 press \"Main Menu\" StartClick\n"
                             "1 type \"Main Screen\" _nameInput Robot\n"
                             "1 key back\n"
                             "2 press \"Generic Yes No\" Click false\n";
    // 90 frames of 0.0333 seconds make about 3 seconds of game time, which leaves room after the
    // last step at 2 seconds.
    const GameRun run = RunGame("--headless --fixed-dt 0.0333 --frames 90 --size 270x480 --script " +
                                    Quoted(script) + " --data-dir " + Quoted(folder.Path() / "data"),
                                folder.Path() / "output.txt");
    // Steps that cannot be carried out are logged and do not change the exit status; only a script
    // that cannot be parsed ends the game with a failure.
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // The first three texts must appear as errors with their reason, the last two as plain
    // information, which is how a step that was carried out is logged.
    for (const std::string expected : {
             "[error] Script line 1 (1 press \"Main Screen\" NoSuchClick): \"Main Screen\" has no button "
             "with the "
             "handler NoSuchClick",
             "[error] Script line 2 (1 press \"Main Menu\" StartClick): no window is named \"Main Menu\"",
             "[error] Script line 3 (1 type \"Main Screen\" _nameInput Robot): \"Main Screen\" has no text "
             "input "
             "named _nameInput",
             "[info] Script line 4 (1 key back)",
             "[info] Script line 5 (2 press \"Generic Yes No\" Click false)",
         })
        EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
}

TEST(ScreenScriptBindingTest, TheMenuWindowsAnswerTheirHandlersByTheirNames) {
    // From the main menu through every menu window and back, as a player's taps would go; the language
    // chosen on the way is the one stored.
    TestSupport::TempFolder folder("script_menus");
    const auto script = folder.Path() / "script.txt";
    const auto data = folder.Path() / "data";
    // All fifteen steps carry the time 1, so their order comes from the file and not from the
    // clock. Each press names the window the earlier steps should have led to. After the
    // leaderboard a single back key has to be enough, because the next step presses the main
    // screen again.
    std::ofstream(script) << "1 press \"Main Screen\" OptionsClick\n"
                             "1 press \"Options\" MusicSwitchClick\n"
                             "1 press \"Options\" LanguageSwitchClick\n"
                             "1 press \"Language\" SetLanguage Russian\n"
                             "1 press \"Language\" Close\n"
                             "1 press \"Options\" CloseClick\n"
                             "1 press \"Main Screen\" StatusClick\n"
                             "1 press \"Status\" ShowLeaderboard\n"
                             "1 key back\n"
                             "1 press \"Main Screen\" InfoClick\n"
                             "1 press \"How To Play\" SlideRightClick\n"
                             "1 press \"How To Play\" CloseClick\n"
                             "1 press \"Main Screen\" MoreGamesClick\n"
                             "1 press \"More Games\" Click\n"
                             "1 press \"More Games\" Close\n";
    // 400 frames of 0.0333 seconds are about 13 seconds, far more than the step times ask for, as
    // the windows need frames to open and close between the steps.
    const GameRun run = RunGame("--headless --fixed-dt 0.0333 --frames 400 --size 270x585 --script " +
                                    Quoted(script) + " --data-dir " + Quoted(data),
                                folder.Path() / "output.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // A handler that was renamed or is not registered would show up here as an error with its
    // script line.
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    // Steps run in order, so the last line in the log means the script was worked through to its
    // end. Together with the missing errors this covers the steps before it as well.
    EXPECT_NE(run.Output.find("[info] Script line 15 (1 press \"More Games\" Close)"), std::string::npos)
        << run.Output;
    // The headless run writes the address to the log in place of opening it, which is how the
    // click in "More Games" can be checked.
    EXPECT_NE(run.Output.find("UrlOpener: would open https://"), std::string::npos) << run.Output;
    const auto stored = folder.Path() / "language.txt";
    // The choice is read back by a second program after the game has ended, so it must have
    // reached the data folder and not just the game's memory. std::system gives 0 only when the
    // command itself exited with 0; on a failure the file holds the printed error, which the
    // message shows.
    ASSERT_EQ(std::system(("'" MAIVOR_CLI_BINARY "' prefs get Language --data-dir " + Quoted(data) + " > " +
                           Quoted(stored) + " 2>&1")
                              .c_str()),
              0)
        << ReadText(stored);
    EXPECT_NE(ReadText(stored).find("Russian"), std::string::npos) << ReadText(stored);
}

TEST(ScreenScriptBindingTest, TheFeedbackRatingAndStatisticsWindowsAnswerTheirHandlersAndToggles) {
    // The like question answered no and then yes: the feedback form with its issue toggles and message
    // field, the rating screen, then the statistics' view toggles.
    TestSupport::TempFolder folder("script_feedback");
    const auto script = folder.Path() / "script.txt";
    const auto data = folder.Path() / "data";
    std::ofstream(script) << "1 press \"Main Screen\" FeedbackClick\n"
                             "1 press \"Do You Like Game\" NoClick\n"
                             "1 press \"Feedback Begin\" Toggle issue_sound\n"
                             "1 press \"Feedback Begin\" NextClick\n"
                             "1 type \"Feedback End\" _feedbackInput No music after the pause\n"
                             "1 press \"Feedback End\" SendClick\n"
                             "1 press \"Generic Yes No\" Click true\n"
                             "1 press \"Main Screen\" FeedbackClick\n"
                             "1 press \"Do You Like Game\" YesClick\n"
                             "1 press \"Rate Game\" LaterClick\n"
                             "1 press \"Main Screen\" StatusClick\n"
                             "1 press \"Status\" ShowStatistics\n"
                             "1 press \"Player Stats\" ToggleChanged BestLevel\n"
                             "1 press \"Player Stats\" CloseClick\n";
    // 600 frames of 0.0333 seconds are about 20 seconds, longer than in the menu test because this
    // path goes through more windows with a form to fill in.
    const GameRun run = RunGame("--headless --fixed-dt 0.0333 --frames 600 --size 270x585 --script " +
                                    Quoted(script) + " --data-dir " + Quoted(data),
                                folder.Path() / "output.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("[info] Script line 14 (1 press \"Player Stats\" CloseClick)"),
              std::string::npos)
        << run.Output;
    // The typed message is looked for in the analytics file of the data folder, which shows that
    // it went from the text field through the send button and was written in full.
    const std::string analytics = ReadText(data / "analytics.jsonl");
    EXPECT_NE(analytics.find("Comment: No music after the pause"), std::string::npos) << analytics;
}

TEST(ScreenScriptBindingTest, AScriptThatCannotBeReadStopsTheGameWithItsFaults) {
    TestSupport::TempFolder folder("script_bad");
    const auto script = folder.Path() / "script.txt";
    // The first line is good and the second is not, so one bad line is enough to refuse the whole
    // script.
    std::ofstream(script) << "1 press \"Main Screen\" StartClick\nsoon shake\n";
    const GameRun run = RunGame(
        "--headless --frames 5 --script " + Quoted(script) + " --data-dir " + Quoted(folder.Path() / "data"),
        folder.Path() / "output.txt");
    // The same exit status 2 as for a bad option or profile, so a caller can tell a wrong start
    // from a run that failed later.
    EXPECT_EQ(run.ExitCode, 2);
    // The fault begins with the script's path as it was given, followed by the line number.
    EXPECT_NE(run.Output.find(script.string() + " line 2: 'soon' is not a time"), std::string::npos)
        << run.Output;
}

}  // namespace
}  // namespace AppTest
