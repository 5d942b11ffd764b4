/*
 * Makes a clickable row for one language. Init stores the language and the callback, Refresh
 * writes the name and the check mark, and Click passes the language on. BuildLanguageContainer
 * creates the row without a language, so the caller has to run Init and then Refresh before the
 * row shows its own name.
 */
#include "ui/widgets/language_container.h"

#include <cassert>

#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {
namespace {

constexpr float CheckSize = 84;
constexpr float CheckGlyphSize = 56;

}  // namespace

void LanguageContainer::Init(std::string language, std::function<void(const std::string&)> callback) {
    _language = std::move(language);
    _callback = std::move(callback);
    GetObject().SetName("Language " + _language);
}

void LanguageContainer::Refresh() {
    using Denovra::Localization::Localization;
    _namesText.SetText(Localization::Get(NameKey, _language));
    // Compared only here, so each row needs another Refresh after the current language changes, or
    // the old mark stays.
    _checkmarkImage.SetActive(_language == Localization::Language());
}

bool LanguageContainer::CheckmarkShown() const {
    return _checkmarkImage.ActiveSelf();
}

void LanguageContainer::Click() {
    if (_callback) _callback(_language);
}

std::unique_ptr<Engine::Object> BuildLanguageContainer(const Theme& theme, float top, float height,
                                                       std::string handler) {
    // A toggle row: the name on the left, the check mark on the right.
    auto line = ToggleRow(theme, "", Place::TopRow(top, height, theme.Margin));
    Engine::Text* name = nullptr;
    // The first child named Label that has a Text ends the search.
    for (std::size_t i = 0; i < line->ChildCount() && !name; ++i)
        if (line->Child(i).Name() == "Label") name = line->Child(i).GetComponent<Engine::Text>();
    Engine::Object& check = line->AddChild(Picture(Art::Circle(), Place::Center(CheckSize, CheckSize)));
    // Replaces the centred placement given to Picture: right middle, one and a half gaps in from
    // the edge.
    Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-theme.Gap * 1.5f, 0}, {CheckSize, CheckSize}}.ApplyTo(
        Engine::RectTransform::Of(check));
    check.SetName("Checkmark");
    check.GetComponent<Engine::Image>()->SetTint(theme.Accent);
    Engine::Object& mark = check.AddChild(Label(theme, TextStyle::Button, Place::Fill()));
    TextOf(mark).SetText("\u2713");
    TextOf(mark).SetTint(theme.AccentText);
    SetTextSize(mark, CheckGlyphSize);
    assert(name && "a toggle row has a Label child");
    auto& container = line->AddComponent<LanguageContainer>(check, *name);
    // The captured reference holds because the component sits on the same row as the click
    // handler.
    OnClick(*line, std::move(handler), [&container] { container.Click(); });
    return line;
}

}  // namespace Maivor::UI
