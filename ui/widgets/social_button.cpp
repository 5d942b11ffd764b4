/*
 * Runs the connect, disconnect and share calls of one network behind a small group of buttons.
 * Init supplies the calls and starts a polling routine that keeps the shown button in step with
 * the connection state. A click marks the buttons busy, starts a promise and frees them again in
 * its continuation. The busy state has no field of its own: it is read back from the first
 * button's interactable flag.
 */
#include "ui/widgets/social_button.h"

#include "engine/sdl/button.h"
#include "engine/sdl/rect_transform.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {
namespace {

constexpr float ShareWidth = 220;

}  // namespace

void SocialButton::Init(std::function<bool()> isConnected, std::function<Engine::Promise<>()> connect,
                        std::function<Engine::Promise<>()> disconnect,
                        std::function<Engine::Promise<bool>()> share) {
    _isConnected = std::move(isConnected);
    _connect = std::move(connect);
    _disconnect = std::move(disconnect);
    _share = std::move(share);
    SetBusy(false);
    // Stops the loop of an earlier Init so that two do not run side by side. An inactive object
    // gets its loop from OnEnable instead.
    _refreshing.Stop();
    if (IsActiveAndEnabled()) _refreshing = StartRoutine(Refreshing());
}

void SocialButton::OnEnable() {
    // Before Init there is no state to poll, so enabling starts nothing.
    if (_isConnected) _refreshing = StartRoutine(Refreshing());
}

Engine::Routine SocialButton::Refreshing() {
    for (;;) {
        RefreshButton();
        co_await Engine::Seconds(RefreshSeconds);
    }
}

void SocialButton::RefreshButton() {
    const bool connected = Connected();
    if (_parts.ConnectButton) _parts.ConnectButton->SetActive(!connected);
    if (_parts.DisconnectButton) _parts.DisconnectButton->SetActive(connected);
}

bool SocialButton::Busy() const {
    // SetBusy switches the buttons together, so the first one speaks for the rest. With an empty
    // list the component never counts as busy.
    return !_parts.Buttons.empty() && !_parts.Buttons.front()->Interactable();
}

void SocialButton::SetBusy(bool busy) {
    for (Engine::Button* button : _parts.Buttons) button->SetInteractable(!busy);
}

void SocialButton::ChangeStateClick() {
    if (Busy() || !_connect || !_disconnect) return;
    // Set before the call starts, so that its continuation is what releases the buttons, however
    // soon it runs.
    SetBusy(true);
    (Connected() ? _disconnect() : _connect()).Then(*this, [this] {
        // Refreshed at once rather than at the next poll, which may be up to RefreshSeconds away.
        SetBusy(false);
        RefreshButton();
    });
}

void SocialButton::ShareClick() {
    // A connect call is required even when already connected.
    if (Busy() || !_share || !_connect) return;
    SetBusy(true);
    if (Connected()) {
        _share().Then(*this, [this](bool shared) { ShowShareResult(shared); });
        return;
    }
    _connect().Then(*this, [this] {
        // The connect promise carries no result, so the state is asked again; still not connected
        // counts as a failed share. The buttons stay busy through both calls, until
        // ShowShareResult.
        if (Connected())
            _share().Then(*this, [this](bool shared) { ShowShareResult(shared); });
        else
            ShowShareResult(false);
    });
}

void SocialButton::ShowShareResult(bool shared) {
    SetBusy(false);
    ScreenManager::ShowPopup(PopupType::Ok, shared ? "shared_successfully" : "sharing_failed");
}

std::unique_ptr<Engine::Object> BuildSocialButton(const Theme& theme, std::string networkKey) {
    auto root = WindowRoot("Social Button");
    SocialButton::Parts parts;
    // Both state buttons take this same rectangle, left of the share button; RefreshButton shows
    // one of them at a time.
    const Place state = Place::Fill(0, 0, ShareWidth + theme.SmallGap, 0);
    parts.ConnectButton = &root->AddChild(Button(theme, ButtonStyle::Secondary, networkKey, state));
    parts.DisconnectButton = &root->AddChild(Button(theme, ButtonStyle::Quiet, "social_disconnect", state));
    Engine::Object& share = root->AddChild(Button(theme, ButtonStyle::Secondary, "social_share",
                                                  Place{{1, 0}, {1, 1}, {1, 0}, {0, 0}, {ShareWidth, 0}}));
    for (Engine::Object* button : {parts.ConnectButton, parts.DisconnectButton, &share})
        parts.Buttons.push_back(button->GetComponent<Engine::Button>());
    auto& component = root->AddComponent<SocialButton>(parts);
    // One handler serves both buttons, since ChangeStateClick picks the call from the connection
    // state and not from the button pressed.
    for (Engine::Object* button : {parts.ConnectButton, parts.DisconnectButton})
        OnClick(*button, SocialButton::ChangeStateHandler, [&component] { component.ChangeStateClick(); });
    OnClick(share, SocialButton::ShareHandler, [&component] { component.ShareClick(); });
    return root;
}

}  // namespace Maivor::UI
