/*
 * Builds one object tree for a 1080 by 1920 canvas: a background, three centred lines of text,
 * then a grid with one card per CardIcon asset. Each card is a plain image with an animation added
 * after it. The animations receive bare pointers to their sprites, so the sprites are owned by a
 * component on the root and live as long as the returned tree does.
 */
#include "app/startup/home_placeholder.h"

#include <cmath>
#include <vector>

#include "app/character_sheet.h"
#include "app/prelevel_animations.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/localization.h"

namespace Maivor::App {

using namespace Engine;

namespace {

constexpr Color Background = Color::Hex(0x14202c);
constexpr Color Muted = Color::Hex(0x8fa3b8);
constexpr int Columns = 4;
constexpr float Cell = 220;
constexpr float CellGap = 30;
constexpr float ParadeTop = 520;

class HomeSprites : public Component {
  public:
    // Each sprite has its own allocation, so its address stays the same when the vector grows and
    // the pointers already given to animations stay valid.
    std::vector<std::unique_ptr<Sprite>> Sprites;
};

// Channels are clamped before scaling, so 1.2 gives 255 and 0.5 gives 128 (127.5 rounded away from
// zero). The result is always opaque.
Color ToColor(const Core::Rgba& rgba) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(v < 0 ? 0 : v > 1 ? 255 : v * 255));
    };
    return {byte(rgba.R), byte(rgba.G), byte(rgba.B), 255};
}

}  // namespace

std::unique_ptr<Object> BuildHomePlaceholder(const Core::AssetDatabase& assets,
                                             const Denovra::Utility::AppVersionProfile& profile) {
    auto root = MakeCanvas("Home");
    auto& sprites = root->AddComponent<HomeSprites>();
    root->AddChild(MakeImage("Background", {0, 0, 1080, 1920}, Background))
        .GetComponent<Image>()
        ->SetRaycastTarget(false);
    root->AddChild(
        MakeText("Title", {0, 180, 1080, 160}, "Maivor", 128, Color::White(), TextAnchor::MiddleCenter));
    const std::string build = profile.BundleVersion + " (" + std::to_string(profile.BundleVersionCode) +
                              ") · " + Denovra::Utility::ServerTypeName(profile.ServerType) + " server";
    root->AddChild(MakeText("Build", {0, 340, 1080, 60}, build, 36, Muted, TextAnchor::MiddleCenter));
    root->AddChild(MakeText("Language", {0, 400, 1080, 60},
                            Denovra::Localization::Localization::GetSafe("language_name"), 36, Muted,
                            TextAnchor::MiddleCenter));

    const auto icons = assets.All<Core::CardIcon>();
    // Four cells of 220 and three gaps of 30 take 970 of the 1080, so the grid starts at 55 and
    // its columns at 55, 305, 555 and 805.
    const float left = (1080 - Columns * Cell - (Columns - 1) * CellGap) / 2;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Core::CardIcon& icon = *icons[i];
        sprites.Sprites.push_back(
            std::make_unique<Sprite>(Sprite{(assets.Folder() / icon.Sprite).string(), 128, 128}));
        const float x = left + static_cast<float>(i % Columns) * (Cell + CellGap);
        // The division is between whole numbers: card 5 lands in column 1 of row 1, at x 305 and y
        // 770.
        const float y = ParadeTop + static_cast<float>(i / Columns) * (Cell + CellGap);
        root->AddChild(MakeImage("Card " + icon.Name, {x, y, Cell, Cell}, Color::Hex(CardBackgroundRgb)));
        // The card's index picks the colour, so card 5 with three unlocks takes entry 2. The empty
        // check also keeps the remainder from dividing by zero.
        const Core::CardColor* color =
            icon.ColorUnlocks.empty() ? nullptr : icon.ColorUnlocks[i % icon.ColorUnlocks.size()].Color;
        const Color tint = color ? ToColor(icon.DisplayColor(*color)) : Color::White();
        const std::string animation =
            IsPreLevelAnimation(icon.PreLevelAnimation) ? icon.PreLevelAnimation : "idle";
        root->AddChild(BuildPreLevelAnimation(animation, sprites.Sprites.back().get(), tint,
                                              {x + 30, y + 40, Cell - 60, Cell - 60}));
    }
    return root;
}

}  // namespace Maivor::App
