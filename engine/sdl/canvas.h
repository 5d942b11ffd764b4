#pragma once
// Canvas: the root of a UI tree. It lays its tree out in reference units (a portrait phone screen,
// 1080 × 1920 by default), scales that to fit the window keeping the aspect (letterboxed), draws the
// graphics in layer and tree order, and routes pointer input to the elements (pointer_handler.h).
// Input (the scene's InputState) is processed in the Update of the first canvas to update in a frame, for
// all canvases: a press goes
// to the front-most canvas (highest SortOrder) that has an element under it, and the rest of that press
// (moves, release) to the same canvas. Put the canvas at the root of its tree.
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

class Canvas : public Component {
  public:
    Vector2 ReferenceResolution{1080, 1920};
    // Canvases with higher orders draw later (in front) and take presses first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Enabled canvases in drawing order.
    static const std::vector<Canvas*>& All();

    // Pixels per reference unit and the letterbox offset for an output of width × height pixels.
    float ScaleFor(int width, int height) const;
    Vector2 OffsetFor(int width, int height) const;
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
    };
    void Collect();
    Graphic* RaycastCollected(Vector2 point) const;
    void CollectObject(Object& object, const Placement& parent, float alpha, const Rect* clip,
                       bool raycastable);
    void OutputSize(int& width, int& height) const;
    PointerHandler* HandlerFor(Graphic* hit, bool drags) const;

    int _sortOrder = 0;
    std::vector<Entry> _entries;
    PointerHandler* _pressed = nullptr;
    PointerHandler* _dragTarget = nullptr;
    bool _dragging = false;
    bool _pointerDown = false;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    int _lastWidth = 0;
    int _lastHeight = 0;
};

}  // namespace Engine
