#pragma once
// Canvas: the root of a UI tree. It lays its tree out in canvas units, scales them to the window, draws
// the graphics in layer and tree order, and routes pointer input to the elements (pointer_handler.h).
// Input (the scene's InputState) is processed in the Update of the first canvas to update in a frame, for
// all canvases: a press goes to the front-most canvas (highest SortOrder) that has an element under it,
// and the rest of that press (moves, release) to the same canvas. Put the canvas at the root of its tree.
//
// Scaling. ReferenceResolution (a portrait phone screen, 1080 × 1920 by default) is the size the windows
// are designed at; ScaleMode says how it meets a window of another shape:
//   Expand      (default) the whole reference fits (pixels per unit = the smaller of width and height
//               ratios) and the canvas grows along the longer axis to fill the window: on a 19.5:9 phone
//               (1080 × 2340 pixels, or 540 × 1170) the canvas is 1080 × 2340 units, so stretched anchors
//               reach the real edges and there are no black bars
//   Match       the scale follows the width (MatchWidthOrHeight 0), the height (1) or a blend between them
//               (logarithmic), and the canvas takes the window's shape; what does not fit is cut
//   Letterbox   the canvas stays ReferenceResolution, centred, with bars at the sides or ends
// Size() is the canvas in units for the current output; the root rectangle its children are placed in.
//
// Safe area. SafeArea() is the part of the canvas, in its units, outside the display's safe-area insets
// (notches, rounded corners, system bars; Display::SetSafeAreaInsets). A SafeAreaFitter on a child
// keeps an element on it, so full-screen windows can put their backgrounds on the whole canvas and their
// controls inside the safe area.
//
// Render caches (render_cache.h) hold a picture of their subtree: the canvas collects and lays out the
// subtree only when the picture must be rendered again, and renders it before the frame's drawing.
//
// Layout happens when the canvas draws or hit-tests. ForceLayout() does it now (layout groups, safe-area
// fitters), so code that just changed the tree can read WorldRect()s that match the next drawing.
#include <unordered_set>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"
#include "engine/sdl/graphic.h"
#include "engine/sdl/input.h"
#include "engine/sdl/pointer_handler.h"
#include "engine/sdl/rect_transform.h"

struct SDL_Renderer;

namespace Engine {

enum class CanvasScaleMode { Expand, Match, Letterbox };

class RenderCache;

class Canvas : public Component {
  public:
    Vector2 ReferenceResolution{1080, 1920};
    CanvasScaleMode ScaleMode = CanvasScaleMode::Expand;
    float MatchWidthOrHeight = 0;  // Match mode: 0 = width, 1 = height
    // Canvases with higher orders draw later (in front) and take presses first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Enabled canvases in drawing order.
    static const std::vector<Canvas*>& All();

    // Pixels per canvas unit, the offset of the canvas's top left (letterbox bars; 0 otherwise) and the
    // canvas size in units, for an output of width × height pixels.
    float ScaleFor(int width, int height) const;
    Vector2 OffsetFor(int width, int height) const;
    Vector2 SizeFor(int width, int height) const;
    // The same for the current output (the display, else the last size drawn at).
    Vector2 Size() const;
    // The safe area of the current output in canvas units (the whole canvas without insets).
    Rect SafeArea() const;
    // Applies layout groups and safe-area fitters below the canvas now.
    void ForceLayout();
    // Window pixels → canvas units, for the current display size.
    Vector2 ScreenToCanvas(Vector2 pixels) const;
    Vector2 CanvasToScreen(Vector2 units) const;

    void Render(SDL_Renderer* renderer, int width, int height);
    // The graphic a press at point (canvas units) lands on, or nullptr.
    Graphic* Raycast(Vector2 point);
    // Handles one pointer input in canvas units (the canvas's Update does this for the scene's InputState).
    void DispatchPointer(PointerPhase phase, Vector2 point);

    // Whether a pointer handler is still alive (pressed elements may go away during a press).
    static bool IsAlive(const PointerHandler* handler);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Entry {
        Graphic* Target;
        Placement Place;
        float Alpha;
        Rect Clip;
        bool Clipped;
        bool Raycastable;
        RenderCache* CachedBy;  // the cache whose picture this is drawn into, else null
    };
    // A cache whose picture is rendered in this frame, and its place in pixels.
    struct CacheRender {
        RenderCache* Cache;
        int Left, Top, Width, Height;
    };
    void Collect(int width, int height);
    Graphic* RaycastCollected(Vector2 point) const;
    void CollectObject(Object& object, const Placement& parent, float alpha, const Rect* clip,
                       bool raycastable, bool interactable, const Rect& safeArea, RenderCache* cachedBy);
    void DrawEntry(const Entry& entry, DrawContext& context, bool& clipping) const;
    void RenderCaches(SDL_Renderer* renderer, const DrawContext& frame);
    Rect SafeAreaFor(int width, int height) const;
    void OutputSize(int& width, int& height) const;
    PointerHandler* HandlerFor(Graphic* hit, bool drags) const;

    int _sortOrder = 0;
    std::vector<Entry> _entries;
    std::vector<CacheRender> _cacheRenders;
    float _collectScale = 1;  // pixels per unit and offset of the output being collected for
    Vector2 _collectOffset;
    PointerHandler* _pressed = nullptr;
    PointerHandler* _dragTarget = nullptr;
    bool _dragging = false;
    bool _pointerDown = false;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    int _lastWidth = 0;
    int _lastHeight = 0;
};

// SafeAreaFitter: keeps its element on the canvas's safe area: it rewrites the element's RectTransform
// (added when missing) to stretch over the safe area whenever the canvas lays out.
class SafeAreaFitter : public Component {};

}  // namespace Engine
