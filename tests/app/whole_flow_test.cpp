// Whole flows of the game through its real screens: the program run headless with the automatic player
// and scripted input, on a fixed clock step, judged by what a person would see afterwards: the windows
// shown and the rounds finished (analytics.jsonl in the data folder), the log, and the stored game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "game_run.h"
#include "tests/support/temp_folder.h"
#include "ui/window_catalog.h"

namespace AppTest {
namespace {

const std::filesystem::path Source = MAIVOR_SOURCE_DIR;

// The first start of a new player: the main menu's start, the profile, and the how-to-play screen that
// the first pre-level screen brings up (each where this game builds that window).
std::string NewPlayerScript() {
    std::string script = "1 press \"Main Screen\" StartClick\n";
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::Profile))
        script += "1 type \"Personalization\" _nameInput Robot\n1 press \"Personalization\" Done\n";
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::HowToPlay))
        script += "1 press \"How To Play\" CloseClick\n";
    return script;
}
const std::string NewPlayer = NewPlayerScript();

// The windows a new player passes on the way to the first round.
std::vector<std::string> NewPlayerScreens() {
    std::vector<std::string> screens = {"Main Screen"};
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::Profile)) screens.push_back("Personalization");
    screens.push_back("Pre Level");
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::HowToPlay)) {
        screens.push_back("How To Play");
        screens.push_back("Pre Level");
    }
    return screens;
}

struct Analytics {
    std::vector<std::string> Screens;  // "Screen Shown", in order
    int LevelsFinished = 0;
    int GamesFinished = 0;
};

Analytics ReadAnalytics(const std::filesystem::path& data) {
    Analytics analytics;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object()) continue;
        const std::string event = json.value("event", "");
        if (event == "Screen Shown")
            analytics.Screens.push_back(json["parameters"].value("Screen Shown", ""));
        if (event == "Level Finish") ++analytics.LevelsFinished;
        if (event == "Game Finished") ++analytics.GamesFinished;
    }
    return analytics;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " > ") + name;
    return text;
}

// Whether `names` holds `wanted` in this order (other names may stand between them).
bool InOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const auto& name : names)
        if (next < wanted.size() && name == wanted[next]) ++next;
    return next == wanted.size();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The stored game as the support tool prints it.
struct StoredState {
    int Round = -1;
    int Stage = -1;
    std::string Text;
};

StoredState Stored(const std::filesystem::path& data) {
    StoredState state;
    const auto output = data.parent_path() / "replay.txt";
    const int status = std::system(
        ("'" MAIVOR_CLI_BINARY "' save replay --data-dir " + Quoted(data) + " > " + Quoted(output) + " 2>&1")
            .c_str());
    state.Text = ReadText(output);
    if (status != 0) return state;
    std::smatch match;
    if (std::regex_search(state.Text, match, std::regex("round: (\\d+)"))) state.Round = std::stoi(match[1]);
    if (std::regex_search(state.Text, match, std::regex("stage: (\\d+)"))) state.Stage = std::stoi(match[1]);
    return state;
}

class WholeFlowTest : public ::testing::Test {
  protected:
    static bool ContinueWindowsBuilt() {
        bool offer = false;
        for (const auto& row : Maivor::UI::PopupCatalog())
            offer = offer || row.Type == Maivor::UI::PopupType::AskSaveMe;
        return offer && Maivor::UI::HasWindow(Maivor::UI::ScreenType::SaveMe);
    }
    // One run of the game on the data folder `data` with this script and these extra options.
    GameRun Play(const std::string& name, const std::string& script, int frames, const std::string& options,
                 const std::filesystem::path& data) {
        const auto scriptFile = WriteScript(_folder.Path() / (name + ".script"), script);
        return RunGame("--headless --dev --fixed-dt 0.0333 --seed 5 --size 270x480 --frames " +
                           std::to_string(frames) + " --script " + Quoted(scriptFile) + " --data-dir " +
                           Quoted(data) + " " + options,
                       _folder.Path() / (name + ".log"));
    }
    // The bundled assets with the continue offer open from the first round on.
    std::filesystem::path AssetsWithEarlyContinue() {
        const auto assets = _folder.Path() / "assets";
        if (!std::filesystem::exists(assets)) {
            std::filesystem::copy(Source / "assets", assets, std::filesystem::copy_options::recursive);
            const auto config = assets / "game_config.json";
            const std::string text =
                std::regex_replace(ReadText(config), std::regex("\"MinAdRound\": \\d+"), "\"MinAdRound\": 0");
            std::ofstream(config) << text;
        }
        return assets;
    }

