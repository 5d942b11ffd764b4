/*
 * Shows the time left as a share of an image. BuildFillTimer lays an accent ring over a faint one
 * and hands the upper image to the component, whose Refresh sets the fill.
 */
#include "ui/widgets/fill_timer.h"

#include "engine/sdl/image.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"
#include "ui/widgets/ui_sprites.h"

namespace Maivor::UI {

namespace {
constexpr float TrackAlpha = 0.25f;
}

void FillTimer::Refresh() {
    if (!_timeImage) return;
    // 15 of 60 gives 0.25; a maximum of zero or less gives an empty fill instead of a division by
    // zero.
    _timeImage->SetFillAmount(MaxTime() > 0 ? Time() / MaxTime() : 0);
}

std::unique_ptr<Engine::Object> BuildFillTimer(const Theme& theme, const Engine::Rect& rect) {
    auto root = Engine::MakeImage("Fill Timer", rect, theme.Text.WithAlpha(TrackAlpha), &UiSprites::Ring());
    auto& fill = root->AddChild(
        Engine::MakeImage("Fill", {0, 0, rect.Width, rect.Height}, theme.Accent, &UiSprites::Ring()));
    auto& image = *fill.GetComponent<Engine::Image>();
    image.SetFill(Engine::FillMethod::Radial360);
    image.SetRaycastTarget(false);
    root->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    root->AddComponent<FillTimer>().SetTimeImage(&image);
    return root;
}

}  // namespace Maivor::UI
