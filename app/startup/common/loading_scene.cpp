#include "app/startup/common/loading_scene.h"

#include "app/startup/common/game_loader.h"
#include "app/startup/common/loading_progress_bar.h"
#include "engine/sdl/widgets.h"

namespace Maivor::Common {

using namespace Engine;

namespace {
constexpr Color Background = Color::Hex(0x14202c);
constexpr Color Track = Color::Hex(0x22344a);
constexpr Color Fill = Color::Hex(0xf0ca43);
constexpr Rect BarArea{190, 1100, 700, 36};
}  // namespace

std::unique_ptr<Object> BuildLoadingScene() {
    auto root = MakeCanvas(LoadingSceneName);
    root->AddChild(MakeImage("Background", {0, 0, 1080, 1920}, Background));
    root->AddChild(
        MakeText("Title", {0, 760, 1080, 160}, "Maivor", 128, Color::White(), TextAnchor::MiddleCenter));
    root->AddChild(MakeImage("Progress Track", BarArea, Track));
    auto& fill = root->AddChild(MakeImage("Progress Fill", BarArea, Fill));
    auto& bar = root->AddComponent<LoadingProgressBar>(fill.GetComponent<Image>());
    root->AddComponent<GameLoader>(&bar);
    return root;
}

}  // namespace Maivor::Common