    // A data folder holding a game stored after a few won rounds (made once, copied for each test).
    std::filesystem::path StoredGame() {
        static TestSupport::TempFolder made("whole_flow_stored");
        static bool played = false;
        if (!played) {
            played = true;
            const GameRun run = RunGame(
                "--headless --dev --fixed-dt 0.0333 --seed 5 --size 270x480 --frames 1000 --bot-speed 10 "
                "--bot-misclick 0 --bot-timeout 0 --script " +
                    Quoted(WriteScript(made.Path() / "new.script", NewPlayer)) + " --data-dir " +
                    Quoted(made.Path() / "data"),
                made.Path() / "stored.log");
            EXPECT_EQ(run.ExitCode, 0) << run.Output;
        }
        const auto copy = _folder.Path() / "stored";
        std::filesystem::copy(made.Path() / "data", copy, std::filesystem::copy_options::recursive);
        _screensBefore = ReadAnalytics(copy).Screens.size();
        return copy;
    }
    static std::filesystem::path WriteScript(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
        return file;
    }
    // The windows shown since StoredGame() made the folder.
    std::vector<std::string> ScreensOfLastRun(const std::filesystem::path& data) const {
        const auto all = ReadAnalytics(data).Screens;
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(_screensBefore, all.size())), all.end()};
    }

    TestSupport::TempFolder _folder{"whole_flow"};
    std::size_t _screensBefore = 0;
};

