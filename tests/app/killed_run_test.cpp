// The game killed (SIGKILL, as the system kills an app in the background) while it stores a finished
// round: the next start continues the stored game or starts a clean one, never a crash, an error or a
// stored game that cannot be rebuilt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "game_run.h"
#include "tests/support/temp_folder.h"
#include "ui/window_catalog.h"

namespace AppTest {
namespace {

// "Level Finish" events in the data folder's analytics: the game writes one as a won round ends, just before
// it stores the game in the same frame, so a kill on seeing it falls before, during or after the store.
int LevelsFinished(const std::filesystem::path& data) {
    std::ifstream in(data / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"Level Finish\"") != std::string::npos) ++count;
    return count;
}

std::filesystem::path WriteScript(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file;
}

class KilledRunTest : public ::testing::Test {
  protected:
    // Starts the game on the data folder with the bot playing, and kills it once `levels` rounds have been
    // won in the folder in all; false when the game ended before that.
    bool PlayAndKill(const std::filesystem::path& script, int levels, const std::filesystem::path& log) {
        const std::string command = "exec '" MAIVOR_GAME_BINARY
                                    "' --headless --dev --fixed-dt 0.0333 --size 270x480 --frames 200000 "
                                    "--bot-speed 10 --bot-misclick 0 --bot-timeout 0 --script " +
                                    Quoted(script) + " --data-dir " + Quoted(_data) + " > " + Quoted(log) +
                                    " 2>&1";
        const pid_t child = fork();
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child < 0) return false;
        int status = 0;
        // The bot wins a round in a few hundred frames; the bound only keeps a broken game from hanging.
        for (int polls = 0; polls < 600'000; ++polls) {
            if (LevelsFinished(_data) >= levels) break;
            if (waitpid(child, &status, WNOHANG) == child) return false;
            usleep(1000);
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    TestSupport::TempFolder _folder{"killed_run"};
    const std::filesystem::path _data = _folder.Path() / "data";
};

TEST_F(KilledRunTest, AGameKilledAsItStoresARoundStartsAgainFromAValidState) {
    std::string firstStart = "1 press \"Main Screen\" StartClick\n";
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::Profile))
        firstStart += "1 type \"Personalization\" _nameInput Robot\n1 press \"Personalization\" Done\n";
    if (Maivor::UI::HasWindow(Maivor::UI::ScreenType::HowToPlay))
        firstStart += "1 press \"How To Play\" CloseClick\n";
    const auto first = WriteScript(_folder.Path() / "first.script", firstStart);
    const auto again =
        WriteScript(_folder.Path() / "again.script",
                    "1 press \"Main Screen\" StartClick\n1 press \"Generic Yes No\" Click true\n");
    for (int run = 0; run < 4; ++run) {
        const auto log = _folder.Path() / ("run" + std::to_string(run) + ".log");
        ASSERT_TRUE(PlayAndKill(run == 0 ? first : again, LevelsFinished(_data) + 1, log)) << ReadText(log);
        EXPECT_EQ(ReadText(log).find("[error]"), std::string::npos) << ReadText(log);

        // What is stored is a game that rebuilds, or nothing.
        const auto replay = _folder.Path() / "replay.txt";
        const int status = std::system(("'" MAIVOR_CLI_BINARY "' save replay --data-dir " + Quoted(_data) +
                                        " > " + Quoted(replay) + " 2>&1")
                                           .c_str());
        const std::string printed = ReadText(replay);
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || printed.find("no saved game") != std::string::npos)
            << "run " << run << ": " << printed;
    }
    const GameRun last = RunGame(
        "--headless --dev --fixed-dt 0.0333 --size 270x480 --frames 600 --bot-speed 10 "
        "--bot-misclick 0 --bot-timeout 0 --script " +
            Quoted(again) + " --data-dir " + Quoted(_data),
        _folder.Path() / "last.log");
    EXPECT_EQ(last.ExitCode, 0) << last.Output;
    EXPECT_EQ(last.Output.find("[error]"), std::string::npos) << last.Output;
}

}  // namespace
}  // namespace AppTest
