#include "ui/page_mask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/runtime/object.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/display.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/triangles.h"

namespace Maivor::UI {
namespace {

using Engine::Vector2;

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180;
// The back of the page is shaded from this share of its colour at the fold to full colour at its edge.
constexpr float FoldShade = 0.72f;

// A convex polygon of at most 8 corners: the page's rectangle cut by one line has at most 5.
struct Polygon {
    std::array<Vector2, 8> Points{};
    int Count = 0;
    void Add(Vector2 p) {
        if (Count < static_cast<int>(Points.size())) Points[Count++] = p;
    }
};

float Side(Vector2 origin, Vector2 direction, Vector2 p) {
    return direction.X * (p.Y - origin.Y) - direction.Y * (p.X - origin.X);
}

// The part of polygon on the side of the line where Side() has the sign of `keep`.
Polygon Clip(const Polygon& polygon, Vector2 origin, Vector2 direction, float keep) {
    Polygon out;
    for (int i = 0; i < polygon.Count; ++i) {
        const Vector2 a = polygon.Points[i], b = polygon.Points[(i + 1) % polygon.Count];
        const float sa = Side(origin, direction, a) * keep, sb = Side(origin, direction, b) * keep;
        if (sa >= 0) out.Add(a);
        if ((sa >= 0) != (sb >= 0)) {
            const float t = sa / (sa - sb);
            out.Add({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
        }
    }
    return out;
}

Vector2 Reflect(Vector2 p, Vector2 origin, Vector2 unit) {
    const float along = (p.X - origin.X) * unit.X + (p.Y - origin.Y) * unit.Y;
    const Vector2 foot{origin.X + unit.X * along, origin.Y + unit.Y * along};
    return {2 * foot.X - p.X, 2 * foot.Y - p.Y};
}

Engine::Canvas* CanvasAbove(const Engine::Object& object) {
    for (const Engine::Object* at = &object; at; at = at->Parent())
        if (auto* canvas = at->GetComponent<Engine::Canvas>()) return canvas;
    return nullptr;
}

}  // namespace

PageMask::PageMask(Engine::Triangles& front, Engine::Triangles& back, Engine::Object& marker,
                   Engine::Color backColor)
    : _front(front), _back(back), _maskBorderPoint(marker), _backColor(backColor) {}

void PageMask::OnDisable() {
    _front.Clear();
    _back.Clear();
}

void PageMask::Refresh() {
    _front.Clear();
    _back.Clear();
    const Engine::Rect page = Engine::RectTransform::Of(GetObject()).WorldRect();
    if (page.Width <= 0 || page.Height <= 0) return;

    // The marker in the page's own units, and its up direction turned by its angle.
    auto& markerRect = Engine::RectTransform::Of(_maskBorderPoint);
    const Engine::Placement marker = markerRect.WorldPlacement();
    const Vector2 pivot{marker.Area.X + marker.Area.Width * markerRect.Pivot.X - page.X,
                        marker.Area.Y + marker.Area.Height * markerRect.Pivot.Y - page.Y};
    const auto* fold = _maskBorderPoint.GetComponent<FoldMarker>();
    const float radians = (fold ? fold->AngleDegrees : 0.f) * DegreesToRadians;
    const Vector2 up{std::sin(radians), -std::cos(radians)};
    const float height = marker.Area.Height > 0 ? marker.Area.Height : 1;
    _first = pivot;
    _second = {pivot.X + up.X * height, pivot.Y + up.Y * height};
    const Vector2 direction{_second.X - _first.X, _second.Y - _first.Y};
    const float length = std::hypot(direction.X, direction.Y);
    const Vector2 unit{direction.X / length, direction.Y / length};

    // Texture coordinates: where each point of the page sits in the captured display picture.
    const Engine::Canvas* canvas = CanvasAbove(GetObject());
    const Engine::Display* display = Engine::Display::Current();
    const auto uvOf = [&](Vector2 p) -> Vector2 {
        if (!canvas || !display || display->PixelWidth() <= 0 || display->PixelHeight() <= 0)
            return {p.X / page.Width, p.Y / page.Height};
        const Vector2 pixels = canvas->CanvasToScreen({page.X + p.X, page.Y + p.Y});
        // Kept to the centres of the edge pixels, so sampling never reaches past the picture.
        const auto width = static_cast<float>(display->PixelWidth()),
                   height = static_cast<float>(display->PixelHeight());
        return {std::clamp(pixels.X, 0.5f, width - 0.5f) / width,
                std::clamp(pixels.Y, 0.5f, height - 0.5f) / height};
    };

    Polygon whole;
    for (const Vector2 corner :
         {Vector2{0, 0}, Vector2{page.Width, 0}, Vector2{page.Width, page.Height}, Vector2{0, page.Height}})
        whole.Add(corner);
    // The page turns towards its spine on the left: what lies to the right of the fold is lifted, whether
    // or not the fold has passed the spine already.
    const Vector2 right = unit.Y <= 0 ? Vector2{-unit.Y, unit.X} : Vector2{unit.Y, -unit.X};
    const float spineSide = Side(_first, unit, {_first.X + right.X, _first.Y + right.Y}) >= 0 ? -1.f : 1.f;
    const Polygon flat = Clip(whole, _first, unit, spineSide);
    for (int i = 1; i + 1 < flat.Count; ++i) {
        const Vector2 a = flat.Points[0], b = flat.Points[i], c = flat.Points[i + 1];
        _front.AddTriangle({a, uvOf(a)}, {b, uvOf(b)}, {c, uvOf(c)});
    }

    // How far the lifted part reaches from the fold, for the shading: the farthest page corner on its side.
    float farthest = 0;
    for (int i = 0; i < whole.Count; ++i)
        if (const Vector2 corner = whole.Points[i]; Side(_first, unit, corner) * spineSide < 0)
            farthest = std::max(farthest, std::fabs(Side(_first, unit, corner)));
    if (farthest <= 0) return;
    const auto backVertex = [&](Vector2 p) {
        const float distance = std::fabs(Side(_first, unit, p)) / farthest;
        const float shade = FoldShade + (1 - FoldShade) * std::min(1.f, distance);
        const auto channel = [shade](std::uint8_t v) {
            return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) * shade));
        };
        return Engine::TriangleVertex{
            Reflect(p, _first, unit),
            {0, 0},
            {channel(_backColor.R), channel(_backColor.G), channel(_backColor.B), _backColor.A}};
    };
    const Polygon lifted = Clip(whole, _first, unit, -spineSide);
    for (int i = 1; i + 1 < lifted.Count; ++i)
        _back.AddTriangle(backVertex(lifted.Points[0]), backVertex(lifted.Points[i]),
                          backVertex(lifted.Points[i + 1]));
}

}  // namespace Maivor::UI
