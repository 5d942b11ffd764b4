#pragma once
// MoreGamesScreen ("More Games"): points to the maker's other games; its button opens their store page (the
// MoreGamesUrl setting of the client profile; without one the button is left out). Close and the back key
// go back.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Maivor::UI {

struct Theme;

class MoreGamesScreen : public ScreenBase {
  public:
    static constexpr const char* CloseHandler = "MoreGamesScreen.Close";

    std::string_view Name() const override { return "More Games"; }
    void Back() override { Close(); }

    void Close();
};

std::unique_ptr<Engine::Object> BuildMoreGamesScreen(const Theme& theme);

}  // namespace Maivor::UI
