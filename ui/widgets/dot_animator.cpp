/*
 * Cycles full stops behind a text: each enable starts Run, which looks the text up once and then
 * rewrites text plus dots after every wait.
 */
#include "ui/widgets/dot_animator.h"

#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/localization.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void DotAnimator::OnEnable() {
    (void)StartRoutine(Run());
}

Engine::Routine DotAnimator::Run() {
    const std::string text =
        _textKey.empty() ? std::string() : Denovra::Localization::Localization::Get(_textKey);
    if (_text) _text->SetText(text);
    // With a maximum of 3 the counts go 0, 1, 2, 3, 0; the wait comes first, so the first dot
    // shows after two intervals.
    for (int dots = 0;; dots = dots >= _maxDots ? 0 : dots + 1) {
        co_await Seconds(_dotInterval);
        if (_text) _text->SetText(text + std::string(static_cast<std::size_t>(dots), '.'));
    }
}

std::unique_ptr<Engine::Object> BuildDotAnimator(const Theme& theme, const Engine::Rect& rect,
                                                 std::string textKey, float fontSize) {
    auto root = Engine::MakeText("Dots", rect, "", fontSize, theme.Text, Engine::TextAnchor::MiddleCenter);
    root->AddComponent<DotAnimator>(root->GetComponent<Engine::Text>(), std::move(textKey));
    return root;
}

}  // namespace Maivor::UI
