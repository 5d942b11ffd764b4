#include "engine/runtime/data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Engine;

namespace {
DataDirArguments Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "maivor-cli");
    return ParseDataDirArguments(static_cast<int>(arguments.size()), arguments.data());
}
}  // namespace

TEST(DataDir, OptionIsTakenOutOfTheArguments) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::filesystem::path> folder;
        std::vector<std::string> rest;
        bool error;
    };
    const Case cases[] = {
        {{"prefs", "list"}, std::nullopt, {"prefs", "list"}, false},
        {{"prefs", "--data-dir", "/tmp/a", "list"}, "/tmp/a", {"prefs", "list"}, false},
        {{"--data-dir=/tmp/b", "save", "replay"}, "/tmp/b", {"save", "replay"}, false},
        {{"--data-dir", "/tmp/a", "--data-dir", "/tmp/c"}, "/tmp/c", {}, false},
        {{"set", "k", "--", "--data-dir", "/x"}, std::nullopt, {"set", "k", "--", "--data-dir", "/x"}, false},
        {{"--data-dirx", "/x"}, std::nullopt, {"--data-dirx", "/x"}, false},
        {{"list", "--data-dir"}, std::nullopt, {"list"}, true},
        {{"--data-dir="}, std::nullopt, {}, true},
        {{"--data-dir", ""}, std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        const DataDirArguments parsed = Parse(c.arguments);
        const std::string where = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(parsed.Folder, c.folder) << where;
        EXPECT_EQ(parsed.Rest, c.rest) << where;
        EXPECT_EQ(!parsed.Error.empty(), c.error) << where;
    }
}

TEST(DataDir, RelativeFolderIsMadeAbsolute) {
    const DataDirArguments parsed = Parse({"--data-dir", "some/dir"});
    ASSERT_TRUE(parsed.Folder);
    EXPECT_TRUE(parsed.Folder->is_absolute());
    EXPECT_EQ(*parsed.Folder, std::filesystem::current_path() / "some/dir");
}

TEST(DataDir, ResolveUsesTheOptionOrReportsItsError) {
    const char* given[] = {"maivor", "--data-dir", "/srv/maivor-data"};
    const Base::Result<std::filesystem::path> chosen = ResolveDataDir(3, given);
    EXPECT_TRUE(chosen.Ok());
    EXPECT_EQ(*chosen, "/srv/maivor-data");

    const char* broken[] = {"maivor", "--data-dir"};
    const Base::Result<std::filesystem::path> failed = ResolveDataDir(2, broken);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), "--data-dir needs a folder");
}

#if defined(__linux__) && !defined(__ANDROID__)
TEST(DataDir, LinuxFollowsTheXdgRule) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string folder;  // empty: an error
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/ann"}}, "/data/xdg/maivor"},
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/maivor"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/maivor"},
        {{{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/maivor"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const Base::Result<std::filesystem::path> result =
            PlatformDataDir([&](const char* name) -> std::optional<std::string> {
                const auto it = c.environment.find(name);
                if (it == c.environment.end()) return std::nullopt;
                return it->second;
            });
        if (c.folder.empty()) {
            EXPECT_EQ(result.Error(),
                      "Cannot find the user's data folder: HOME is not set; pass --data-dir DIR");
        } else {
            EXPECT_TRUE(result.Ok()) << result.Error();
            EXPECT_EQ(*result, c.folder);
        }
    }
}
#endif

TEST(DataDir, PlatformLayerCanSetTheFolder) {
    SetPlatformDataDir("/data/user/0/maivor/files");
    const Base::Result<std::filesystem::path> result =
        PlatformDataDir([](const char*) { return std::optional<std::string>(); });
    SetPlatformDataDir({});
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(*result, "/data/user/0/maivor/files");
}
