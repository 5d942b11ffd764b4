#pragma once
// HowToPlayScreen ("How To Play"): the rules of the game on pages the player flips through, shown from the
// main menu and before a new player's first game. The pages are counted from the language table: one per
// "how_to_play_content_1", "_2", ... up to the first number that is missing (a key after a gap is not
// used); each page has its header under the same number ("how_to_play_header_N"), shown above the pages
// for the page in view. Close and the back key go back to the window that opened it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;
class PagedSlideshow;

class HowToPlayScreen : public ScreenBase {
  public:
    static constexpr std::string_view ContentKey = "how_to_play_content_";
    static constexpr std::string_view HeaderKey = "how_to_play_header_";
    static constexpr const char* CloseHandler = "HowToPlayScreen.CloseClick";

    // makePage: fills an empty page j (0-based) and returns the text its content goes to.
    using PageMaker = std::function<Engine::Text&(Engine::Object& page, int index)>;
    HowToPlayScreen(Engine::Text& header, PagedSlideshow& scroll, PageMaker makePage)
        : _header(header), _scroll(scroll), _makePage(std::move(makePage)) {}

    std::string_view Name() const override { return "How To Play"; }
    void Back() override { CloseClick(); }

    // The number of pages the language table has: consecutive content keys from 1.
    static int CountPages();

    void CloseClick();

    // The page texts made (one per page), and the header in view.
    const std::vector<Engine::Text*>& Contents() const { return _contents; }
    const Engine::Text& Header() const { return _header; }
    PagedSlideshow& Scroll() { return _scroll; }

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    Engine::Routine RefreshNextFrame();
    void BuildPages();

    Engine::Text& _header;
    PagedSlideshow& _scroll;
    PageMaker _makePage;
    std::vector<Engine::Text*> _contents;
    int _prevHeaderIndex = -1;
};

std::unique_ptr<Engine::Object> BuildHowToPlayScreen(const Theme& theme);

}  // namespace Maivor::UI
