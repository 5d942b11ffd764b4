/*
 * Shows a timer as a bar whose width follows Time() as a share of MaxTime(), with another colour
 * in the warning state. BuildProgressBarGameTimer hands the bar's image to SetTimeImage, which
 * records its full width; Refresh then sets a width between the minimum and that.
 */
#include "ui/widgets/progress_bar_game_timer.h"

#include <algorithm>

#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void ProgressBarGameTimer::SetTimeImage(Engine::Image* image, float minWidth, Engine::Color color,
                                        Engine::Color warningColor) {
    _timeImage = image;
    _color = color;
    _warningColor = warningColor;
    _timeImageMinWidth = minWidth;
    _timeImageTransform = image ? &Engine::RectTransform::Of(image->GetObject()) : nullptr;
    // The width at this moment counts as the full one, so the bar must be sized before this call
    // and not yet shrunk by Refresh.
    _timeImageMaxWidth = _timeImageTransform ? _timeImageTransform->SizeDelta.X : 0;
}

void ProgressBarGameTimer::Refresh() {
    if (!_timeImageTransform) return;
    // A maximum of zero or less gives an empty bar. For a bar 400 wide with minimum 0, 15 of 60
    // gives 0.25 and a width of 100.
    const float fraction = MaxTime() > 0 ? std::clamp(Time() / MaxTime(), 0.0f, 1.0f) : 0.0f;
    _timeImageTransform->SizeDelta.X =
        _timeImageMinWidth + (_timeImageMaxWidth - _timeImageMinWidth) * fraction;
    if (_timeImage) _timeImage->SetTint(IsWarning() ? _warningColor : _color);
}

std::unique_ptr<Engine::Object> BuildProgressBarGameTimer(const Theme& theme, const Place& place) {
    auto root = Engine::Object::Create("Progress Bar Timer");
    place.ApplyTo(Engine::RectTransform::Of(*root));
    auto& track = root->AddComponent<Engine::Image>();
    track.SetTint(theme.Glass);
    track.SetRaycastTarget(false);
    // The bar grows from the left edge; its full width is the track's laid-out width.
    auto& bar = root->AddChild(Engine::MakeRect("Bar", {0, 0, place.Size.X, place.Size.Y}));
    auto& barPlace = Engine::RectTransform::Of(bar);
    barPlace.AnchorMin = {0, 0};
    barPlace.AnchorMax = {0, 1};
    barPlace.SizeDelta = {place.Size.X, 0};
    auto& image = bar.AddComponent<Engine::Image>();
    image.SetTint(theme.Accent);
    image.SetRaycastTarget(false);
    root->AddComponent<ProgressBarGameTimer>().SetTimeImage(&image, 0, theme.Accent, theme.Danger);
    return root;
}

}  // namespace Maivor::UI
