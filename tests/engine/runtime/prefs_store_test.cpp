/*
 * Tests the preferences store on real SQLite files in a temporary folder: plain reads and writes,
 * two connections at once, and what happens to damaged files, killed writers and folders that
 * refuse writes. Most tests open the store through the fixture, close it by leaving a scope,
 * change the file behind its back and open it again. Raw SQLite connections check or alter what
 * the store itself does not show. Two tests fork a child, one to be killed in the middle of
 * writing and one to give up root's rights.
 */
#include "engine/runtime/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/runtime/log.h"
#include "tests/support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, whose folder must exist. The bytes are on their way to the system when
// the function returns, as the stream closes there.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A value of a few kilobytes, so that the write-ahead log fills and checkpoints run during the loops.
std::string ValueFor(int round, int index) {
    std::string value = "round " + std::to_string(round) + " value " + std::to_string(index) + " ";
    // Pads to exactly 3000 bytes with a letter taken from the index, such as 'b' for 27. The same
    // round and index give the same value again, so a test can work out what another process
    // wrote.
    value.resize(3000, static_cast<char>('a' + index % 26));
    return value;
}

class PrefsStoreTest : public ::testing::Test {
  protected:
    TestSupport::TempFolder _temp{"prefs"};
    void SetUp() override {
        _root = _temp.Path();
        // Two levels that do not exist yet: opening the store has to create them.
        _folder = _root / "data" / "maivor";
    }

    // A failure to open is recorded here and gives null, so callers assert the pointer before they
    // use it.
    std::unique_ptr<PrefsStore> OpenStore() {
        auto store = PrefsStore::Open(_folder);
        EXPECT_TRUE(store) << store.Error();
        return store ? std::move(*store) : nullptr;
    }

    fs::path _root;
    fs::path _folder;
};

}  // namespace

TEST_F(PrefsStoreTest, StoresReadsOverwritesAndDeletes) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(fs::exists(_folder / "preferences.db"));

    // Keys and values that break when put into SQL as text or cut at a zero byte. The lengths 7
    // and 9 keep the bytes after the zero.
    const std::pair<std::string, std::string> entries[] = {
        {"Language", "\"de\""},
        {"empty", ""},
        {"x'); DROP TABLE prefs; --", "?1 ?2 'quoted' \"text\""},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"unicode-é中", "значение ✓"},
        {"large", std::string(1 << 20, 'z')},
    };
    for (const auto& [key, value] : entries) ASSERT_TRUE(store->SetString(key, value).Ok()) << key;
    // Reads only after everything is written, so a key that overwrote another, for example by
    // being cut short, would be noticed.
    for (const auto& [key, value] : entries) {
        const auto read = store->GetString(key);
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_EQ(*read, value) << key;
        // An error becomes false here and fails the check, too.
        EXPECT_TRUE(store->HasKey(key).ValueOr({})) << key;
    }

    const auto missing = store->GetString("missing");
    // A missing key is a successful read without a value. That sets it apart both from an error
    // and from the key \"empty\", whose value is an empty text.
    EXPECT_TRUE(missing.Ok());
    EXPECT_FALSE(missing.ValueOr({}).has_value());
    EXPECT_FALSE(store->HasKey("missing").ValueOr({}));

    ASSERT_TRUE(store->SetString("Language", "\"fr\"").Ok());
    EXPECT_EQ(store->GetString("Language").ValueOr({}), "\"fr\"");

    ASSERT_TRUE(store->DeleteKey("large").Ok());
    // Deleting a key that is not there succeeds.
    ASSERT_TRUE(store->DeleteKey("missing").Ok());
    EXPECT_FALSE(store->GetString("large").ValueOr({}).has_value());

    const auto keys = store->Keys();
    ASSERT_TRUE(keys.Ok());
    // Keys come in byte order, capitals before small letters, whatever the order of writing;
    // \"large\" has been deleted.
    const std::vector<std::string> expected = {"Language", "empty", std::string("nul\0key", 7), "unicode-é中",
                                               "x'); DROP TABLE prefs; --"};
    EXPECT_EQ(keys.ValueOr({}), expected);

    ASSERT_TRUE(store->DeleteAll().Ok());
    EXPECT_TRUE(store->Keys().ValueOr({}).empty());
    ASSERT_TRUE(store->SetString("after", "1").Ok());
    EXPECT_EQ(store->Keys().ValueOr({}), std::vector<std::string>{"after"});
}

