// maivor-cli prefs over a real data folder, and a store that survives a killed writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "core/records/game_statistics.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

using Denovra::Utility::EncryptedPlayerPrefs;
namespace fs = std::filesystem;

namespace {

const std::string Cli = MAIVOR_CLI;

// The last number of a file of lines, each appended once its value was stored; -1 when there is none.
int LastReported(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int last = -1;
    for (const std::string& line : Lines(text.substr(0, text.rfind('\n') + 1)))
        if (!line.empty()) last = std::max(last, std::stoi(line));
    return last;
}

class CliPrefs : public ::testing::Test {
  protected:
    TestSupport::TempFolder _temp{"cli-prefs"};
    void SetUp() override {
        _root = _temp.Path();
        _data = (_root / "data").string();
    }
    void TearDown() override { EncryptedPlayerPrefs::Close(); }

    ProgramRun Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), {Cli, "prefs"});
        args.insert(args.end(), {"--data-dir", _data});
        return RunProgram(args);
    }
    // The store as the game opens it, with the same settings the tool uses by default.
    void OpenInProcess() {
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(settings.Ok()) << settings.Error();
        ASSERT_TRUE(EncryptedPlayerPrefs::Open(_data, *settings).Ok());
    }

    fs::path _root;
    std::string _data;
};

TEST_F(CliPrefs, SetGetListAndDeleteWorkOnTheStoreTheGameReads) {
    ASSERT_EQ(Prefs({"set", "VibrationEnabled", "0"}).Status, 0);
    ASSERT_EQ(Prefs({"set", "Language", "\"English\""}).Status, 0);
    const auto listed = Prefs({"list"});
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_EQ(Lines(listed.Out), (std::vector<std::string>{"Language", "VibrationEnabled"}));
    const auto language = Prefs({"get", "Language"});
    ASSERT_EQ(language.Status, 0) << language.Err;
    EXPECT_EQ(language.Out, "\"English\"\n");

    // What the tool stores, the game reads; what the game stores, the tool shows.
    OpenInProcess();
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("VibrationEnabled", 1), 0);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("Language"), "English");
    Maivor::Core::GameStatistics::Unload();
    Maivor::Core::GameStatistics::StartGame();
    Maivor::Core::GameStatistics::RoundComplete(40, 3, true, true, 4, 0, "rule_key");
    Maivor::Core::GameStatistics::EndGame("lose_key");
    Maivor::Core::GameStatistics::Unload();
    const std::string stored =
        *EncryptedPlayerPrefs::LoadText(Maivor::Core::GameStatistics::GameInfosKey).Value();
    EncryptedPlayerPrefs::Close();
    const auto games = Prefs({"get", Maivor::Core::GameStatistics::GameInfosKey});
    ASSERT_EQ(games.Status, 0) << games.Err;
    EXPECT_EQ(games.Out, stored + "\n");
    EXPECT_NE(games.Out.find("\"lose_key\""), std::string::npos);

    ASSERT_EQ(Prefs({"delete", "Language"}).Status, 0);
    EXPECT_EQ(Lines(Prefs({"list"}).Out),
              (std::vector<std::string>{"VibrationEnabled",
                                        Maivor::Core::GameStatistics::GameInfosKey}));  // byte order
}

// A run of the game with another pass phrase sets the player's entries aside as unreadable; the tool, with
// the right pass phrase, puts them back. An entry that loads with neither is refused and stays aside.
TEST_F(CliPrefs, RestorePutsBackAnEntryTheGameSetAside) {
    ASSERT_EQ(Prefs({"set", "Language", "\"English\""}).Status, 0);
    ASSERT_TRUE(EncryptedPlayerPrefs::Open(_data, {"Other-Pass-Phrase_0123456789xy"}).Ok());
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("Language"), std::nullopt);
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("Other", "1").Ok());
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("Other"), 1);
    EncryptedPlayerPrefs::Close();
    EXPECT_NE(Prefs({"get", "Language"}).Status, 0);

    const auto restored = Prefs({"restore", "Language"});
    ASSERT_EQ(restored.Status, 0) << restored.Err;
    EXPECT_EQ(Prefs({"get", "Language"}).Out, "\"English\"\n");
    const auto none = Prefs({"restore", "Other"});
    EXPECT_EQ(none.Status, 2);
    EXPECT_NE(none.Err.find("there is no entry set aside under \"Other\""), std::string::npos) << none.Err;

    // The game with the right pass phrase sets aside the entry of the other run; it loads with neither.
    OpenInProcess();
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("Other", 5), 0);
    EncryptedPlayerPrefs::Close();
    const auto neither = Prefs({"restore", "Other"});
    EXPECT_EQ(neither.Status, 2);
    EXPECT_NE(neither.Err.find("does not load with this pass phrase either"), std::string::npos)
        << neither.Err;
    EXPECT_NE(Prefs({"get", "Other"}).Status, 0);
}

