/*
 * Sets one localized text on an object's Text components, with the OnLocalize subscription held
 * only between OnEnable and OnDisable or OnDestroy, because the handler captures this and must not
 * outlive the component.
 */
#include "framework/localization_ui/localize_text.h"

#include <vector>

#include "engine/runtime/object.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"

namespace Denovra::Localization {

void LocalizeText::SetLocalizationKey(std::string key) {
    _localizationKey = std::move(key);
    if (IsActiveAndEnabled()) Localize();
}

void LocalizeText::Localize() {
    const std::string text = _localizationKey.find('{') != std::string::npos
                                 ? Localization::GetFormat(_localizationKey)
                                 : Localization::Get(_localizationKey);
    std::vector<Engine::Text*> elements;
    GetObject().GetComponents(elements);
    for (Engine::Text* element : elements) element->SetText(text);
}

void LocalizeText::OnEnable() {
    // Removing an earlier handler first keeps at most one subscription, so a language switch does
    // not localize twice.
    Unsubscribe();
    _subscription = Localization::OnLocalize().Add([this] { Localize(); });
    Localize();
}

void LocalizeText::OnDisable() {
    Unsubscribe();
}
void LocalizeText::OnDestroy() {
    Unsubscribe();
}

void LocalizeText::Unsubscribe() {
    if (_subscription) Localization::OnLocalize().Remove(_subscription);
    // Clearing the handle makes a repeated call do nothing, as when OnDestroy follows OnDisable.
    _subscription = {};
}

}  // namespace Denovra::Localization