TEST_F(PrefsStoreTest, CommittedValuesAreSeenByANewOpenAndByAnotherConnection) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetString("EnableSound", "1").Ok());
        ASSERT_TRUE(store->SetString("gone", "x").Ok());
        ASSERT_TRUE(store->DeleteKey("gone").Ok());
    }
    // Both stores stay open together: what one commits, the other must read without being opened
    // again.
    auto game = OpenStore();
    auto support = OpenStore();  // maivor-cli on the same folder while the game runs
    ASSERT_TRUE(game && support);
    EXPECT_EQ(game->GetString("EnableSound").ValueOr({}), "1");
    EXPECT_FALSE(game->HasKey("gone").ValueOr({}));

    ASSERT_TRUE(support->SetString("EnableMusic", "0").Ok());
    EXPECT_EQ(game->GetString("EnableMusic").ValueOr({}), "0");

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2((_folder / "preferences.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // The journal mode is kept in the file itself, so a foreign connection sees what the store has
    // set.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    // The statement has to go first, as sqlite3_close() refuses to close a connection that still
    // has one.
    sqlite3_finalize(mode);
    sqlite3_close(raw);
}

TEST_F(PrefsStoreTest, ValueAlteredOnTheDiskIsReportedNotReturned) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->SetString("Game.Actions", "AAECAw==").Ok());
        ASSERT_TRUE(store->SetString("Language", "\"en\"").Ok());
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((_folder / "preferences.db").c_str(), &raw), SQLITE_OK);
    // One character changes, from w to x. SQLite considers the row perfectly valid, so only a
    // check made by the store can find the damage.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE prefs SET value = 'AAECAx==' WHERE key = 'Game.Actions'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    auto store = OpenStore();
    const auto damaged = store->GetString("Game.Actions");
    EXPECT_FALSE(damaged.ValueOr({}).has_value());
    EXPECT_EQ(damaged.Error(), "Cannot read preference \"Game.Actions\" in \"" +
                                   (_folder / "preferences.db").string() + "\": the stored value is damaged");
    // The damage concerns one entry only; its neighbour stays readable.
    EXPECT_EQ(store->GetString("Language").ValueOr({}), "\"en\"");

    // Set aside, the damaged value leaves the entries and stays in the file as it was; a second one of the
    // same key replaces the first; deleting everything forgets both kinds.
    ASSERT_TRUE(store->SetAside("Game.Actions").Ok());
    // The fallback true makes an error fail the check instead of passing for a missing key.
    EXPECT_FALSE(store->HasKey("Game.Actions").ValueOr(true));
    ASSERT_TRUE(store->SetAside("Game.Actions").Ok());  // no entry any more: nothing happens
    // Reads the set-aside table through a connection of its own, since the store's entries no
    // longer show these rows. Sorting by key gives the comparisons a fixed order.
    const auto setAside = [this] {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((_folder / "preferences.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key || '=' || value FROM prefs_set_aside ORDER BY key", -1,
                                     &select, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    };
    EXPECT_EQ(setAside(), std::vector<std::string>{"Game.Actions=AAECAx=="});
    ASSERT_TRUE(store->SetString("Game.Actions", "BBBB").Ok());
    // An intact value can be set aside as well; BBBB takes the place of the damaged one.
    ASSERT_TRUE(store->SetAside("Game.Actions").Ok());
    ASSERT_TRUE(store->SetAside("Language").Ok());
    EXPECT_EQ(setAside(), (std::vector<std::string>{"Game.Actions=BBBB", "Language=\"en\""}));
    // Gives DeleteAll() a live entry to remove besides the two set aside.
    ASSERT_TRUE(store->SetString("Language", "\"ru\"").Ok());
    ASSERT_TRUE(store->DeleteAll().Ok());
    EXPECT_TRUE(setAside().empty());
    EXPECT_TRUE(store->Keys().ValueOr({"?"}).empty());
}

TEST_F(PrefsStoreTest, FolderThatCannotBeCreatedIsAClearError) {
    fs::create_directories(_root);
    // A plain file now has the name of the parent folder, so no folder can be created below it.
    WriteFile(_root / "data", "a file where the folder should be");
    const auto noFolder = PrefsStore::Open(_folder);
    EXPECT_FALSE(noFolder);
    // Only the beginning is compared, because the reason that follows comes from the system.
    EXPECT_TRUE(noFolder.Error().starts_with("Cannot create the data folder \"" + _folder.string() + "\": "))
        << noFolder.Error();

    fs::create_directories(_root / "other" / "preferences.db");  // a folder where the file should be
    const auto noFile = PrefsStore::Open(_root / "other");
    EXPECT_FALSE(noFile);
    EXPECT_TRUE(noFile.Error().starts_with("Cannot open the preferences file \"")) << noFile.Error();
}

TEST_F(PrefsStoreTest, InMemoryStoreWorksAndHasNoFile) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Path().empty());
    ASSERT_TRUE(store->SetString("k", "v").Ok());
    EXPECT_EQ(store->GetString("k").ValueOr({}), "v");
}

