#pragma once
// IScreenActivationListener: a component inside a screen that wants to know when the screen manager shows
// its screen afresh (ShowScreen, not a return with ShowPreviousScreen) and when it takes the screen away.
// Derive a component from it as well as from Engine::Component; inactive listeners are told too.
namespace Maivor::UI {

class IScreenActivationListener {
  public:
    virtual ~IScreenActivationListener() = default;
    virtual void OnScreenActivated() = 0;
    virtual void OnScreenDeactivated() = 0;
};

}  // namespace Maivor::UI
