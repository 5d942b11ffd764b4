#pragma once
// InfoScreen ("Info"): about the game: how to play and who made it. Back and the back key go back.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"
#include "ui/window_types.h"

namespace Maivor::UI {

struct Theme;

class InfoScreen : public ScreenBase {
  public:
    static constexpr const char* HowToPlayHandler = "InfoScreen.ShowHowToPlay";
    static constexpr const char* AuthorsHandler = "InfoScreen.ShowAuthors";
    static constexpr const char* BackHandler = "InfoScreen.Back";

    std::string_view Name() const override { return "Info"; }
    void Back() override;

    void ShowHowToPlay();
    void ShowAuthors();

  private:
    void Open(ScreenType screen);
};

std::unique_ptr<Engine::Object> BuildInfoScreen(const Theme& theme);

}  // namespace Maivor::UI
