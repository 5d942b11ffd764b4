/*
 * Scrolls one line of text through a clipped strip and picks a message again when it has gone.
 * Start collects the keys and calls Reset, which picks and measures a message; Update then moves
 * it and calls Reset once it passes the limit. Bind comes first, since Reset does nothing without
 * its pointers.
 */
#include "ui/widgets/ticker.h"

#include <algorithm>

#include "engine/runtime/clock.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/localization.h"
#include "ui/common/presentation_random.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

using Denovra::Localization::Localization;

void Ticker::Bind(Engine::RectTransform* strip, Engine::Text* text) {
    _tickerTransform = strip;
    _text = text;
    _transform = text ? &Engine::RectTransform::Of(text->GetObject()) : nullptr;
}

void Ticker::Start() {
    _keys.clear();
    for (const auto& [key, text] : Localization::Dictionary())
        if (std::string_view(key).starts_with(KeyPrefix)) _keys.push_back(key);
    // The table is a hash map: sort, so a seed gives the same message on every machine.
    std::sort(_keys.begin(), _keys.end());
    // The handler captures this, so OnDestroy must remove it before the ticker is gone. The keys
    // are collected again because the new language's table may hold other ones.
    _localizeSubscription = Localization::OnLocalize().Add([this] {
        _keys.clear();
        for (const auto& [key, text] : Localization::Dictionary())
            if (std::string_view(key).starts_with(KeyPrefix)) _keys.push_back(key);
        std::sort(_keys.begin(), _keys.end());
        Reset();
    });
    Reset();
}

void Ticker::OnDestroy() {
    if (_localizeSubscription) Localization::OnLocalize().Remove(_localizeSubscription);
    _localizeSubscription = {};
}

void Ticker::Reset() {
    if (!_text || !_transform || !_tickerTransform) return;
    // Without any key the text stays as it is and still scrolls.
    if (!_keys.empty())
        _text->SetText(Localization::Get(_keys[static_cast<std::size_t>(
            Common::PresentationRandom::Range(0, static_cast<int>(_keys.size())))]));
    _transform->AnchoredPosition.X = 0;
    // Measured after SetText, so the width is the new message's. A text of 600 in a strip of 1000
    // gives 600 + 1000 + 100 = 1700, about 42 seconds at 40 units a second.
    _maxAnchoredX = _text->PreferredWidth() + _tickerTransform->Size().X + _resetWaitDistance;
    _transform->SizeDelta.X = _text->PreferredWidth();
}

void Ticker::Update() {
    if (!_transform) return;
    _transform->AnchoredPosition.X -= _moveSpeed * Engine::Clock::DeltaTime();
    if (-_transform->AnchoredPosition.X > _maxAnchoredX) Reset();
}

std::unique_ptr<Engine::Object> BuildTicker(const Theme& theme, const Engine::Rect& rect, float fontSize) {
    auto root = Engine::MakeRect("Ticker", rect);
    root->AddComponent<Engine::RectMask>();
    auto& text = root->AddChild(Engine::MakeText("Text", {0, 0, rect.Width, rect.Height}, "", fontSize,
                                                 theme.Text, Engine::TextAnchor::MiddleLeft));
    auto& place = Engine::RectTransform::Of(text);
    // Both anchors sit on the strip's right edge and the pivot on the text's left, so X = 0 places
    // the message just outside the visible part and SizeDelta.X is its full width.
    place.AnchorMin = {1, 0};
    place.AnchorMax = {1, 1};
    place.Pivot = {0, 0.5f};
    place.SizeDelta = {rect.Width, 0};
    auto& label = *text.GetComponent<Engine::Text>();
    label.SetWrap(false);
    root->AddComponent<Ticker>().Bind(&Engine::RectTransform::Of(*root), &label);
    return root;
}

}  // namespace Maivor::UI
