/*
 * Checks how the data folder is chosen: from the command line option, else from a folder set by
 * the platform layer, else from the user's environment. Parse() runs the option group on a list of
 * arguments and returns folder, operands and error together, which the table test compares as a
 * whole. The folder set with SetPlatformDataDir() is global to the process, so each test that sets
 * it clears it again before its checks.
 */
#include "engine/runtime/data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/parsed_operands.h"

using namespace Engine;

namespace {
// What a command line with the data folder's option gives: the folder and the operands, or the error line.
struct Parsed : TestSupport::ParsedOperands {
    std::optional<std::filesystem::path> Folder;
};

Parsed Parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    // Assigns only the base part. The option group writes the folder straight into parsed.Folder
    // during the call, and assigning a whole new Parsed would wipe it.
    static_cast<TestSupport::ParsedOperands&>(parsed) =
        TestSupport::ParseWithGroup(DataDirOptionGroup(parsed.Folder), arguments);
    return parsed;
}
}  // namespace

TEST(DataDir, OptionIsReadFromTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::filesystem::path> folder;
        std::vector<std::string> rest;
        std::string error;
    };
    // The last of several options wins, and after \"--\" everything is an operand, even the
    // option's own name. A longer name such as --data-dirx is not taken for the option with a
    // value attached. With an error no operands are returned, not even \"list\", which came before
    // it.
    const Case cases[] = {
        {{"prefs", "list"}, std::nullopt, {"prefs", "list"}, ""},
        {{"prefs", "--data-dir", "/tmp/a", "list"}, "/tmp/a", {"prefs", "list"}, ""},
        {{"--data-dir=/tmp/b", "save", "replay"}, "/tmp/b", {"save", "replay"}, ""},
        {{"--data-dir", "/tmp/a", "--data-dir", "/tmp/c"}, "/tmp/c", {}, ""},
        {{"set", "k", "--", "--data-dir", "/x"}, std::nullopt, {"set", "k", "--data-dir", "/x"}, ""},
        {{"--data-dirx", "/x"}, std::nullopt, {}, "unknown option --data-dirx; --help lists the options"},
        {{"list", "--data-dir"}, std::nullopt, {}, "--data-dir: needs a folder"},
        {{"--data-dir="}, std::nullopt, {}, "--data-dir: needs a folder, not an empty text"},
        {{"--data-dir", ""}, std::nullopt, {}, "--data-dir: needs a folder, not an empty text"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.arguments);
        const std::string where = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(parsed.Folder, c.folder) << where;
        EXPECT_EQ(parsed.Rest, c.rest) << where;
        EXPECT_EQ(parsed.Error, c.error) << where;
    }
}

TEST(DataDir, RelativeFolderIsMadeAbsolute) {
    const Parsed parsed = Parse({"--data-dir", "some/dir"});
    ASSERT_TRUE(parsed.Folder);
    EXPECT_TRUE(parsed.Folder->is_absolute());
    // A relative folder is resolved against the current directory at the time of parsing.
    EXPECT_EQ(*parsed.Folder, std::filesystem::current_path() / "some/dir");
}

TEST(DataDir, ResolveUsesTheOptionElseThePlatformFolder) {
    const Base::Result<std::filesystem::path> chosen =
        ResolveDataDir(std::filesystem::path("/srv/maivor-data"));
    EXPECT_TRUE(chosen.Ok());
    EXPECT_EQ(*chosen, "/srv/maivor-data");

    SetPlatformDataDir("/data/user/0/maivor/files");
    const Base::Result<std::filesystem::path> platform = ResolveDataDir(std::nullopt);
    // Clears the global folder before the checks; left set, it would take the place of the
    // environment in the tests that follow.
    SetPlatformDataDir({});
    EXPECT_TRUE(platform.Ok());
    EXPECT_EQ(*platform, "/data/user/0/maivor/files");
}

#if defined(__linux__) && !defined(__ANDROID__)
TEST(DataDir, LinuxFollowsTheXdgRule) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string folder;  // empty: an error
    };
    // An empty or relative XDG_DATA_HOME counts as not set, so HOME decides. Only without HOME as
    // well is there an error.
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
    // The environment given here has no variables at all, so only the folder set above can make
    // this succeed.
    const Base::Result<std::filesystem::path> result =
        PlatformDataDir([](const char*) { return std::optional<std::string>(); });
    SetPlatformDataDir({});
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(*result, "/data/user/0/maivor/files");
}
