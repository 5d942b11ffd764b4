#include "app/startup/common/loading_scene.h"

#include "app/startup/common/game_loader.h"
#include "app/startup/common/loading_progress_bar.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace Maivor::Common {

using namespace Engine;

namespace {
// The game's own background and logo, so the first picture a player sees is the game's and the main menu
// follows without a change of look; the whole display is covered on every shape, tall phones included.
constexpr float LogoWidth = 800;
constexpr float LogoHeight = 256;
constexpr float LogoY = -120;  // from the middle
constexpr float BarWidth = 600;
constexpr float BarHeight = 20;
constexpr float BarY = 140;  // from the middle
}  // namespace

std::unique_ptr<Object> BuildLoadingScene() {
    const UI::Theme& theme = UI::Theme::Default();
    auto root = MakeCanvas(LoadingSceneName);
    root->AddChild(UI::Background(theme));
    root->AddChild(
        UI::Picture(UI::Art::Asset("ui/kit/logo.svg"), UI::Place::Center(LogoWidth, LogoHeight, 0, LogoY)));
    auto addBar = [&root](const char* name, Color color) -> Object& {
        Object& bar = root->AddChild(MakeImage(name, {0, 0, BarWidth, BarHeight}, color));
        UI::Place::Center(BarWidth, BarHeight, 0, BarY).ApplyTo(RectTransform::Of(bar));
        return bar;
    };
    addBar("Progress Track", theme.Glass);
    Object& fill = addBar("Progress Fill", theme.Accent);
    auto& bar = root->AddComponent<LoadingProgressBar>(fill.GetComponent<Image>());
    root->AddComponent<GameLoader>(&bar);
    return root;
}

}  // namespace Maivor::Common
