#pragma once
// The display fixture with languages: English and Russian from a small table, or the game's own tables
// for windows that show the game's texts. Screenshots go to the build's screenshot folder for a person to
// look at.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/localization/language_table.h"
#include "framework/localization/localization.h"
#include "tests/support/display_fixture.h"

namespace UiTesting {

class UiFixture : public TestSupport::DisplayFixture {
  protected:
    void TearDown() override {
        DisplayFixture::TearDown();
        Denovra::Localization::Localization::ResetForTests();
    }

    // Languages from key/English/Russian rows; English is chosen.
    void UseLanguages(std::vector<std::array<std::string, 3>> rows) {
        using namespace Denovra::Localization;
        LocalizationConfig config;
        config.Languages = {{"English", {{"good_localization", "True"}, {"key_not_found", "?"}}},
                            {"Russian", {{"good_localization", "True"}, {"key_not_found", "?"}}}};
        for (const auto& row : rows) {
            config.Languages[0].Dictionary.push_back({row[0], row[1]});
            config.Languages[1].Dictionary.push_back({row[0], row[2]});
        }
        InstallLanguages(std::move(config));
    }

    // The game's own language tables (assets/localization); English is chosen.
    void UseGameLanguages() {
        using namespace Denovra::Localization;
        LocalizationConfig config;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets/localization"))
            if (entry.path().extension() == ".tsv") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const Base::Result<void> read = ReadLanguageTable(file, config);
            ASSERT_TRUE(read) << read.Error();
        }
        InstallLanguages(std::move(config));
    }

    void SetLanguage(std::string_view language) {
        Denovra::Localization::Localization::SwitchLanguage(language);
    }

    // Saves the last drawn frame as <build>/screenshots/<name>.png and returns the path.
    std::filesystem::path Screenshot(const std::string& name) {
        const std::filesystem::path folder = MAIVOR_UI_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + ".png");
        const Base::Result<void> saved = display->SaveScreenshot(file);
        EXPECT_TRUE(saved) << saved.Error();
        return file;
    }

  private:
    void InstallLanguages(Denovra::Localization::LocalizationConfig config) {
        using namespace Denovra::Localization;
        Localization::ResetForTests();
        Localization::SetConfigLoader([config] { return config; });
        Localization::SetLanguageStore(
            [this](std::string_view) { return _language; },
            [this](std::string_view, std::string_view value) { _language = std::string(value); });
        _language = "English";
        Localization::TryInit();
    }

    std::optional<std::string> _language;
};

}  // namespace UiTesting