TEST_F(WholeFlowTest, AWonRoundGoesFromPreLevelThroughTheGameToPostLevel) {
    const auto data = _folder.Path() / "data";
    const GameRun run = Play("won", NewPlayer, 900, "--bot-speed 10 --bot-misclick 0 --bot-timeout 0", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    std::vector<std::string> expected = NewPlayerScreens();
    for (const char* next : {"Game", "Post Level", "Pre Level"}) expected.push_back(next);
    EXPECT_TRUE(InOrder(analytics.Screens, expected)) << Joined(analytics.Screens) << "\n" << run.Output;
    EXPECT_GE(analytics.LevelsFinished, 1) << run.Output;
    EXPECT_EQ(Count(run.Output, "[error] Script"), 0) << run.Output;  // every step ran
}

TEST_F(WholeFlowTest, TheBotPlaysRoundAfterRoundThroughTheHarderStages) {
    const auto data = _folder.Path() / "data";
    // The demo of the README's run command, played on past its minute: its script answers the first
    // start, the lines added here close the message of each harder stage, and the bot does the rest.
    std::string script = ReadText(Source / "scripts/demo.script");
    for (int message = 0; message < 3; ++message) script += "1 press \"Generic Yes No\" Click true\n";
    const GameRun run = Play("rounds", script, 4000, "--bot-speed 10 --bot-misclick 0 --bot-timeout 0", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    EXPECT_GE(analytics.LevelsFinished, 10) << Joined(analytics.Screens) << "\n" << run.Output;
    EXPECT_EQ(Count(run.Output, "[error] BotPlayer") + Count(run.Output, "[error] Script"), 0) << run.Output;
    const StoredState stored = Stored(data);
    EXPECT_GE(stored.Stage, 1) << stored.Text;
}

TEST_F(WholeFlowTest, TheStoredGameIsContinuedAfterARestart) {
    const auto data = StoredGame();
    const StoredState before = Stored(data);
    ASSERT_GE(before.Round, 3) << before.Text;

    // The app is started again on the same data folder: the main menu offers the stored game.
    const GameRun run = Play("restart",
                             "1 press \"Main Screen\" StartClick\n"
                             "1 press \"Generic Yes No\" Click true\n",
                             900, "--bot-speed 10 --bot-misclick 0 --bot-timeout 0", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(
        InOrder(ScreensOfLastRun(data), {"Main Screen", "Generic Yes No", "Pre Level", "Game", "Post Level"}))
        << Joined(ScreensOfLastRun(data)) << "\n"
        << run.Output;
    // The bot found a game of several rules where a new game has one: the stored game was rebuilt, and
    // it went on from its round.
    EXPECT_NE(run.Output.find("BotPlayer: Loading game"), std::string::npos) << run.Output;
    const StoredState after = Stored(data);
    EXPECT_GT(after.Round, before.Round) << before.Text << "\n" << after.Text;
}

TEST_F(WholeFlowTest, AfterAWonGamePlayAgainStartsANewGame) {
    const auto data = _folder.Path() / "data";
    // The player closes the message of each of the three harder stages and of the won game, then plays
    // again; the bot plays every round.
    std::string script = NewPlayer;
    for (int message = 0; message < 4; ++message) script += "1 press \"Generic Yes No\" Click true\n";
    script += "1 press \"Results\" PlayAgainClick\n";
    const GameRun run =
        Play("won_game", script, 7500, "--bot-speed 10 --bot-misclick 0 --bot-timeout 0", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    ASSERT_EQ(analytics.GamesFinished, 1) << Joined(analytics.Screens) << "\n" << run.Output;
    const auto results = std::find(analytics.Screens.begin(), analytics.Screens.end(), "Results");
    const std::vector<std::string> after(results, analytics.Screens.end());
    EXPECT_TRUE(InOrder(after, {"Results", "Pre Level", "Game", "Post Level"})) << Joined(analytics.Screens);
    // The new game starts from its first round, not from the stored log of the game that was won. (Before
    // the first game the bot sees the pre-level screen twice, around the how-to-play screen.)
    const std::size_t playAgain = run.Output.find("PlayAgainClick) at");
    ASSERT_NE(playAgain, std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("BotPlayer: Loading game", playAgain), std::string::npos) << run.Output;
    const StoredState stored = Stored(data);
    EXPECT_EQ(stored.Stage, 0) << stored.Text;
    EXPECT_LT(stored.Round, 10) << stored.Text;
}

TEST_F(WholeFlowTest, ALossIsOfferedAContinueAndTheContinuedRoundIsPlayed) {
    if (!ContinueWindowsBuilt())
        GTEST_SKIP()
            << "this game does not build the continue offer (\"Ask Save Me\") and the \"Save Me\" screen yet";
    const auto data = _folder.Path() / "data";
    // The bot waits out the time of every round: the round is lost, the continue taken, and lost again.
    const GameRun run =
        Play("continue",
             NewPlayer +
                 "1 press \"Ask Save Me\" SaveClick\n"
                 "1 press \"Save Me\" CloseClick\n",
             6000, "--bot-speed 10 --bot-timeout 1 --assets " + Quoted(AssetsWithEarlyContinue()), data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    EXPECT_TRUE(InOrder(analytics.Screens, {"Game", "Ask Save Me", "Save Me", "Game", "Results"}))
        << Joined(analytics.Screens) << "\n"
        << run.Output;
    EXPECT_GE(Count(run.Output, "BotPlayer: Waiting for timeout"), 2) << run.Output;
}

TEST_F(WholeFlowTest, ADeclinedContinueEndsInTheCrashAndTheResults) {
    if (!ContinueWindowsBuilt())
        GTEST_SKIP()
            << "this game does not build the continue offer (\"Ask Save Me\") and the \"Save Me\" screen yet";
    const auto data = _folder.Path() / "data";
    const GameRun run =
        // Every tap of the bot is a wrong one: the lives run out.
        Play("decline", NewPlayer + "1 press \"Ask Save Me\" DeclineClick\n", 1500,
             "--bot-speed 10 --bot-misclick 1 --bot-timeout 0 --assets " + Quoted(AssetsWithEarlyContinue()),
             data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    EXPECT_TRUE(InOrder(analytics.Screens, {"Game", "Ask Save Me", "Results"})) << Joined(analytics.Screens);
    EXPECT_FALSE(InOrder(analytics.Screens, {"Ask Save Me", "Save Me"})) << Joined(analytics.Screens);
    EXPECT_EQ(analytics.GamesFinished, 1) << run.Output;
}

TEST_F(WholeFlowTest, AStandingAnswerIsPressedOnceEachTimeItsWindowIsShown) {
    if (!ContinueWindowsBuilt())
        GTEST_SKIP()
            << "this game does not build the continue offer (\"Ask Save Me\") and the \"Save Me\" screen yet";
    // Every tap of the bot is a wrong one: each game is lost at once, its continue declined, and a new one
    // started from the results screen, which stays in front while the page flip to the next game runs.
    const auto data = _folder.Path() / "standing" / "data";
    const GameRun run = Play(
        "standing",
        NewPlayer +
            "1 always press \"Ask Save Me\" DeclineClick\n"
            "1 always press \"Results\" PlayAgainClick\n",
        4000, "--bot-speed 10 --bot-misclick 1 --bot-timeout 0 --assets " + Quoted(AssetsWithEarlyContinue()),
        data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Analytics analytics = ReadAnalytics(data);
    const auto shown = [&](const char* window) {
        return static_cast<int>(std::count(analytics.Screens.begin(), analytics.Screens.end(), window));
    };
    ASSERT_GE(shown("Results"), 2) << Joined(analytics.Screens);
    // The run may end while a window waits for its answer.
    for (const auto& [window, press] :
         {std::pair{"Results", "always press \"Results\" PlayAgainClick) at"},
          std::pair{"Ask Save Me", "always press \"Ask Save Me\" DeclineClick) at"}}) {
        const int presses = Count(run.Output, press);
        EXPECT_LE(presses, shown(window)) << window << "\n" << run.Output;
        EXPECT_GE(presses, shown(window) - 1) << window << "\n" << run.Output;
    }
}

TEST_F(WholeFlowTest, TwoScriptedPressesInOneFrameChangeTheScreenOnce) {
    // Each pair of steps runs in one frame: the second press of a pair finds the window still in front,
    // and is refused.
    const auto data = _folder.Path() / "double_press" / "data";
    const GameRun run = Play("double_press",
                             "1 press \"Main Screen\" OptionsClick\n"
                             "1 press \"Main Screen\" OptionsClick\n"
                             "2 press \"Options\" CloseClick\n"
                             "2 press \"Options\" CloseClick\n",
                             120, "", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(Count(run.Output, "Script line"), 4) << run.Output;
    EXPECT_EQ(ReadAnalytics(data).Screens,
              (std::vector<std::string>{"Main Screen", "Options", "Main Screen"}))
        << Joined(ReadAnalytics(data).Screens);
}

TEST_F(WholeFlowTest, PopupsWaitTheirTurnAndTheBackKeyGoesToThePopupInFront) {
    const auto data = StoredGame();
    // In one frame the start (which asks about the stored game a frame later) and the back key (which asks
    // whether to quit at once): the second question waits until the first is answered. The back key then
    // answers the popup in front, never the menu under it.
    const GameRun run = Play("popups",
                             "1 press \"Main Screen\" StartClick\n"
                             "1 key back\n"
                             "2 press \"Generic Yes No\" Click false\n"  // do not quit
                             "3 key back\n",                             // do not continue: a new game
                             300, "", data);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::vector<std::string> screens = ScreensOfLastRun(data);
    EXPECT_EQ(screens,
              (std::vector<std::string>{"Main Screen", "Generic Yes No", "Generic Yes No", "Pre Level"}))
        << run.Output;
    EXPECT_EQ(Count(run.Output, "Script line"), 4) << run.Output;

    // Yes to the question to quit ends the program before its frames are up.
    const GameRun quit =
        Play("quit", "1 key back\n2 press \"Generic Yes No\" Click true\n3 key back\n", 300, "", data);
    ASSERT_EQ(quit.ExitCode, 0) << quit.Output;
    EXPECT_NE(quit.Output.find("Script line 3 (3 key back) never ran"), std::string::npos) << quit.Output;
}

// The stored action log of the game in a data folder (it holds every table seed and choice).
std::string StoredLog(const std::filesystem::path& data) {
    const auto output = data.parent_path() / "log.txt";
    const int status = std::system(("'" MAIVOR_CLI_BINARY "' prefs get Game.Actions --data-dir " +
                                    Quoted(data) + " > " + Quoted(output) + " 2>&1")
                                       .c_str());
    return status == 0 ? ReadText(output) : std::string();
}

TEST_F(WholeFlowTest, EveryStartDealsANewGameUnlessTheSeedIsGiven) {
    // Two won rounds on fresh data folders; the stored logs hold the tables and choices they were dealt.
    auto play = [this](const std::string& name, const std::string& seed) {
        const auto data = _folder.Path() / name / "data";
        const auto script = WriteScript(_folder.Path() / (name + ".script"), NewPlayer);
        const GameRun run = RunGame("--headless --dev --fixed-dt 0.0333 --frames 900 --size 270x480 " + seed +
                                        " --bot-speed 10 --bot-misclick 0 --bot-timeout 0 --script " +
                                        Quoted(script) + " --data-dir " + Quoted(data),
                                    _folder.Path() / (name + ".log"));
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        const std::string log = StoredLog(data);
        EXPECT_FALSE(log.empty()) << run.Output;
        return log;
    };
    EXPECT_NE(play("first", ""), play("second", ""));
    EXPECT_EQ(play("seeded", "--seed 9"), play("seeded_again", "--seed 9"));
}

TEST_F(WholeFlowTest, TheBotPlaysOnlyInDevelopmentRunsAndAtSpeedZeroOnlyWatches) {
    struct Case {
        std::string Name, Options;
    };
    for (const Case& c : {Case{"release", "--bot-speed 10"}, Case{"watching", "--dev --bot-speed 0"}}) {
        const auto data = _folder.Path() / c.Name;
        const auto script = WriteScript(_folder.Path() / (c.Name + ".script"), NewPlayer);
        const GameRun run =
            RunGame("--headless --fixed-dt 0.0333 --seed 5 --frames 600 --size 270x480 --script " +
                        Quoted(script) + " --data-dir " + Quoted(data) + " " + c.Options,
                    _folder.Path() / (c.Name + ".log"));
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const Analytics analytics = ReadAnalytics(data);
        // The player's part of the script ran up to the pre-level screen; nobody pressed start there.
        EXPECT_TRUE(InOrder(analytics.Screens, NewPlayerScreens())) << Joined(analytics.Screens);
        EXPECT_FALSE(InOrder(analytics.Screens, {"Game"})) << c.Name << ": " << Joined(analytics.Screens);
    }
}

}  // namespace
}  // namespace AppTest
