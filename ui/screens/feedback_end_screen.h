#pragma once
// FeedbackEndScreen ("Feedback End"): the second step of the feedback form, where the player writes what
// happened. Send hands the chosen issue and the text to the feedback collector, leaves both steps of the
// form and thanks the player; close leaves both steps without sending; the back key returns to the first
// step. The typed text stays for the next visit.
#include <memory>
#include <string_view>

#include "ui/screen_base.h"

namespace Engine {
class Object;
class Text;
class TextInput;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

class FeedbackEndScreen : public ScreenBase {
  public:
    static constexpr std::string_view SendClickName = "FeedbackEndScreen.SendClick";
    static constexpr std::string_view CloseClickName = "FeedbackEndScreen.CloseClick";
    static constexpr const char* ThankYouKey = "thank_you_for_feedback";
    // The most a message may hold, in characters.
    static constexpr int MaxMessageLength = 2000;

    FeedbackEndScreen(Engine::TextInput& feedbackInput, Engine::Text& issueText)
        : _feedbackInput(feedbackInput), _issueText(issueText) {}

    std::string_view Name() const override { return "Feedback End"; }
    void Back() override;

    void SendClick();
    void CloseClick();

  protected:
    void OnEnable() override;

  private:
    Engine::TextInput& _feedbackInput;
    Engine::Text& _issueText;
};

std::unique_ptr<Engine::Object> BuildFeedbackEndScreen(const Theme& theme);

}  // namespace Maivor::UI
