/*
 * Builds a slideshow of pages lying side by side in a masked view, and keeps its arrows and dots
 * in step with the page shown. BuildPagedSlideshow makes the view, the controls and the component
 * but no pages; SetPageCount then fills the content and hands the pivots to the
 * ScrollRectSlideshow. Arrow clicks go straight to that slideshow, and LateUpdate reads its pivot
 * index back, so the dots and fades follow drags as well as clicks. _litDot remembers the index
 * last drawn and decides whether a redraw is needed.
 */
#include "ui/widgets/paged_slideshow.h"

#include <algorithm>

#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/scroll_view.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/widgets/scroll_rect_slideshow.h"

namespace Maivor::UI {
namespace {

constexpr float ArrowSize = 120;
constexpr float ArrowGlyphSize = 80;
constexpr float DotSize = 22;
constexpr float DotStep = 44;
// An arrow that leads nowhere (at the first or the last page) is faded this far.
constexpr float ArrowIdleAlpha = 0.35f;

// Changes the opacity alone: a faded arrow still takes clicks.
void SetFade(Engine::Object& arrow, bool active) {
    if (auto* group = arrow.GetComponent<Engine::CanvasGroup>()) group->SetAlpha(active ? 1 : ArrowIdleAlpha);
}

}  // namespace

PagedSlideshow& PagedSlideshow::Of(Engine::Object& slideshowRoot) {
    // The component sits on the view, not on the root, and the view is child 0 because
    // BuildPagedSlideshow adds it before the controls. Keep that order.
    return *slideshowRoot.Child(0).GetComponent<PagedSlideshow>();
}

void PagedSlideshow::SetPageCount(int count) {
    count = std::max(count, 1);
    // The old objects are destroyed before the lists are cleared, as the lists hold the pointers
    // needed to reach them.
    for (Engine::Object* page : _pages) page->Destroy();
    for (Engine::Image* dot : _dotImages) dot->GetObject().Destroy();
    _pages.clear();
    _dotImages.clear();
    auto& content = Engine::RectTransform::Of(_content);
    content.SizeDelta = {PageWidth * static_cast<float>(count),
                         Engine::RectTransform::Of(GetObject()).Size().Y};
    std::vector<float> pivots;
    for (int j = 0; j < count; ++j) {
        Engine::Object& page = _content.AddChild(WindowRoot("Page " + std::to_string(j)));
        auto& rect = Engine::RectTransform::Of(page);
        rect.AnchorMin = {0, 0};
        rect.AnchorMax = {0, 1};
        rect.Pivot = {0, 0};
        rect.AnchoredPosition = {PageWidth * static_cast<float>(j), 0};
        rect.SizeDelta = {PageWidth, 0};
        _pages.push_back(&page);
        // A single page would divide 0 by 0, so its pivot is set to 0. Three pages get 0, 0.5 and
        // 1.
        pivots.push_back(count == 1 ? 0 : static_cast<float>(j) / static_cast<float>(count - 1));
        // Centres the row of dots on 0: three dots stand at -44, 0 and 44, two at -22 and 22.
        const float x = (static_cast<float>(j) - static_cast<float>(count - 1) / 2) * DotStep;
        Engine::Object& dot = _dots.AddChild(Picture(Art::Circle(), Place::Center(DotSize, DotSize, x)));
        _dotImages.push_back(dot.GetComponent<Engine::Image>());
    }
    _slideshow.SetScrollPivots(std::move(pivots));
    ShowFirstPage();
}

void PagedSlideshow::ShowFirstPage() {
    if (auto* scroll = GetObject().GetComponent<Engine::ScrollView>())
        scroll->SetHorizontalNormalizedPosition(0);
    // The shift is longer than the way back from any page: with 3 pages it is -3, while the last
    // page is 2 steps from the first. It counts on the slideshow stopping at its first pivot.
    _slideshow.ShiftPivot(-static_cast<int>(_pages.size()));
    // No page has index -2, so the next LateUpdate redraws even when the current page is
    // unchanged. Dots just made by SetPageCount get their first tint this way.
    _litDot = -2;
}

void PagedSlideshow::LateUpdate() {
    // The scroll view pins its content to its top left at a size of its own: the pages are kept as high
    // as the view, whatever the display's height.
    Engine::RectTransform::Of(_content).SizeDelta.Y = Engine::RectTransform::Of(GetObject()).Size().Y;
    const int current = _slideshow.PivotIndex();
    if (current == _litDot) return;
    _litDot = current;
    for (std::size_t i = 0; i < _dotImages.size(); ++i)
        _dotImages[i]->SetTint(static_cast<int>(i) == current ? _theme.Accent : _theme.Glass);
    // With 3 pages, page 0 fades the left arrow and page 2 the right one; a single page fades
    // both.
    SetFade(_left, current > 0);
    SetFade(_right, current < static_cast<int>(_pages.size()) - 1);
}

std::unique_ptr<Engine::Object> BuildPagedSlideshow(const Theme& theme, float top, float bottom,
                                                    float controlsHeight) {
    auto root = WindowRoot("Slideshow");
    Place::Fill(0, top, 0, bottom).ApplyTo(Engine::RectTransform::Of(*root));

    // The view: as wide as a page, over the whole height above the controls.
    Engine::Object& view = root->AddChild(WindowRoot("View"));
    // Both horizontal anchors are at the middle, so the width is PageWidth itself. The vertical
    // ones stretch, so the negative height is taken off the parent's.
    Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {PagedSlideshow::PageWidth, -controlsHeight}}.ApplyTo(
        Engine::RectTransform::Of(view));
    view.AddComponent<Engine::RectMask>();
    // The whole view takes the drags, not only the texts on the pages.
    auto& catcher = view.AddComponent<Engine::Image>();
    // Invisible, but still a raycast target, which is what lets it catch drags.
    catcher.SetTint(Engine::Color::Clear());
    catcher.SetRaycastTarget(true);
    Engine::Object& content = view.AddChild(WindowRoot("Content"));
    Place{{0, 0}, {0, 1}, {0, 0}, {0, 0}, {PagedSlideshow::PageWidth, 0}}.ApplyTo(
        Engine::RectTransform::Of(content));
    auto& scroll = view.AddComponent<Engine::ScrollView>();
    scroll.SetContent(&Engine::RectTransform::Of(content));
    scroll.SetVertical(false);
    auto& slideshow = view.AddComponent<ScrollRectSlideshow>(&scroll);

