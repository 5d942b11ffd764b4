// The durability log on real files under the real SQLite store: what a crash or damage leaves in a
// log file is replayed up to the last whole record, and nothing after a bad record is applied.
#include "server/durability_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "server/sqlite_leaderboard_store.h"
#include "tests/server/server_harness.h"
#include "tests/support/temp_folder.h"

namespace {

using Maivor::Server::DurabilityLog;
using Maivor::Server::ServerLog;
using Maivor::Server::SqliteLeaderboardStore;
using Maivor::Server::StoreChange;
using TestSupport::TempFolder;
namespace fs = std::filesystem;

// The changes that make player id with a best score.
std::vector<StoreChange> NewPlayer(std::int64_t id, std::int64_t score) {
    StoreChange add;
    add.What = StoreChange::Kind::AddPlayer;
    add.PlayerId = id;
    add.Ticks = 1000 + id;
    StoreChange link;
    link.What = StoreChange::Kind::LinkDevice;
    link.PlayerId = id;
    link.Text = "device-" + std::to_string(id);
    StoreChange best;
    best.What = StoreChange::Kind::SetBest;
    best.PlayerId = id;
    best.Entry = {id, score, 2000 + id};
    return {add, link, best};
}

void WriteAt(const fs::path& file, std::size_t at, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::int64_t, std::int64_t> BestScores(SqliteLeaderboardStore& store) {
    std::map<std::int64_t, std::int64_t> scores;
    store.ForEachPlayer([&](const SqliteLeaderboardStore::Player& player) {
        if (player.Best) scores[player.Id] = player.Best->Score;
    });
    return scores;
}

struct Lines {
    std::vector<std::string> Errors, Warnings;
    ServerLog Log{[this](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) Errors.emplace_back(text);
        if (level == Engine::LogLevel::Warning) Warnings.emplace_back(text);
    }};
};

// A log of three whole records (players 1 to 3) as a running server leaves it: the files of a log
// that is open, copied beside a database that holds none of them. Copies are what a crash leaves.
class DurabilityLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Lines quiet;
        {
            DurabilityLog log(source.Path() / "db.sqlite", true, 1 << 16, quiet.Log);
            log.Recover();
            log.Start(1);
            for (std::int64_t id = 1; id <= 3; ++id) log.Append(NewPlayer(id, 10 * id));
            // The file being appended to; the next one may be being made ready meanwhile.
            fs::copy_file(source.Path() / "db.sqlite-log.1", folder.Path() / "db.sqlite-log.1");
        }
        logFile = folder.Path() / "db.sqlite-log.1";
        ASSERT_TRUE(fs::exists(logFile));
        end = ServerHarness::LogEndOfRecords(logFile);
    }
    std::unique_ptr<SqliteLeaderboardStore> Open() {
        return std::make_unique<SqliteLeaderboardStore>(database, ServerHarness::ServerSetup::SmallLog(),
                                                        &lines.Log);
    }

    TempFolder source{"log-source"};
    TempFolder folder{"log"};
    fs::path database = folder.Path() / "db.sqlite";
    fs::path logFile;
    std::size_t end = 0;
    Lines lines;
};

TEST_F(DurabilityLogTest, WholeRecordsAreAppliedAndTheLogIsDropped) {
    {
        const auto store = Open();
        EXPECT_EQ(BestScores(*store), (std::map<std::int64_t, std::int64_t>{{1, 10}, {2, 20}, {3, 30}}));
    }
    EXPECT_TRUE(lines.Errors.empty());
    EXPECT_TRUE(lines.Warnings.empty());
    // Closed cleanly, the database holds everything: the log files go, and a second start reads the same.
    EXPECT_FALSE(fs::exists(logFile));
    EXPECT_EQ(BestScores(*Open()).size(), 3u);
}

TEST_F(DurabilityLogTest, ATornLastRecordIsDroppedAndTheRestKept) {
    const std::string fourth = DurabilityLog::Record(4, NewPlayer(4, 40));
    std::string badCrc = fourth;
    badCrc[badCrc.size() - 1] ^= 0x5A;
    struct Case {
        const char* Name;
        std::string Tail;
    };
    for (const Case& tail :
         {Case{"cut short", fourth.substr(0, fourth.size() / 2)},
          Case{"only part of the header", fourth.substr(0, 5)}, Case{"a CRC that does not match", badCrc}}) {
        SCOPED_TRACE(tail.Name);
        TempFolder copy("log-copy");
        for (const auto& item : fs::directory_iterator(folder.Path()))
            fs::copy_file(item.path(), copy.Path() / item.path().filename());
        WriteAt(copy.Path() / logFile.filename(), end, tail.Tail);
        Lines seen;
        {
            SqliteLeaderboardStore store(copy.Path() / "db.sqlite", ServerHarness::ServerSetup::SmallLog(),
                                         &seen.Log);
            EXPECT_EQ(BestScores(store), (std::map<std::int64_t, std::int64_t>{{1, 10}, {2, 20}, {3, 30}}));
        }
        EXPECT_TRUE(seen.Errors.empty());
        ASSERT_EQ(seen.Warnings.size(), 1u);
        EXPECT_NE(seen.Warnings[0].find("an append interrupted by a crash"), std::string::npos)
            << seen.Warnings[0];
    }
}

