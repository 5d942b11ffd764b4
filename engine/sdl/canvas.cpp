/*
 * Turns an object tree into a flat list of draw entries and uses that one list both to paint and
 * to find what lies under a pointer. Collect walks the tree, settling layout, fade, clipping and
 * caching on the way; Render paints the entries forwards, Raycast searches them backwards, and
 * each rebuilds them first, so no pointer into the list may be held across either. Enabled
 * canvases sit in a shared sorted list, and one canvas's Update routes the frame's input through
 * it. Handlers are registered by address, because a press can outlive its target.
 */
#include "engine/sdl/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/object.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/render_cache.h"
#include "engine/sdl/selectable.h"

namespace Engine {
namespace {

// Kept sorted by SortOrder, back to front. A function-local static is built on first use, so no
// canvas can reach it too early.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The handlers that exist now. A lookup compares addresses and does not read through them, so it
// can test a pointer whose object is gone.
std::unordered_set<const PointerHandler*>& LiveHandlers() {
    static std::unordered_set<const PointerHandler*> handlers;
    return handlers;
}

constexpr float DragThresholdPixels = 10;

}  // namespace

const std::vector<Canvas*>& Canvas::All() {
    return Canvases();
}

PointerHandler::PointerHandler() {
    LiveHandlers().insert(this);
}
PointerHandler::~PointerHandler() {
    LiveHandlers().erase(this);
}

bool Canvas::IsAlive(const PointerHandler* handler) {
    return handler && LiveHandlers().contains(handler);
}

namespace {
// Stable, so canvases of equal order keep their places and one just enabled goes in front of its
// equals.
void SortCanvases() {
    auto& all = Canvases();
    std::stable_sort(all.begin(), all.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
}
}  // namespace

void Canvas::SetSortOrder(int order) {
    _sortOrder = order;
    SortCanvases();
}

void Canvas::OnEnable() {
    Canvases().push_back(this);
    SortCanvases();
}

// Drops a press in progress without telling its handlers: they get no OnPointerUp or OnEndDrag
// from here.
void Canvas::OnDisable() {
    std::erase(Canvases(), this);
    _pressed = _dragTarget = nullptr;
    _pointerDown = _dragging = false;
}

// A size of zero or less gives 1, which keeps the logarithms below and the callers that divide by
// the scale away from zero.
float Canvas::ScaleFor(int width, int height) const {
    if (ReferenceResolution.X <= 0 || ReferenceResolution.Y <= 0 || width <= 0 || height <= 0) return 1;
    const float byWidth = static_cast<float>(width) / ReferenceResolution.X;
    const float byHeight = static_cast<float>(height) / ReferenceResolution.Y;
    if (ScaleMode == CanvasScaleMode::Match) {
        const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
        // Blending the logarithms lets halving and doubling cancel out: ratios 0.5 and 2 at match
        // 0.5 give 1, where a plain average would give 1.25.
        return std::exp(Lerp(std::log(byWidth), std::log(byHeight), match));
    }
    return std::min(byWidth, byHeight);
}

// Rounded so that the canvas starts on a whole pixel. With the default reference, a 1080 × 2340
// output has scale 1 and a vertical offset of (2340 - 1920) / 2 = 210.
Vector2 Canvas::OffsetFor(int width, int height) const {
    if (ScaleMode != CanvasScaleMode::Letterbox) return {0, 0};
    const float scale = ScaleFor(width, height);
    return {std::round((static_cast<float>(width) - ReferenceResolution.X * scale) / 2),
            std::round((static_cast<float>(height) - ReferenceResolution.Y * scale) / 2)};
}

// With Expand and the default reference, 1440 × 1920 pixels give a scale of min(1.33, 1) = 1, so
// the canvas widens to 1440 units.
Vector2 Canvas::SizeFor(int width, int height) const {
    if (ScaleMode == CanvasScaleMode::Letterbox || width <= 0 || height <= 0) return ReferenceResolution;
    const float scale = ScaleFor(width, height);
    return {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
}

Vector2 Canvas::Size() const {
    int width = 0, height = 0;
    OutputSize(width, height);
    return SizeFor(width, height);
}

// Insets are in pixels, the result in units: at 540 × 1170 with scale 0.5, a top inset of 50
// starts the area at 100 and leaves (1170 - 50) / 0.5 = 2240 units.
Rect Canvas::SafeAreaFor(int width, int height) const {
    const Vector2 size = SizeFor(width, height);
    const Rect canvas{0, 0, size.X, size.Y};
    const Display* display = Display::Current();
    if (!display) return canvas;
    const Insets insets = display->SafeAreaInsets();
    const float scale = ScaleFor(width, height);
    const Vector2 offset = OffsetFor(width, height);
    const Rect safe{(insets.Left - offset.X) / scale, (insets.Top - offset.Y) / scale,
                    (static_cast<float>(width) - insets.Left - insets.Right) / scale,
                    (static_cast<float>(height) - insets.Top - insets.Bottom) / scale};
    // Letterbox bars can be larger than the insets. With an offset of 210 and a top inset of 100
    // the area would start at -110; the intersection brings it back to 0.
    return canvas.Intersect(safe);
}

Rect Canvas::SafeArea() const {
    int width = 0, height = 0;
    OutputSize(width, height);
    return SafeAreaFor(width, height);
}

// Layout is a side effect of collecting. The entries this leaves behind are rebuilt by the next
// Render or Raycast.
void Canvas::ForceLayout() {
    int width = 0, height = 0;
    OutputSize(width, height);
    Collect(width, height);
}

// Without a display the last drawn size is used, and before any drawing the reference itself.
void Canvas::OutputSize(int& width, int& height) const {
    if (const Display* display = Display::Current()) {
        width = display->PixelWidth();
        height = display->PixelHeight();
    } else {
        width = _lastWidth > 0 ? _lastWidth : static_cast<int>(ReferenceResolution.X);
        height = _lastHeight > 0 ? _lastHeight : static_cast<int>(ReferenceResolution.Y);
    }
}

// The inverse of CanvasToScreen: with offset 210 and scale 1, pixel row 310 is canvas row 100.
Vector2 Canvas::ScreenToCanvas(Vector2 pixels) const {
    int width = 0, height = 0;
    OutputSize(width, height);
    const float scale = ScaleFor(width, height);
    const Vector2 offset = OffsetFor(width, height);
    return {(pixels.X - offset.X) / scale, (pixels.Y - offset.Y) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 units) const {
    int width = 0, height = 0;
    OutputSize(width, height);
    const float scale = ScaleFor(width, height);
    const Vector2 offset = OffsetFor(width, height);
    return {offset.X + units.X * scale, offset.Y + units.Y * scale};
}

namespace {
// Rewrites rect to stretch over area (canvas units) inside parent.
void FitTo(RectTransform& rect, const Placement& parent, const Rect& area) {
    // The gaps between the two areas are in canvas units, but the rect's own values are scaled by
    // the parent, so they are divided by its scale: a gap of 100 under a scale of 2 becomes 50. A
    // zero scale counts as 1 to avoid dividing by it.
    const float scaleX = parent.Scale.X != 0 ? parent.Scale.X : 1,
                scaleY = parent.Scale.Y != 0 ? parent.Scale.Y : 1;
    rect.Scale = {1, 1};
    rect.Stretch((area.X - parent.Area.X) / scaleX, (area.Y - parent.Area.Y) / scaleY,
                 (parent.Area.Right() - area.Right()) / scaleX,
                 (parent.Area.Bottom() - area.Bottom()) / scaleY);
}
}  // namespace

// Adds the object's graphics before its children's, so within a layer children draw over their
// parent and are hit first. Alpha, clip and the flags are passed down by value or as a pointer, so
// changes made here reach this subtree but not its siblings.
void Canvas::CollectObject(Object& object, const Placement& parent, float alpha, const Rect* clip,
                           bool raycastable, bool interactable, const Rect& safeArea, RenderCache* cachedBy) {
    if (!object.ActiveSelf() || object.IsBeingDestroyed()) return;
    Placement place = parent;
    Rect ownClip;
    // One pass over the components for what shapes this subtree.
    RectTransform* rect = nullptr;
    RenderCache* cache = nullptr;
    bool fitsSafeArea = false, hasSelectable = false;
    // Gathers everything before any of it is used, so a CanvasGroup affects a Selectable on the
    // same object whichever was added first.
    for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* found = dynamic_cast<RectTransform*>(&component)) {
            rect = found;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(&component)) {
            if (!group->Enabled()) continue;
            alpha *= group->Alpha();
            raycastable = raycastable && group->BlocksRaycasts();
            interactable = interactable && group->Interactable();
        } else if (dynamic_cast<SafeAreaFitter*>(&component)) {
            fitsSafeArea = fitsSafeArea || component.Enabled();
        } else if (dynamic_cast<Selectable*>(&component)) {
            hasSelectable = true;
        } else if (auto* found = dynamic_cast<RenderCache*>(&component); found && found->Enabled()) {
            // Only the outermost cache gets a picture. One inside it is marked nested, and its
            // subtree is drawn into the outer picture.
            found->_nested = cachedBy != nullptr;
            if (!cachedBy) cache = found;
        }
    }
    if (fitsSafeArea) {
        // This can add a component, so it stays outside the loops, which fix their count at the
        // start.
        if (!rect) rect = &RectTransform::Of(object);
        FitTo(*rect, parent, safeArea);
    }
    if (rect) place = rect->Place(parent);
    if (hasSelectable)
        for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i)
            if (auto* selectable = dynamic_cast<Selectable*>(&object.ComponentAt(i)))
                selectable->SetGroupsAllowInteraction(interactable);
    // A fully faded object ends the walk here: nothing in its subtree is laid out, drawn or hit.
    // Its own selectables have already been told about their groups.
    if (alpha <= 0) return;
    for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        Component& component = object.ComponentAt(i);
        if (!component.Enabled()) continue;
        if (auto* layout = dynamic_cast<LayoutGroup*>(&component)) {
            // Must come before the recursion, so that the children are placed from the finished
            // layout.
            layout->ApplyLayout();
        } else if (dynamic_cast<RectMask*>(&component)) {
            // Nested masks intersect. The mask also clips graphics on its own object, as they are
            // added below. Children read ownClip through a pointer, which holds because this call
            // outlasts theirs.
            ownClip = clip ? clip->Intersect(place.Area) : place.Area;
            clip = &ownClip;
        }
    }
    for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i)); graphic && graphic->Enabled())
            _entries.push_back(
                {graphic, place, alpha, clip ? *clip : Rect{}, clip != nullptr, raycastable, cachedBy});
    }
    if (cache) {
        // The subtree is collected only for a new picture, drawn whole into it: no fading, no clipping.
        const float left = std::round(_collectOffset.X + place.Area.X * _collectScale),
                    top = std::round(_collectOffset.Y + place.Area.Y * _collectScale);
        // The size comes from the rounded edges: 10.4 and 20.6 become 10 and 21, so 11 pixels,
        // where rounding the distance of 10.2 would give 10.
        const int width = static_cast<int>(std::round(_collectOffset.X + place.Area.Right() * _collectScale) -
                                           left),
                  height = static_cast<int>(
                      std::round(_collectOffset.Y + place.Area.Bottom() * _collectScale) - top);
        // When the present picture will do, the children are skipped altogether; the graphics on
        // the cache's own object were already added above.
        if (width <= 0 || height <= 0 || !cache->NeedsRender(width, height)) return;
        _cacheRenders.push_back({cache, static_cast<int>(left), static_cast<int>(top), width, height});
        alpha = 1;
        clip = nullptr;
        // Elements inside a picture take no hits, since they are collected only in some frames.
        raycastable = false;
        cachedBy = cache;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectObject(object.Child(i), place, alpha, clip, raycastable, interactable, safeArea, cachedBy);
}

