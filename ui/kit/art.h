#pragma once
// Art: the pictures windows are built from, by their path under the asset folder. The kit's own pieces
// (rounded corners, a circle) are drawn in white so that an image's tint colours them; the characters'
// pictures paint their key colour in the card's colour (Graphic material). Sprites live for the whole
// run; images point at them.
#include <filesystem>
#include <string_view>

#include "engine/sdl/sprite_cache.h"

namespace Maivor::UI {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

class Art {
  public:
    // The asset folder pictures are read from (the bundled assets until set). Set it before the first
    // window is built: sprites handed out keep their paths.
    static void SetAssetFolder(std::filesystem::path folder);
    static const std::filesystem::path& AssetFolder();

    // A quarter disc filling its square, for the corners of rounded boxes.
    static const Engine::Sprite& CornerPiece(Corner corner);
    static const Engine::Sprite& Circle();
    // The circle for soft, faint lights: rasterised once, at one size, and stretched to each light's.
    static const Engine::Sprite& Light();
    // A picture of the asset folder by its relative path ("icons/art/owl.svg"); one sprite per path.
    static const Engine::Sprite& Asset(std::string_view relativePath);
};

}  // namespace Maivor::UI
