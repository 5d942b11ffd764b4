#include "ui/widgets/text_timer.h"

#include <cmath>
#include <cstdio>

#include "engine/sdl/text.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void TextTimer::FormatTime(float time, char (&out)[16]) {
    // The decimal form is chosen on the value itself, so 9.96 reads "10.0": it is still below ten.
    if (time >= WholeSecondsFrom)
        std::snprintf(out, sizeof out, "%.0f", std::round(static_cast<double>(time)));
    else
        std::snprintf(out, sizeof out, "%.1f", std::round(static_cast<double>(time) * 10) / 10);
}

void TextTimer::SetTimeText(Engine::Text* text, Engine::Color color, Engine::Color warningColor) {
    _timeText = text;
    _color = color;
    _warningColor = warningColor;
}

void TextTimer::Refresh() {
    if (!_timeText) return;
    char text[16];
    FormatTime(Time(), text);
    _timeText->SetText(text);
    _timeText->SetTint(IsWarning() ? _warningColor : _color);
}

std::unique_ptr<Engine::Object> BuildTextTimer(const Theme& theme, const Place& place) {
    auto root = Label(theme, TextStyle::Number, place);
    root->SetName("Text Timer");
    // The time always fits its box; without refitting, a new time allocates nothing while the round runs.
    if (auto* fit = root->GetComponent<FitText>()) fit->Destroy();
    auto& timer = root->AddComponent<TextTimer>();
    timer.SetTimeText(&TextOf(*root), theme.Style(TextStyle::Number).Color, theme.Danger);
    return root;
}

}  // namespace Maivor::UI
