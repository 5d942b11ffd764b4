#pragma once
// SocialButton: connects to or disconnects from a social network, and shares through it. The network's
// calls are handed to Init; the button shows "connect" while not connected and "disconnect" while
// connected (checked again every RefreshSeconds), and its buttons take no presses while a call runs.
// Sharing connects first when needed and ends with a popup that says whether it worked.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/promise.h"
#include "engine/runtime/routine.h"

namespace Engine {
class Button;
class Object;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

class SocialButton : public Engine::Component {
  public:
    static constexpr const char* ChangeStateHandler = "SocialButton.ChangeStateClick";
    static constexpr const char* ShareHandler = "SocialButton.ShareClick";
    static constexpr float RefreshSeconds = 0.25f;

    struct Parts {
        Engine::Object* ConnectButton = nullptr;
        Engine::Object* DisconnectButton = nullptr;
        std::vector<Engine::Button*> Buttons;
    };
    explicit SocialButton(Parts parts) : _parts(std::move(parts)) {}

    void Init(std::function<bool()> isConnected, std::function<Engine::Promise<>()> connect,
              std::function<Engine::Promise<>()> disconnect, std::function<Engine::Promise<bool>()> share);
    void ShareClick();
    void ChangeStateClick();
    void RefreshButton();
    bool Busy() const;
    void SetBusy(bool busy);

  protected:
    void OnEnable() override;

  private:
    Engine::Routine Refreshing();
    void ShowShareResult(bool shared);
    bool Connected() const { return _isConnected && _isConnected(); }

    Parts _parts;
    std::function<bool()> _isConnected;
    std::function<Engine::Promise<>()> _connect;
    std::function<Engine::Promise<>()> _disconnect;
    std::function<Engine::Promise<bool>()> _share;
    Engine::RoutineHandle _refreshing;
};

// A connect/disconnect button with a share button beside it, for one network; `networkKey` names it.
std::unique_ptr<Engine::Object> BuildSocialButton(const Theme& theme, std::string networkKey);

}  // namespace Maivor::UI