    // Under the view: the arrows at the sides and the dots between them.
    Engine::Object& controls = root->AddChild(WindowRoot("Controls"));
    Place::BottomRow(0, controlsHeight, theme.Margin).ApplyTo(Engine::RectTransform::Of(controls));
    Engine::Object& dots = controls.AddChild(WindowRoot("Dots"));
    Place::Fill().ApplyTo(Engine::RectTransform::Of(dots));
    // Centres the arrows in the height of the controls: 160 high gives (160 - 120) / 2 = 20.
    const float arrowTop = (controlsHeight - ArrowSize) / 2;
    Engine::Object& left = controls.AddChild(
        Button(theme, ButtonStyle::Secondary, "", Place::TopLeft(0, arrowTop, ArrowSize, ArrowSize)));
    Engine::Object& right = controls.AddChild(
        Button(theme, ButtonStyle::Secondary, "", Place::TopRight(0, arrowTop, ArrowSize, ArrowSize)));
    for (auto [arrow, glyph] : {std::pair{&left, "\u2039"}, {&right, "\u203a"}}) {
        TextOf(*arrow).SetText(glyph);
        SetTextSize(*arrow, ArrowGlyphSize);
        // SetFade looks for this group and does nothing without it.
        arrow->AddComponent<Engine::CanvasGroup>();
    }
    OnClick(left, PagedSlideshow::SlideLeftHandler, [&slideshow] { slideshow.SlideLeftClick(); });
    OnClick(right, PagedSlideshow::SlideRightHandler, [&slideshow] { slideshow.SlideRightClick(); });

    // The component sits on the view, beside the scroll view it moves.
    view.AddComponent<PagedSlideshow>(theme, slideshow, content, dots, left, right);
    return root;
}

}  // namespace Maivor::UI
