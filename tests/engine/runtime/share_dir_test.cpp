/*
 * Checks how the share folder is found from a program's path, first with made-up folder trees and
 * then with the real folder of the running test.
 */
#include "engine/runtime/share_dir.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ShareDirTest : public ::testing::Test {
  protected:
    TestSupport::TempFolder _temp{"share-dir"};
    // Refers into _temp, so it has to be declared after it.
    const fs::path& root = _temp.Path();
};

TEST_F(ShareDirTest, FindsTheShareFolderBesideOrAboveTheProgramsFolder) {
    fs::create_directories(root / "prefix/share/maivor");
    fs::create_directories(root / "prefix/bin");
    struct Case {
        const char* Program;
        fs::path Expected;
    };
    const Case cases[] = {
        {"prefix/bin/maivor", root / "prefix/share/maivor"},
        {"prefix/bin/../bin/maivor-cli", root / "prefix/share/maivor"},  // not normalised by the caller
        {"prefix/tests/ui/ui_tests", root / "prefix/share/maivor"},      // a test program deeper down
        {"elsewhere/bin/maivor", root / "elsewhere/share/maivor"},       // missing: the expected place
    };
    // The programs themselves are never created; the path alone is enough. For
    // prefix/tests/ui/ui_tests the search climbs past ui and tests to prefix, the first level here
    // that has the share folder.
    for (const Case& c : cases) EXPECT_EQ(Engine::ShareDirFor(root / c.Program), c.Expected) << c.Program;
}

TEST_F(ShareDirTest, TheBuildTreesShareFolderHoldsTheAssetsAndSettings) {
    const fs::path share = Engine::ShareDir();
    EXPECT_TRUE(fs::is_regular_file(share / "assets/game_config.json")) << share;
    EXPECT_TRUE(fs::is_regular_file(share / "settings/profile.json")) << share;
    EXPECT_TRUE(fs::is_regular_file(share / "settings/development_storage_settings.json")) << share;
}

}  // namespace
