/*
 * Checks the messages that ValidateLocalizationConfig gives for a broken configuration. Each case
 * takes a sound config, applies one change to it and compares the full list of messages, so an
 * extra message or a different order fails as well.
 */
#include "framework/localization/localization_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Denovra::Localization;

namespace {

// The cases change entries by position, so the order matters: good_localization must stay first
// and key_not_found second in each language. "FALSE" is in capitals because the value is accepted
// in any case.
LocalizationConfig SoundConfig() {
    return {{
        {"English", {{"good_localization", "True"}, {"key_not_found", "?"}, {"hello", "Hello"}}},
        {"Russian", {{"good_localization", "FALSE"}, {"key_not_found", "?"}, {"hello", "Privet"}}},
    }};
}

TEST(ValidateLocalizationConfig, ReportsEachConfigurationError) {
    struct Case {
        std::string name;
        std::function<void(LocalizationConfig&)> change;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"sound", [](auto&) {}, {}},
        {"no good_localization",
         [](auto& c) { c.Languages[0].Dictionary.erase(c.Languages[0].Dictionary.begin()); },
         {"Language \"English\" has no \"good_localization\" key"}},
        {"good_localization not a boolean",
         [](auto& c) { c.Languages[1].Dictionary[0].Value = "Yes"; },
         {"Language \"Russian\": \"good_localization\" is \"Yes\", expected \"True\" or \"False\""}},
        {"no key_not_found",
         [](auto& c) { c.Languages[1].Dictionary.erase(c.Languages[1].Dictionary.begin() + 1); },
         {"Language \"Russian\" has no \"key_not_found\" key"}},
        {"no English",
         [](auto& c) { c.Languages[0].Name = "German"; },
         {"Fallback language \"English\" is missing"}},
        {"no languages",
         [](auto& c) { c.Languages.clear(); },
         {"Fallback language \"English\" is missing", "Fallback language \"Russian\" is missing"}},
        {"repeated language",
         [](auto& c) {
             // Two copies make the language appear three times, yet one message is expected for
             // it.
             c.Languages.push_back(c.Languages[0]);
             c.Languages.push_back(c.Languages[0]);
         },
         {"Language \"English\" is listed more than once"}},
        {"repeated key",
         [](auto& c) {
             // The text differs from the first "hello", which shows that the key alone makes it a
             // repeat.
             c.Languages[1].Dictionary.push_back({"hello", "Zdravstvuyte"});
         },
         {"Language \"Russian\" has the key \"hello\" more than once"}},
    };
    for (const auto& c : cases) {
        // The change works on a new config each time, so the cases do not build on each other.
        auto config = SoundConfig();
        c.change(config);
        EXPECT_EQ(ValidateLocalizationConfig(config), c.errors) << c.name;
    }
}

}  // namespace
