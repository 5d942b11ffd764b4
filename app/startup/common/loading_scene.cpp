#include "app/startup/common/loading_scene.h"

#include "app/startup/common/game_loader.h"
#include "app/startup/common/loading_progress_bar.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/kit.h"
#include "ui/kit/logo.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace Maivor::Common {

using namespace Engine;

namespace {
// The game's own background and logo, so the first picture a player sees is the game's; the whole display
// is covered on every shape, tall phones included. The logo stands where the main menu has it, and the bar
// where the menu's tagline comes, so the menu takes over without anything jumping.
constexpr float BarWidth = 600;
constexpr float BarHeight = 20;
constexpr float BarTop = 495;  // below the safe area's top: the middle of the menu's tagline
}  // namespace

std::unique_ptr<Object> BuildLoadingScene() {
    const UI::Theme& theme = UI::Theme::Default();
    auto root = MakeCanvas(LoadingSceneName);
    root->AddChild(UI::Background(theme));
    Object& safe = root->AddChild(UI::SafeArea());
    safe.AddChild(UI::MenuLogo());
    auto addBar = [&safe](const char* name, Color color) -> Object& {
        Object& bar = safe.AddChild(MakeImage(name, {0, 0, BarWidth, BarHeight}, color));
        UI::Place::Top(BarTop, BarWidth, BarHeight).ApplyTo(RectTransform::Of(bar));
        return bar;
    };
    addBar("Progress Track", theme.Glass);
    Object& fill = addBar("Progress Fill", theme.Accent);
    auto& bar = root->AddComponent<LoadingProgressBar>(fill.GetComponent<Image>());
    root->AddComponent<GameLoader>(&bar);
    return root;
}

}  // namespace Maivor::Common
