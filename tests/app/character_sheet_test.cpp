// The character sheet over the bundled assets: every character in every colour, drawn without a fault.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "app/character_sheet.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/image.h"
#include "framework/engine_utility/scene_tree_utility.h"

namespace AppTest {
namespace {

// Builds the character sheet from the bundled assets, runs it for three frames on a headless
// display, and compares the pictures it shows with the asset lists. One map is worked out from the
// icons and colours, the other is collected from the scene's images; both are keyed by card name,
// so a missing, misnamed or wrongly tinted card makes them differ. The scene lives in an inner
// block, so it is gone before the display is closed and the clock's time source is taken out.
TEST(CharacterSheetTest, ShowsEveryCharacterInEveryColourOnTheCardBackground) {
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    Engine::DisplaySettings settings;
    settings.Headless = true;
    auto opened = Engine::Display::Open(settings);
    ASSERT_TRUE(opened) << opened.Error();
    auto display = std::move(*opened);
    const auto assets =
        Maivor::Core::AssetDatabase::Load(std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets");
    ASSERT_EQ(assets->ErrorCount(), 0);
    Engine::LogCapture log;
    {
        Engine::Scene scene;
        scene.SetFixedDeltaTime(1.0f / 30);
        Engine::Object& sheet = scene.Add(Maivor::App::BuildCharacterSheet(*assets));
        for (int i = 0; i < 3; ++i) {
            time.Advance(1.0f / 30);
            scene.Frame();
            display->RenderFrame();
        }
        // One card per character and colour, its picture tinted as the card draws it.
        using Rgba = std::array<int, 4>;
        auto rgba = [](Engine::Color c) { return Rgba{c.R, c.G, c.B, c.A}; };
        std::map<std::string, Rgba> cards;
        for (const auto* icon : assets->All<Maivor::Core::CardIcon>())
            for (const auto* color : assets->All<Maivor::Core::CardColor>()) {
                const Maivor::Core::Rgba tint = icon->DisplayColor(*color);
                // Rounds to the nearest step, halves upwards: 0.5 gives 127.5 and so 128. Cutting
                // off instead would give 127.
                auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
                cards[icon->Name + " " + color->Name] = {byte(tint.R), byte(tint.G), byte(tint.B),
                                                         byte(tint.A)};
            }
        std::map<std::string, Rgba> shown;
        for (auto* image : Denovra::Utility::SceneTreeUtility::FindAllComponents<Engine::Image>(sheet)) {
            const Engine::Object& object = image->GetObject();
            // Other images, such as the card's own background, are passed over. The card is the
            // picture's parent, and its name is the key.
            if (object.Name() != "Picture") continue;
            EXPECT_EQ(object.Parent()->GetComponent<Engine::Image>()->Tint(),
                      Engine::Color::Hex(Maivor::App::CardBackgroundRgb));
            shown[object.Parent()->Name()] = rgba(image->Tint());
        }
        EXPECT_EQ(shown, cards);
        // Two empty maps would also compare equal, so this asks for at least 60 cards, as 12
        // characters in 5 colours make.
        EXPECT_GE(cards.size(), 12u * 5u);
    }
    // Every picture was found and drawn.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    display.reset();
    Engine::Clock::Install(nullptr);
}

}  // namespace
}  // namespace AppTest