void Canvas::Collect(int width, int height) {
    _entries.clear();
    _cacheRenders.clear();
    _collectScale = ScaleFor(width, height);
    _collectOffset = OffsetFor(width, height);
    const Vector2 size = SizeFor(width, height);
    const Placement root{{0, 0, size.X, size.Y}, {1, 1}};
    const Rect safeArea = SafeAreaFor(width, height);
    Object& self = GetObject();
    // Starts at the children: graphics on the canvas's own object are not collected.
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
        CollectObject(self.Child(i), root, 1, nullptr, true, true, safeArea, nullptr);
    const bool layered =
        std::any_of(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Target->Layer() != 0; });
    // Stable, so tree order still decides within a layer.
    if (layered)
        std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            return a.Target->Layer() < b.Target->Layer();
        });
}

// The clipping flag records whether a clip rectangle is set on the renderer. It is carried from
// entry to entry, so the rectangle is cleared only when an unclipped entry follows a clipped one.
void Canvas::DrawEntry(const Entry& entry, DrawContext& context, bool& clipping) const {
    SDL_Renderer* renderer = context.Renderer;
    if (entry.Clipped) {
        const Rect clip = context.ToPixels(entry.Clip);
        const SDL_Rect pixels{static_cast<int>(std::floor(clip.X)), static_cast<int>(std::floor(clip.Y)),
                              static_cast<int>(std::ceil(clip.Width)),
                              static_cast<int>(std::ceil(clip.Height))};
        // Leaves before touching the renderer, so the flag still matches the rectangle in force.
        if (pixels.w <= 0 || pixels.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &pixels);
        clipping = true;
    } else if (clipping) {
        SDL_RenderSetClipRect(renderer, nullptr);
        clipping = false;
    }
    context.Area = entry.Place.Area;
    context.Scale = entry.Place.Scale;
    context.Alpha = entry.Alpha;
    entry.Target->Draw(context);
}

