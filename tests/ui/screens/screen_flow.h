/*
 * Supplies the configuration with which a test's screen manager can move between the game screen
 * and the screens around it. The manager gets templates, and the windows are built from them by
 * the lambdas, using the caller's theme. The game screen, page flipper and popups come from the
 * real builders, while the other screens get a bare root, a background and a name.
 */
#pragma once
// The real screen manager on a test's canvas, with the game screen and plain stand-ins for the screens it
// leads to (each only a named screen), and the generic popup for the questions it asks.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/object.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/page_flipper.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screen_base.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"

namespace UiTesting {

class PlainScreen : public Maivor::UI::ScreenBase {
  public:
    explicit PlainScreen(std::string name) : _name(std::move(name)) {}
    std::string_view Name() const override { return _name; }

  private:
    // An owned copy, because Name() hands out a view into it that is valid as long as the screen
    // lives.
    std::string _name;
};

// The templates hold the theme by reference, so it must outlive the returned configuration and
// every use of its templates.
inline Maivor::UI::ScreenManagerConfig GameFlowConfig(const Maivor::UI::Theme& theme) {
    using namespace Maivor::UI;
    ScreenManagerConfig config;
    // No screen opens by itself; the test chooses the first one.
    config.FirstScreen = ScreenType::None;
    config.PageFlipperTemplate = Engine::ObjectTemplate([&theme] { return BuildPageFlipper(theme); });
    config.ScreenTemplates.push_back(
        {ScreenType::Game, Engine::ObjectTemplate([&theme] { return BuildGameScreen(theme); })});
    // The type is captured by value, since the loop variable is gone by the time a window is
    // built.
    for (ScreenType type : {ScreenType::PreLevel, ScreenType::PostLevel, ScreenType::Results,
                            ScreenType::SaveMe, ScreenType::Pause})
        config.ScreenTemplates.push_back({type, Engine::ObjectTemplate([&theme, type] {
                                              auto root = WindowRoot(std::string(ScreenTypeName(type)));
                                              root->AddChild(Background(theme));
                                              root->AddComponent<PlainScreen>(
                                                  std::string(ScreenTypeName(type)));
                                              return root;
                                          })});
    config.PopupTemplates.push_back(
        {PopupType::AskSaveMe, Engine::ObjectTemplate([&theme] { return BuildYesNoPopup(theme); })});
    config.PopupTemplates.push_back(
        {PopupType::Ok, Engine::ObjectTemplate([&theme] { return BuildOkPopup(theme); })});
    return config;
}

}  // namespace UiTesting
