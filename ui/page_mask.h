#pragma once
// PageMask: folds the captured picture of the old screen away like a page. Every frame while enabled it
// reads the fold marker (a point on the fold and the fold's direction, both moved by the page animation),
// cuts the page along the line through the marker and the point one marker-height along the marker's up
// direction, draws the part on the spine's side (the left edge) textured with the picture, and draws the
// part beyond the line mirrored over it as the blank back of the page, shaded darker towards the fold.
// Texture coordinates follow the canvas's mapping to the display, so a letterboxed picture is not
// stretched. A page folded entirely past the spine is not drawn at all.
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Triangles;
class Texture;
}  // namespace Engine

namespace Maivor::UI {

// The fold marker's direction: degrees clockwise from straight up (the marker's own up).
class FoldMarker : public Engine::Component {
  public:
    float AngleDegrees = 0;
};

class PageMask : public Engine::Component {
  public:
    // front: the textured page (on this object); back: the folded-over part; marker: moved by the
    // animation, a child of the page's parent.
    PageMask(Engine::Triangles& front, Engine::Triangles& back, Engine::Object& marker,
             Engine::Color backColor);

    // The line through the two points in the page's own units (top-left origin), after the last update.
    Engine::Vector2 FirstSplitPoint() const { return _first; }
    Engine::Vector2 SecondSplitPoint() const { return _second; }

    // Rebuilds both meshes for the marker's current position (LateUpdate does this every frame).
    void Refresh();

  protected:
    void LateUpdate() override { Refresh(); }
    void OnDisable() override;

  private:
    Engine::Triangles& _front;
    Engine::Triangles& _back;
    Engine::Object& _maskBorderPoint;
    Engine::Color _backColor;
    Engine::Vector2 _first;
    Engine::Vector2 _second;
};

}  // namespace Maivor::UI
