/*
 * Hands out sprites for picture files, building each on first request and keeping it in a
 * function-local static map for later calls. The corner and circle getters are fixed paths fed
 * through that same lookup. A sprite's full path is joined from the folder in force when it is
 * built, so a later folder change reaches new sprites only.
 */
#include "ui/kit/art.h"

#include <map>
#include <memory>
#include <string>

#include "engine/runtime/share_dir.h"

namespace Maivor::UI {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder = Engine::ShareDir() / "assets";
    return folder;
}

std::map<std::string, std::unique_ptr<Engine::Sprite>, std::less<>>& Sprites() {
    static std::map<std::string, std::unique_ptr<Engine::Sprite>, std::less<>> sprites;
    return sprites;
}

}  // namespace

void Art::SetAssetFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& Art::AssetFolder() {
    return Folder();
}

const Engine::Sprite& Art::Asset(std::string_view relativePath) {
    auto& sprites = Sprites();
    // The transparent comparator std::less<> accepts the string_view as it is; a string is built
    // only on a miss.
    auto found = sprites.find(relativePath);
    if (found == sprites.end())
        found =
            sprites
                .emplace(std::string(relativePath),
                         std::make_unique<Engine::Sprite>(Engine::Sprite{(Folder() / relativePath).string()}))
                .first;
    return *found->second;
}

const Engine::Sprite& Art::CornerPiece(Corner corner) {
    switch (corner) {
        case Corner::TopLeft:
            return Asset("ui/kit/corner_tl.svg");
        case Corner::TopRight:
            return Asset("ui/kit/corner_tr.svg");
        case Corner::BottomLeft:
            return Asset("ui/kit/corner_bl.svg");
        case Corner::BottomRight:
            break;
    }
    return Asset("ui/kit/corner_br.svg");
}

const Engine::Sprite& Art::Circle() {
    return Asset("ui/kit/circle.svg");
}

const Engine::Sprite& Art::Light() {
    // About the middle of the lights' sizes: stretched by less than two either way, a faint disc shows no
    // difference from one rasterised at its own size.
    constexpr float RasterSize = 512;
    // Copies the circle's path on the first call and stays outside the map, so Circle's own sprite
    // carries no fixed raster size.
    static const Engine::Sprite light{Circle().Path, 0, 0, {RasterSize, RasterSize}};
    return light;
}

}  // namespace Maivor::UI
