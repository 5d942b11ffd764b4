/*
 * Builds a bar from a faint track in the theme's text colour and an accent fill on top, and sets
 * how much of the fill is drawn. BuildProgressBar hands the fill image to the component and leaves
 * it empty; SetValue does nothing without that image.
 */
#include "ui/widgets/progress_bar.h"

#include "engine/sdl/image.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

namespace {
constexpr float TrackAlpha = 0.18f;
}

void ProgressBar::SetValue(float value) {
    if (_fill) _fill->SetFillAmount(value);
}

std::unique_ptr<Engine::Object> BuildProgressBar(const Theme& theme, const Engine::Rect& rect) {
    auto root = Engine::MakeImage("Progress Bar", rect, theme.Text.WithAlpha(TrackAlpha));
    root->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    auto& fill = root->AddChild(Engine::MakeImage("Fill", {0, 0, rect.Width, rect.Height}, theme.Accent));
    auto& image = *fill.GetComponent<Engine::Image>();
    image.SetFill(Engine::FillMethod::Horizontal);
    image.SetFillAmount(0);
    image.SetRaycastTarget(false);
    root->AddComponent<ProgressBar>().SetFillImage(&image);
    return root;
}

}  // namespace Maivor::UI
