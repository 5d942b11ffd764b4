#pragma once
// --screen NAME: once the main menu is up, opens the window of that name (window_names.h) so a headless
// run can take its picture. Screens that show a round (game, post-level, results, save-me, pause) are
// reached the way a player reaches them: the pre-level screen makes the game and its start button the
// round, then the window is shown; the post-level screen comes after a short round won by correct acts,
// the results screen after one lost by wrong acts. Popups are shown over the main menu with a text of
// their own, the continue offer over a round in which some time has passed and two lives are lost.
#include <string>

#include "app/script/window_names.h"
#include "engine/runtime/component.h"

namespace Maivor::App {

class WindowOpener final : public Engine::Component {
  public:
    explicit WindowOpener(WindowName window) : _window(window) {}
    // True once the window has been asked for.
    bool Opened() const { return _opened; }

  protected:
    void Start() override;

  private:
    Engine::Routine Open();

    WindowName _window;
    bool _opened = false;
};

}  // namespace Maivor::App
