#pragma once
// Graphic: a component that draws inside its object's rectangle (Image, Text, Triangles).
//   Tint                 the element's colour; multiplies what it draws
//   RaycastTarget        whether pointer presses can land on it (a non-raycast graphic lets them through);
//                        a fully transparent graphic is not hit unless HitWhenTransparent (TapBlocker)
//   Layer                drawing layer: higher layers are drawn after (over) lower ones on the same canvas;
//                        within a layer, tree order
//   Material parameters  per element: a tint that multiplies Tint, a character colour (pictures paint
//                        their key colour with it), and GrayscaleFraction (0 = colour, 1 = grey)
#include <optional>

#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

struct SDL_Renderer;

namespace Engine {

struct MaterialParameters {
    Color Tint = Color::White();
    std::optional<Color> CharacterColor;
    float GrayscaleFraction = 0;
};

// What a graphic needs to draw itself: its rectangle in canvas units and the mapping to pixels.
struct DrawContext {
    SDL_Renderer* Renderer = nullptr;
    Rect Area;            // canvas units
    Vector2 Scale{1, 1};  // the element's accumulated scale
    float PixelsPerUnit = 1;
    Vector2 Offset;   // pixels of the canvas's top left (letterbox)
    float Alpha = 1;  // canvas groups above it

    Vector2 ToPixels(Vector2 p) const {
        return {Offset.X + p.X * PixelsPerUnit, Offset.Y + p.Y * PixelsPerUnit};
    }
    Rect ToPixels(const Rect& r) const {
        const Vector2 p = ToPixels(Vector2{r.X, r.Y});
        return {p.X, p.Y, r.Width * PixelsPerUnit, r.Height * PixelsPerUnit};
    }
};

class Graphic : public Component {
  public:
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    MaterialParameters& Material() { return _material; }
    const MaterialParameters& Material() const { return _material; }
    float GrayscaleFraction() const { return _material.GrayscaleFraction; }
    void SetGrayscaleFraction(float fraction) { _material.GrayscaleFraction = fraction; }

    // Set by selectables (pressed, disabled looks); multiplies the colour.
    void SetStateTint(Color tint) { _stateTint = tint; }

    // Tint × material tint × state tint, with the canvas groups' alpha applied.
    Color EffectiveColor(float groupAlpha) const;

    // Whether presses land on it also when its colour is fully transparent.
    virtual bool HitWhenTransparent() const { return false; }

    virtual void Draw(const DrawContext& context) = 0;

  private:
    Color _tint = Color::White();
    Color _stateTint = Color::White();
    MaterialParameters _material;
    bool _raycastTarget = true;
    int _layer = 0;
};

}  // namespace Engine
