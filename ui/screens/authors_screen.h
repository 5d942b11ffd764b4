#pragma once
// AuthorsScreen ("Authors"): who made the game, on pages the player flips through (a heading and a text
// per page, "authors_header_N" and "authors_page_N"). Close and the back key go back.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Maivor::UI {

struct Theme;
class PagedSlideshow;

class AuthorsScreen : public ScreenBase {
  public:
    static constexpr const char* CloseHandler = "AuthorsScreen.Close";

    AuthorsScreen(PagedSlideshow& scroll, int pagesCount) : _scroll(scroll), _pagesCount(pagesCount) {}

    std::string_view Name() const override { return "Authors"; }
    void Back() override { Close(); }

    void Close();
    PagedSlideshow& Scroll() { return _scroll; }

  private:
    PagedSlideshow& _scroll;
    int _pagesCount;
};

std::unique_ptr<Engine::Object> BuildAuthorsScreen(const Theme& theme);

}  // namespace Maivor::UI
