#pragma once
// A paged slideshow for the help and authors screens: pages side by side in a clipped horizontal view
// (a ScrollRectSlideshow resting on each page), the arrows that step to the neighbouring page, and a row
// of dots under the view, the current page's lit. The number of pages is set after building (the help
// screen counts its pages from the language table): SetPageCount makes the pages and their pivots,
// page j at j / (count - 1), spread from the left end 0 to the right end 1.
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace Engine {
class Image;
}

namespace Maivor::UI {

struct Theme;
class ScrollRectSlideshow;

class PagedSlideshow : public Engine::Component {
  public:
    static constexpr const char* SlideLeftHandler = "ScrollRectSlideshow.SlideLeftClick";
    static constexpr const char* SlideRightHandler = "ScrollRectSlideshow.SlideRightClick";
    // A page is as wide as the view; the view keeps this width on any display.
    static constexpr float PageWidth = 1080;

    PagedSlideshow(const Theme& theme, ScrollRectSlideshow& slideshow, Engine::Object& content,
                   Engine::Object& dots, Engine::Object& left, Engine::Object& right)
        : _theme(theme), _slideshow(slideshow), _content(content), _dots(dots), _left(left), _right(right) {}

    // The component of a slideshow made by BuildPagedSlideshow.
    static PagedSlideshow& Of(Engine::Object& slideshowRoot);

    ScrollRectSlideshow& Slideshow() { return _slideshow; }
    // Makes `count` empty pages (at least one; the ones there are go) and their pivots; the view goes to
    // the first page. The pages are the content's children, in order.
    void SetPageCount(int count);
    int PageCount() const { return static_cast<int>(_pages.size()); }
    Engine::Object& Page(int index) { return *_pages[static_cast<std::size_t>(index)]; }
    // Straight to the first page (a screen shown afresh starts there).
    void ShowFirstPage();

  protected:
    void LateUpdate() override;

  private:
    const Theme& _theme;
    ScrollRectSlideshow& _slideshow;
    Engine::Object& _content;
    Engine::Object& _dots;
    Engine::Object& _left;
    Engine::Object& _right;
    std::vector<Engine::Object*> _pages;
    std::vector<Engine::Image*> _dotImages;
    int _litDot = -2;
};

// The slideshow filling `top` to `bottom` of its parent: the view, and under it the arrows and the dots
// (controlsHeight high).
std::unique_ptr<Engine::Object> BuildPagedSlideshow(const Theme& theme, float top, float bottom,
                                                    float controlsHeight);

}  // namespace Maivor::UI
