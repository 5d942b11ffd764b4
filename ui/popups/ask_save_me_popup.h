#pragma once
// AskSaveMePopup ("Ask Save Me"): after a lost round, the offer to continue it. It shows the seconds the
// continuation gives back (the line is left out when they round to none) and the round's lives as the game
// screen showed them (one bulb per allowed error), and answers once: true when accepted (the continuation is
// granted at once), false when declined with its button or the back key.
#include <memory>
#include <string_view>

#include "engine/runtime/promise.h"
#include "ui/popup_base.h"

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Maivor::UI {

class ErrorDisplay;
struct Theme;

class AskSaveMePopup : public PopupBase {
  public:
    static constexpr std::string_view SaveClickName = "AskSaveMePopup.SaveClick";
    static constexpr std::string_view DeclineClickName = "AskSaveMePopup.DeclineClick";
    // The seconds given back, signed, and the unit in smaller type.
    static constexpr std::string_view TimeAddFormat = "{0:+ 0;- 0}<size=70%> {1}</size>";

    struct Parts {
        Engine::Text* TimeAddText = nullptr;
        ErrorDisplay* Lives = nullptr;
        // Where the lives stand below the time line, and alone when there is no time to give back.
        float LivesTop = 0;
        float LivesTopAlone = 0;
    };

    explicit AskSaveMePopup(Parts parts) : _parts(parts) {}

    std::string_view Name() const override { return "Ask Save Me"; }

    void SaveClick() { Close(true); }
    void DeclineClick() { Close(false); }
    void Back() override { Close(false); }
    // Answers once per showing: plays NextScreen, hides the popup, then resolves the promise (declined:
    // false; accepted: the grant's answer, true).
    void Close(bool result);

    // The grant of a continuation: resolves true at once, after the ad event is logged as a success.
    static Engine::Promise<bool> ShowRewardedAdWithRetry();

  protected:
    void OnEnable() override;

  private:
    Parts _parts;
};

std::unique_ptr<Engine::Object> BuildAskSaveMePopup(const Theme& theme);

}  // namespace Maivor::UI