TEST_F(DurabilityLogTest, NothingAfterADamagedRecordIsApplied) {
    // The second record's CRC fails while whole records stand behind it: damage, not a torn append.
    const std::size_t second = 8 + DurabilityLog::Record(1, NewPlayer(1, 10)).size();
    WriteAt(logFile, second + 20, std::string(1, '\x7F'));
    // A later file with a record of its own is not trusted either.
    const fs::path later = folder.Path() / "db.sqlite-log.2";
    fs::copy_file(logFile, later);
    WriteAt(later, 8, DurabilityLog::Record(9, NewPlayer(9, 90)) + std::string(64, '\0'));
    {
        const auto store = Open();
        EXPECT_EQ(BestScores(*store), (std::map<std::int64_t, std::int64_t>{{1, 10}}));
    }
    ASSERT_EQ(lines.Errors.size(), 2u);
    EXPECT_NE(lines.Errors[0].find("damaged at byte " + std::to_string(second)), std::string::npos)
        << lines.Errors[0];
    EXPECT_NE(lines.Errors[1].find("follows a damaged record"), std::string::npos) << lines.Errors[1];
    // Kept for a person to look at, and never read again.
    EXPECT_TRUE(fs::exists(logFile.string() + ".damaged"));
    EXPECT_TRUE(fs::exists(later.string() + ".damaged"));
    EXPECT_EQ(BestScores(*Open()).size(), 1u);
}

TEST_F(DurabilityLogTest, RecordsTheDatabaseHoldsAlreadyAreNotAppliedTwice) {
    // A crash after a checkpoint's commit and before its log files went: the log still holds records
    // the database has.
    const fs::path kept = folder.Path() / "kept";
    fs::copy_file(logFile, kept);
    Open().reset();
    ASSERT_FALSE(fs::exists(logFile));
    fs::rename(kept, logFile);
    {
        const auto store = Open();
        EXPECT_EQ(BestScores(*store), (std::map<std::int64_t, std::int64_t>{{1, 10}, {2, 20}, {3, 30}}));
        // New changes take sequences past the old ones, and come back after a restart.
        store->Apply(NewPlayer(4, 40));
    }
    EXPECT_TRUE(lines.Errors.empty());
    EXPECT_EQ(BestScores(*Open()).size(), 4u);
}

TEST_F(DurabilityLogTest, ASecondServerOnTheSameDatabaseIsRefused) {
    const auto store = Open();
    try {
        SqliteLeaderboardStore second(database, ServerHarness::ServerSetup::SmallLog(), &lines.Log);
        FAIL() << "a second store opened the database";
    } catch (const Maivor::Server::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("in use by another server"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(BestScores(*store).size(), 3u);
}

TEST(DurabilityLogFilesTest, AppendsMoveOnToNewFilesAndAppliedOnesGo) {
    TempFolder folder("log-files");
    Lines lines;
    const fs::path database = folder.Path() / "db.sqlite";
    Maivor::Server::SqliteStoreSettings settings;
    settings.LogFileBytes = 4096;  // a few records each
    settings.CheckpointChanges = 1;
    {
        SqliteLeaderboardStore store(database, settings, &lines.Log);
        // Larger than a file: it gets a file of its own.
        std::vector<StoreChange> large;
        for (std::int64_t id = 1; id <= 200; ++id)
            for (StoreChange& change : NewPlayer(id, id)) large.push_back(change);
        store.Apply(large);
        for (std::int64_t id = 201; id <= 400; ++id) store.Apply(NewPlayer(id, id));
        EXPECT_EQ(BestScores(store).size(), 400u);
    }
    EXPECT_TRUE(lines.Errors.empty());
    const std::regex logFile(".*-log\\.[0-9]+");
    for (const auto& item : fs::directory_iterator(folder.Path()))
        EXPECT_FALSE(std::regex_match(item.path().filename().string(), logFile)) << item.path();
    SqliteLeaderboardStore again(database, settings, &lines.Log);
    EXPECT_EQ(BestScores(again).size(), 400u);
}

}  // namespace
