#pragma once
// ScrollRectSlideshow: a horizontal scroll view that comes to rest on fixed positions (pivots, normalised:
// 0 = left end, 1 = right end). The arrow buttons step to the neighbouring pivot; a drag lets the player
// move freely, and once the drag has rested for DragRestTime the view glides to the nearest pivot.
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class ScrollView;
}

namespace Maivor::UI {

struct Theme;

class ScrollRectSlideshow : public Engine::Component {
  public:
    static constexpr float DragRestTime = 0.3f;
    static constexpr float DefaultScrollLerpFactor = 0.2f;
    static constexpr float DefaultScrollMoveTowards = 0.5f;  // normalised units per second

    explicit ScrollRectSlideshow(Engine::ScrollView* scroll) : _scroll(scroll) {}

    const std::vector<float>& ScrollPivots() const { return _scrollPivots; }
    void SetScrollPivots(std::vector<float> pivots) { _scrollPivots = std::move(pivots); }
    bool IsDragged() const;
    int PivotIndex() const { return GetCurrentPivotIndex(false); }
    int GetCurrentPivotIndex(bool ignoreShiftedIndex) const;

    void SlideLeftClick() { ShiftPivot(-1); }
    void SlideRightClick() { ShiftPivot(1); }
    void ShiftPivot(int direction);

    void OnBeginDrag();
    void OnEndDrag();
    void OnScroll();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Engine::ScrollView* _scroll;
    float _scrollLerpFactor = DefaultScrollLerpFactor;
    float _scrollMoveTowards = DefaultScrollMoveTowards;
    double _lastDragTime = -1e9;
    bool _isDraggedNow = false;
    int _shiftedPivotIndex = -1;
    std::vector<float> _scrollPivots{0, 1};
    Engine::EventHandle _beginDrag;
    Engine::EventHandle _endDrag;
};

// A slideshow over `pages` pages side by side, each as wide as the view; the pivots are the pages.
std::unique_ptr<Engine::Object> BuildScrollRectSlideshow(const Theme& theme, const Engine::Rect& rect,
                                                         int pages);

}  // namespace Maivor::UI