TEST_F(CliPrefs, BadInputGetsOneErrorLineAndStatusTwoAndChangesNothing) {
    ASSERT_EQ(Prefs({"set", "kept", "{\"a\": 1}"}).Status, 0);
    const std::string otherSettings = (_root / "other.json").string();
    std::ofstream(otherSettings) << R"({"PassPhrase": "Other-Pass-Phrase_0123456789xy"})";
    struct Case {
        std::vector<std::string> Args;
        std::string Says;
    };
    const std::vector<Case> cases = {
        {{}, "usage: maivor-cli prefs"},
        {{"rename", "a", "b"}, "unknown prefs action 'rename'"},
        {{"get"}, "'prefs get' takes 1 operand"},
        {{"set", "k"}, "'prefs set' takes 2 operands"},
        {{"set", "k", "{not json"}, "the value is not JSON: "},
        {{"set", "", "1"}, "an empty operand"},
        {{"get", "missing"}, "there is no entry \"missing\""},
        {{"delete", "missing"}, "there is no entry \"missing\""},
        {{"get", "kept", "--prefs-settings", (_root / "absent.json").string()}, "cannot be read"},
    };
    for (const Case& c : cases) {
        const auto result = Prefs(c.Args);
        SCOPED_TRACE(c.Says);
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
        EXPECT_EQ(result.Err.rfind("error: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find(c.Says), std::string::npos) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
    // An entry that the stored data does not let these settings read is a failure at run time, status 1.
    const auto unreadable = Prefs({"get", "kept", "--prefs-settings", otherSettings});
    EXPECT_EQ(unreadable.Status, 1);
    EXPECT_EQ(Lines(unreadable.Err).size(), 1u) << unreadable.Err;
    EXPECT_NE(unreadable.Err.find("the entry \"kept\" cannot be loaded: its check does not match"),
              std::string::npos)
        << unreadable.Err;
    EXPECT_EQ(unreadable.Out, "");
    // The entry that the other pass phrase could not load is still there and still reads.
    EXPECT_EQ(Prefs({"get", "kept"}).Out, "{\"a\": 1}\n");
    EXPECT_EQ(Lines(Prefs({"list"}).Out), std::vector<std::string>{"kept"});

    const auto noStore = RunProgram({Cli, "prefs", "list", "--data-dir", (_root / "nowhere").string()});
    EXPECT_EQ(noStore.Status, 2);
    EXPECT_NE(noStore.Err.find("there are no stored preferences in"), std::string::npos) << noStore.Err;
    EXPECT_FALSE(fs::exists(_root / "nowhere"));
    EXPECT_EQ(RunProgram({Cli, "prefs", "list", "--data-dir"}).Status, 2);
}

// A shell runs `prefs set` in a loop; the whole group is killed with SIGKILL at some moment inside it.
TEST_F(CliPrefs, AWriterKilledInTheMiddleOfALoopLeavesAStoreThatOpensAndHoldsWhatWasWritten) {
    const fs::path progress = _root / "progress";
    const std::string padding(2000, 'x');
    std::set<int> written;
    int next = 0;
    for (int round = 0; round < 5; ++round) {
        const std::string script =
            "i=" + std::to_string(next) +
            "; while :; do \"$0\" prefs set --data-dir \"$1\" key$i \"\\\"value $i $2\\\"\" "
            "|| exit 1; echo $i >> \"$3\"; i=$((i+1)); done";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", script.c_str(), Cli.c_str(), _data.c_str(), padding.c_str(),
                  progress.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);
        // Wait until a few more values are in, then kill at a moment that differs from round to round.
        const int wanted = next + 8;
        for (int wait = 0; wait < 3000 && LastReported(progress) < wanted; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(round));
        ASSERT_EQ(kill(-pid, SIGKILL), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

        const int last = LastReported(progress);
        ASSERT_GE(last, wanted);
        for (int i = next; i <= last; ++i) written.insert(i);
        next = last + 2;  // the value after the last reported one may or may not have gone in

        const auto listed = Prefs({"list"});
        ASSERT_EQ(listed.Status, 0) << listed.Err;
        const std::vector<std::string> keys = Lines(listed.Out);
        for (const int i : written)
            EXPECT_NE(std::find(keys.begin(), keys.end(), "key" + std::to_string(i)), keys.end()) << i;

        OpenInProcess();
        for (const std::string& key : keys) {
            const auto text = EncryptedPlayerPrefs::LoadText(key);
            ASSERT_TRUE(text.Ok()) << key << ": " << text.Error();
            ASSERT_TRUE(text->has_value()) << key;
            EXPECT_EQ(**text, "\"value " + key.substr(3) + " " + padding + "\"") << key;
        }
        EncryptedPlayerPrefs::Close();
    }
    const auto value = Prefs({"get", "key0"});
    ASSERT_EQ(value.Status, 0) << value.Err;
    EXPECT_EQ(value.Out, "\"value 0 " + padding + "\"\n");
}

}  // namespace