// A broken file is moved aside byte for byte, its readable entries are kept, and the store starts.
TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndReadableEntriesAreKept) {
    const fs::path file = _folder / "preferences.db";
    std::vector<std::pair<std::string, std::string>> written;
    // Keys key1000 to key1299 with 3000 bytes each, about 900 kB: enough pages for a damaged file
    // to keep some readable rows.
    for (int i = 0; i < 300; ++i) written.emplace_back("key" + std::to_string(1000 + i), ValueFor(0, i));

    // Starts from an empty folder and closes the store on return. Closing the last connection
    // moves the write-ahead log into the main file, so the damage done next hits the only copy of
    // the data.
    const auto writeGoodStore = [&] {
        fs::remove_all(_folder);
        auto store = OpenStore();
        for (const auto& [key, value] : written) ASSERT_TRUE(store->SetString(key, value).Ok());
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool keepsSome;
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             fs::create_directories(_folder);
             WriteFile(file, std::string(5000, 'x'));
         },
         false},
        {"foreign database",
         [&] {
             fs::create_directories(_folder);
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             // A valid database with a table of the same name and even a key that the test knows,
             // but not made by the store. Nothing may be taken over from it.
             sqlite3_exec(db, "CREATE TABLE prefs (key TEXT, value TEXT)", nullptr, nullptr, nullptr);
             sqlite3_exec(db, "INSERT INTO prefs VALUES ('key1000', 'not ours')", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
        {"truncated",
         [&] {
             writeGoodStore();
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         true},
        {"overwritten page",
         [&] {
             writeGoodStore();
             std::string bytes = ReadFile(file);
             const std::size_t pageSize = 4096;
             // Counts pages from zero: a file of 40,960 bytes has 10, the last being number 9,
             // from byte 36,864 on.
             const std::size_t lastPage = bytes.size() / pageSize - 1;
             for (std::size_t i = 0; i < pageSize; ++i) bytes[lastPage * pageSize + i] = '\xFF';
             WriteFile(file, bytes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the .broken file of the case before, which would change the name expected
        // below.
        fs::remove_all(_folder);
        c.damage();
        // With a log left beside it, the main file alone would not be the whole broken store.
        ASSERT_FALSE(fs::exists(file.string() + "-wal"));
        const std::string brokenBytes = ReadFile(file);

        LogCapture log;
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // Stops the test here if there is no line, as the next checks read the first one.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Errors()[0].starts_with("Preferences file \"" + file.string() + "\" is damaged ("))
            << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("moved it to \"" + file.string() + ".broken\""), std::string::npos)
            << log.Errors()[0];
        EXPECT_TRUE(ReadFile(file.string() + ".broken") == brokenBytes) << "the broken file was changed";

        const auto keys = store->Keys();
        ASSERT_TRUE(keys.Ok());
        // Checks only whether anything was saved; how many entries survive depends on where the
        // damage falls.
        EXPECT_EQ(!keys.ValueOr({}).empty(), c.keepsSome);
        // Entries may be lost but never altered: each key found must be one that was written, with
        // exactly its value.
        for (const std::string& key : keys.ValueOr({})) {
            const auto expected =
                std::find_if(written.begin(), written.end(), [&](auto& e) { return e.first == key; });
            ASSERT_NE(expected, written.end()) << key;
            EXPECT_EQ(store->GetString(key).ValueOr({}), expected->second) << key;
        }
        ASSERT_TRUE(store->SetString("new", "1").Ok());
        // Closes the store so that the next open starts from the file alone.
        store.reset();

        // The repaired file opens cleanly the next time.
        LogCapture again;
        EXPECT_TRUE(OpenStore());
        EXPECT_TRUE(again.Errors().empty());
    }
}

TEST_F(PrefsStoreTest, EarlierBrokenCopiesAreNeverOverwritten) {
    const fs::path file = _folder / "preferences.db";
    fs::create_directories(_folder);
    for (const char* garbage : {"first broken file", "second broken file"}) {
        // The first round writes 4096 times 'f' and the second 4096 times 's', each followed by
        // its text, so the two copies can be told apart. By the second round the file is a
        // repaired store, which this replaces with garbage.
        WriteFile(file, std::string(4096, garbage[0]) + garbage);
        LogCapture log;
        // The store is closed again at the end of this statement, before the next round writes
        // over its file.
        EXPECT_TRUE(OpenStore());
    }
    EXPECT_EQ(ReadFile(file.string() + ".broken"), std::string(4096, 'f') + "first broken file");
    EXPECT_EQ(ReadFile(file.string() + ".broken2"), std::string(4096, 's') + "second broken file");
}

// A writer killed at any moment leaves a store that opens, and every write it saw committed is there.
TEST_F(PrefsStoreTest, CommittedValuesSurviveAKilledWriter) {
    std::vector<std::pair<int, int>> reported;  // (round, index) of every write the child reported committed
    // The number of reported writes after which each round's child is killed, spread out so that
    // the kills meet the log in different states.
    const int killAfter[] = {40, 170, 333};
    for (int round = 0; round < 3; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves only through _exit(), so that it neither runs the rest of the test
            // nor removes the temporary folder its parent still uses.
            close(pipeEnds[0]);
            auto opened = PrefsStore::Open(_folder);
            if (!opened) _exit(3);
            std::unique_ptr<PrefsStore>& store = *opened;
            for (int i = 0;; ++i) {
                if (!store
                         ->SetString(std::string("r")
                                         .append(std::to_string(round))
                                         .append(".k")
                                         .append(std::to_string(i)),
                                     ValueFor(round, i))
                         .Ok())
                    _exit(4);
                // Reports the index only after SetString() has returned, so each number in the
                // pipe stands for a committed write.
                if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
        }
        // Without this the parent would hold a writing end itself, and the loop below would never
        // see the end of the pipe.
        close(pipeEnds[1]);
        int index = 0;
        int count = 0;
        while (read(pipeEnds[0], &index, sizeof index) == sizeof index) {
            reported.emplace_back(round, index);
            // Sends the signal once, then reads on: numbers already in the pipe are commits too
            // and have to be found later.
            if (++count == killAfter[round]) kill(child, SIGKILL);
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit with 3, 4 or 5 means that the child failed by itself, in opening, storing or
        // reporting, before it could be killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended with status " << status;

        LogCapture log;
        // Closed at the end of the round, so no open SQLite connection is carried over the next
        // fork().
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(log.Errors().empty());
        const auto keys = store->Keys();
        ASSERT_TRUE(keys.Ok()) << keys.Error();
        const std::set<std::string> present(keys->begin(), keys->end());
        // Covers the earlier rounds as well, since all of them share one file: after the third, at
        // least 40 + 170 + 333 = 543 entries. A write that was committed but not yet reported may
        // be there in addition.
        for (const auto& [r, i] : reported) {
            const std::string key =
                std::string("r").append(std::to_string(r)).append(".k").append(std::to_string(i));
            ASSERT_TRUE(present.contains(key)) << key;
            ASSERT_EQ(store->GetString(key).ValueOr({}), ValueFor(r, i)) << key;
        }
    }
}

// A folder that cannot be written (read-only media, a folder owned by another user) is read into memory:
// the player's entries are there, writes stay in memory, and the file keeps its bytes. The file is in
// write-ahead-log mode, which SQLite cannot read the usual way without writing beside it. Root may write
// anywhere, so the check runs in a child process without root's rights.
TEST_F(PrefsStoreTest, AFolderThatCannotBeWrittenIsServedFromACopyInMemory) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetString("Language", "\"en\"").Ok());
        ASSERT_TRUE(store->SetString("Game.Actions", "AAEC").Ok());
    }
    const fs::path file = _folder / "preferences.db";
    const std::string before = ReadFile(file);
    // The child may run as another user, who must be able to enter each folder on the way and read
    // the file, so all three get rwxr-xr-x before write access is taken away.
    for (const fs::path& path : {_root, _root / "data", _folder})
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(_folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The group goes first, because after setuid() the process no longer has the right to
        // change it. Without root's rights nothing needs to be dropped.
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(10);
        // If this opened, the permissions would not be holding and the steps after it would prove
        // nothing.
        if (PrefsStore::Open(_folder)) _exit(11);  // the folder must really refuse writes
        const auto copy = PrefsStore::OpenInMemoryCopy(_folder);
        if (!copy) _exit(12);
        if (copy->GetString("Language").ValueOr({}) != "\"en\"") _exit(13);
        if (copy->GetString("Game.Actions").ValueOr({}) != "AAEC") _exit(14);
        if (!copy->SetString("Language", "\"ru\"").Ok()) _exit(15);
        // The write must show in the copy, and the empty path tells that no file stands behind it.
        if (copy->GetString("Language").ValueOr({}) != "\"ru\"" || !copy->Path().empty()) _exit(16);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives write access back before the next check can leave the test, as the temporary folder
    // could not be emptied without it.
    fs::permissions(_folder, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed: 10 dropping root, 11 Open, 12-16 the copy";
    EXPECT_EQ(ReadFile(file), before);
    // Reading the copy must not have left a log beside the file either.
    EXPECT_FALSE(fs::exists(_folder / "preferences.db-wal"));

    // No file at all: an empty store in memory.
    const auto empty = PrefsStore::OpenInMemoryCopy(_root / "nothing here");
    ASSERT_TRUE(empty);
    // The fallback holds one key, so an error cannot pass for an empty store.
    EXPECT_TRUE(empty->Keys().ValueOr({"?"}).empty());
}
