// The device id kept in the data folder, over a real store and files as other programs, a killed write or
// a damaged disk may leave them.
#include "framework/social/device_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

namespace {

using Denovra::Utility::DeviceInfo;
using Denovra::Utility::EncryptedPlayerPrefs;
namespace fs = std::filesystem;

constexpr const char* Id = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data folder with its store open.
class DataFolder {
  public:
    DataFolder() {
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        EXPECT_TRUE(settings.Ok());
        EXPECT_TRUE(EncryptedPlayerPrefs::Open(_temp.Path(), *settings).Ok());
    }
    ~DataFolder() { EncryptedPlayerPrefs::Close(); }
    fs::path File() const { return _temp.Path() / DeviceInfo::DeviceIdFileName; }
    fs::path Broken() const { return _temp.Path() / "device-id.broken"; }

  private:
    TestSupport::TempFolder _temp{"device_id"};
};

bool IsNewId(const std::string& id) {
    return id.size() == 36 && id != Id;
}

TEST(DeviceIdTest, AnIdWithWhiteSpaceAroundItIsKeptAsItIs) {
    for (const std::string& text :
         {std::string(Id) + "\r\n", "  " + std::string(Id) + "\t\n\n", std::string(Id)}) {
        DataFolder folder;
        std::ofstream(folder.File(), std::ios::binary) << text;
        Engine::LogCapture log;
        EXPECT_EQ(DeviceInfo::UniqueIdentifier(), Id);
        EXPECT_EQ(ReadFile(folder.File()), text) << "the file is left as it was";
        EXPECT_TRUE(log.Errors().empty());
    }
}

// Whatever is found where the id should be, the game gets a new id, stores it whole, and keeps what it
// found beside it unless there was nothing in it.
TEST(DeviceIdTest, AFileWithoutAnIdIsSetAsideAndANewIdIsStored) {
    struct Case {
        const char* What;
        std::string Bytes;  // the file's bytes; "<folder>" makes a folder of that name
        bool SetAside;
    };
    const Case cases[] = {
        {"missing", "", false},
        {"empty, as a killed write left it", "", false},
        {"only white space", "\n \r\n", false},
        {"cut short", std::string(Id).substr(0, 20), true},
        {"not text", std::string("\0\xff\x80id\0", 6), true},
        {"huge", std::string(3u << 20, 'a'), true},
        {"a folder", "<folder>", true},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        if (c.Bytes == "<folder>")
            fs::create_directories(folder.File() / "inside");
        else if (std::string(c.What) != "missing")
            std::ofstream(folder.File(), std::ios::binary) << c.Bytes;
        Engine::LogCapture log;
        const std::string id = DeviceInfo::UniqueIdentifier();
        EXPECT_TRUE(IsNewId(id)) << c.What << ": " << id;
        EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id) << c.What;
        EXPECT_EQ(ReadFile(folder.File()), id + "\n") << c.What;
        EXPECT_EQ(fs::exists(folder.Broken()), c.SetAside) << c.What;
        if (c.SetAside && c.Bytes != "<folder>") {
            EXPECT_EQ(ReadFile(folder.Broken()), c.Bytes) << c.What;
        }
        const std::size_t errors = std::string(c.What) == "missing" ? 0 : 1;
        ASSERT_EQ(log.Errors().size(), errors) << c.What;
        if (errors != 0) {
            EXPECT_NE(log.Errors()[0].find(folder.File().string()), std::string::npos) << log.Errors()[0];
        }
    }
}

// When the id cannot be stored, the one made stays for the run: every message names the same device.
TEST(DeviceIdTest, AnIdThatCannotBeStoredHoldsForTheRun) {
    DataFolder folder;
    fs::path blocked = folder.File();
    blocked += ".new";
    fs::create_directories(blocked / "inside");  // the file that is written first cannot be made
    Engine::LogCapture log;
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_TRUE(IsNewId(id)) << id;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    EXPECT_FALSE(fs::exists(folder.File()));
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