void Canvas::RenderCaches(SDL_Renderer* renderer, const DrawContext& frame) {
    if (_cacheRenders.empty()) return;
    // Rendering a picture changes the render target, so the caller's target is kept here and put
    // back once all pictures are done.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    for (const CacheRender& render : _cacheRenders) {
        if (!render.Cache->BeginRender(renderer, render.Width, render.Height)) continue;
        // The picture's top left is the cache's top left pixel.
        DrawContext context = frame;
        // For a picture whose left edge is at pixel 100, a graphic at pixel 130 lands at 30.
        context.Offset = {frame.Offset.X - static_cast<float>(render.Left),
                          frame.Offset.Y - static_cast<float>(render.Top)};
        bool clipping = false;
        for (const Entry& entry : _entries)
            if (entry.CachedBy == render.Cache) DrawEntry(entry, context, clipping);
    }
    SDL_SetRenderTarget(renderer, target);
    // Render starts its own pass with clipping false, so no clip rectangle may be left over.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Canvas::Render(SDL_Renderer* renderer, int width, int height) {
    // Kept for hit tests without a display and for the drag threshold.
    _lastWidth = width;
    _lastHeight = height;
    Collect(width, height);
    DrawContext context;
    context.Renderer = renderer;
    context.PixelsPerUnit = ScaleFor(width, height);
    context.Offset = OffsetFor(width, height);
    RenderCaches(renderer, context);
    bool clipping = false;
    for (const Entry& entry : _entries)
        if (!entry.CachedBy) DrawEntry(entry, context, clipping);
    // Leaves no mask behind for whatever draws next, such as the canvas in front.
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
}

