#pragma once
// LocalizeText: keeps a text element in the current language. The key is either a key or a format text
// with keys in braces ("{score}: 10"); it is shown through Localization::GetFormat when it contains "{",
// else through Localization::Get, on every Text component of the object. It localises when it starts
// and whenever it is enabled, and while enabled it follows every language switch (OnLocalize).
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"

namespace Denovra::Localization {

class LocalizeText : public Engine::Component {
  public:
    LocalizeText() = default;
    explicit LocalizeText(std::string localizationKey) : _localizationKey(std::move(localizationKey)) {}

    const std::string& LocalizationKey() const { return _localizationKey; }
    // Changes the key; shows its text at once while enabled.
    void SetLocalizationKey(std::string key);

    void Localize();

  protected:
    void OnEnable() override;
    void Start() override { Localize(); }
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();

    std::string _localizationKey;
    Engine::EventHandle _subscription;
};

}  // namespace Denovra::Localization
