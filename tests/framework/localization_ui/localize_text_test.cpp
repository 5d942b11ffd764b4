// LocalizeText: the text of its key on the element, kept current while enabled.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "framework/localization_ui/localize_text.h"

namespace {

using namespace Engine;
using namespace Denovra::Localization;

// Checks a component that writes localized text into the text element beside it, using two
// languages held in memory. The fixture puts a manual clock, a config loader and a language store
// in place, then builds a scene; a test adds labels to it, switches language or key, and reads the
// text element back. Localization's state is static, so it is reset before and after a test, and
// the loader and store must be set before the first label goes into the scene.
LocalizationConfig::Language Language(std::string name, std::string play, std::string score) {
    return {std::move(name),
            {{"good_localization", "True"},
             {"key_not_found", "?"},
             {"play", std::move(play)},
             {"score", std::move(score)}}};
}

class LocalizeTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Install(&_time);
        Localization::ResetForTests();
        Localization::SetConfigLoader([] {
            LocalizationConfig config;
            config.Languages = {Language("English", "Play", "Score"), Language("Russian", "Играть", "Счёт")};
            return config;
        });
        // Both lambdas ignore the name they get and share one slot, read when called, so filling
        // it after this call still makes English the starting language.
        Localization::SetLanguageStore(
            [this](std::string_view) { return _stored; },
            [this](std::string_view, std::string_view value) { _stored = std::string(value); });
        _stored = "English";
        scene = std::make_unique<Scene>();
        scene->SetFixedDeltaTime(1.0f / 30);
    }
    void TearDown() override {
        // The scene goes first, so its labels are destroyed while the localization and the clock
        // are still in place.
        scene.reset();
        Localization::ResetForTests();
        Clock::Install(nullptr);
    }

    // A dormant object with a text element and a LocalizeText for key.
    std::unique_ptr<Object> Label(const std::string& key) {
        auto object = Object::Create("Label");
        object->AddComponent<Text>().SetText("placeholder");
        object->AddComponent<LocalizeText>(key);
        return object;
    }
    static const std::string& Shown(const Object& object) { return object.GetComponent<Text>()->Content(); }

    ManualTimeSource _time;
    std::optional<std::string> _stored;
    std::unique_ptr<Scene> scene;
};

TEST_F(LocalizeTextTest, ShowsTheKeyOrTheFormatAndFollowsLanguageSwitchesWhileEnabled) {
    Object& plain = scene->Add(Label("play"));
    // Braces around a known key are replaced; the empty pair is no key and stays as it is.
    Object& format = scene->Add(Label("{score}: 10 {}"));
    EXPECT_EQ(Shown(plain), "Play");
    EXPECT_EQ(Shown(format), "Score: 10 {}");

    Localization::SetLanguage("Russian");
    EXPECT_EQ(Shown(plain), "Играть");
    EXPECT_EQ(Shown(format), "Счёт: 10 {}");

    // Disabled, it misses switches; enabled again, it catches up.
    plain.SetActive(false);
    Localization::SetLanguage("English");
    EXPECT_EQ(Shown(plain), "Играть");
    plain.SetActive(true);
    EXPECT_EQ(Shown(plain), "Play");

    // Destroyed, it leaves no handler behind that would reach it.
    plain.Destroy();
    scene->Frame();
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Shown(format), "Счёт: 10 {}");
}

TEST_F(LocalizeTextTest, AMissingKeyShowsTheKeyWithAWarningAndANewKeyShowsAtOnce) {
    LogCapture log;
    Object& label = scene->Add(Label("no_such_key"));
    // The languages define key_not_found as "?", yet the label shows the key itself.
    EXPECT_EQ(Shown(label), "no_such_key");
    EXPECT_FALSE(log.Warnings().empty());
    EXPECT_EQ(log.Warnings().front(), "Localization key not found: no_such_key");
    // No frame runs before the check, so the setter itself must rewrite the text.
    label.GetComponent<LocalizeText>()->SetLocalizationKey("play");
    EXPECT_EQ(Shown(label), "Play");
}

}  // namespace