// Collects afresh, so the answer follows the tree as it is now, at the cost of a full walk for
// each call.
Graphic* Canvas::Raycast(Vector2 point) {
    int width = 0, height = 0;
    OutputSize(width, height);
    Collect(width, height);
    return RaycastCollected(point);
}

Graphic* Canvas::RaycastCollected(Vector2 point) const {
    // Goes backwards because the last entry drawn is in front. Cached entries are passed over, as
    // is a graphic whose color fades to alpha 0, unless it asks to be hit when transparent.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (!it->Raycastable || it->CachedBy || !it->Target->RaycastTarget()) continue;
        if (!it->Target->HitWhenTransparent() && it->Target->EffectiveColor(it->Alpha).A == 0) continue;
        if (!it->Place.Area.Contains(point) || (it->Clipped && !it->Clip.Contains(point))) continue;
        return it->Target;
    }
    return nullptr;
}

// Climbs from the graphic hit towards the canvas, so a press on a label inside a button reaches
// the button. Disabled handlers are passed over and the canvas's own object is not searched. No
// hit gives null.
PointerHandler* Canvas::HandlerFor(Graphic* hit, bool drags) const {
    for (Object* object = hit ? &hit->GetObject() : nullptr; object && object != &GetObject();
         object = object->Parent()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            auto* handler = dynamic_cast<PointerHandler*>(&component);
            if (handler && component.IsActiveAndEnabled() &&
                (drags ? handler->WantsDrags() : handler->WantsClicks()))
                return handler;
        }
    }
    return nullptr;
}

void Canvas::DispatchPointer(PointerPhase phase, Vector2 point) {
    // Either target may have been destroyed since the last event, so both are checked before any
    // call through them.
    if (!Canvas::IsAlive(_pressed)) _pressed = nullptr;
    if (!Canvas::IsAlive(_dragTarget)) _dragTarget = nullptr;
    PointerEvent event{point, _pressPosition, point - _lastPosition};
    switch (phase) {
        case PointerPhase::Down: {
            Graphic* hit = Raycast(point);
            _pointerDown = true;
            _dragging = false;
            _pressPosition = _lastPosition = point;
            // The event built above still holds the previous press's positions; a new press starts
            // with no movement.
            event = {point, point, {0, 0}};
            // The two lookups can differ: a button in a scrolling list may take the press while
            // the list takes the drag.
            _pressed = HandlerFor(hit, false);
            _dragTarget = HandlerFor(hit, true);
            if (_pressed) _pressed->OnPointerDown(event);
            break;
        }
        case PointerPhase::Move: {
            if (!_pointerDown) break;
            // The event already holds the step from the old position, so this does not disturb its
            // Delta.
            _lastPosition = point;
            if (!_dragging && _dragTarget) {
                const Vector2 moved = point - _pressPosition;
                // The distance is set in pixels but measured in units: at scale 0.5, 10 pixels are
                // 20 units. The floor of 0.01 keeps the division finite.
                const float threshold =
                    DragThresholdPixels / std::max(0.01f, ScaleFor(_lastWidth > 0 ? _lastWidth : 1,
                                                                   _lastHeight > 0 ? _lastHeight : 1));
                if (std::hypot(moved.X, moved.Y) >= threshold) {
                    _dragging = true;
                    // A drag takes the press over: the element pressed gets no click.
                    if (_pressed && _pressed != _dragTarget) _pressed->OnPointerUp(event);
                    // A handler that is both pressed and dragged stays pressed and gets its
                    // OnPointerUp at release, though no click.
                    if (_pressed != _dragTarget) _pressed = nullptr;
                    _dragTarget->OnBeginDrag(event);
                }
            }
            if (_dragging && _dragTarget) _dragTarget->OnDrag(event);
            break;
        }
        case PointerPhase::Up: {
            if (!_pointerDown) break;
            _pointerDown = false;
            if (_dragging) {
                if (_dragTarget) {
                    // A release away from the last move still delivers that final step before the
                    // drag ends.
                    if (event.Delta.X != 0 || event.Delta.Y != 0) _dragTarget->OnDrag(event);
                    _dragTarget->OnEndDrag(event);
                }
                if (_pressed) _pressed->OnPointerUp(event);
            } else if (_pressed) {
                PointerHandler* pressed = _pressed;
                pressed->OnPointerUp(event);
                // OnPointerUp may have destroyed the handler, hence the second check. The new
                // raycast makes sure the release is over the same handler; sliding off it cancels
                // the click.
                if (Canvas::IsAlive(pressed) && HandlerFor(Raycast(point), false) == pressed)
                    pressed->OnPointerClick(event);
            }
            _pressed = _dragTarget = nullptr;
            _dragging = false;
            break;
        }
    }
}

void Canvas::Update() {
    InputState& input = InputState::Of(*this);
    InputState::PressRouting& routing = input.Routing();
    if (routing.RoutedFrame == input.FrameSerial()) return;
    // Marked before any event is sent, so the other canvases' updates in this frame return at
    // once.
    routing.RoutedFrame = input.FrameSerial();
    const auto& all = Canvases();
    // Compares addresses in the current list, so a canvas that a handler has just disabled gets no
    // more of the press.
    auto live = [&all](Canvas* canvas) { return std::find(all.begin(), all.end(), canvas) != all.end(); };
    // The front-most canvas with something under the point, else the front-most one.
    auto canvasAt = [&all](Vector2 pixels) -> Canvas* {
        // Each canvas has its own scale and offset, so the pixel position is converted for each
        // one in turn.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->Raycast((*it)->ScreenToCanvas(pixels))) return *it;
        return all.empty() ? nullptr : all.back();
    };
    for (const PointerInput& pointer : input.PointerEvents()) {
        if (pointer.Phase == PointerPhase::Down) routing.PressCanvas = canvasAt(pointer.Position);
        if (Canvas* pressCanvas = routing.PressCanvas; pressCanvas && live(pressCanvas))
            pressCanvas->DispatchPointer(pointer.Phase, pressCanvas->ScreenToCanvas(pointer.Position));
        // Cleared after the release is sent, so later moves go nowhere until the next press.
        if (pointer.Phase == PointerPhase::Up) routing.PressCanvas = nullptr;
    }
    for (const auto& scroll : input.ScrollEvents()) {
        Canvas* canvas = canvasAt(scroll.Position);
        if (!canvas) continue;
        // A scroll goes to the nearest handler that wants drags, apart from any press in progress.
        // The vertical amount changes sign: (0, 1) arrives as (0, -60).
        if (PointerHandler* target =
                canvas->HandlerFor(canvas->Raycast(canvas->ScreenToCanvas(scroll.Position)), true))
            target->OnScroll({scroll.Amount.X * 60, -scroll.Amount.Y * 60});
    }
}

}  // namespace Engine
