#pragma once
// Small value types of the UI toolkit. Canvas coordinates are reference units with the origin at the top
// left and y pointing down; anchors and pivots use the same orientation ((0, 0) = top left).
#include <algorithm>
#include <cstdint>

namespace Engine {

struct Vector2 {
    float X = 0;
    float Y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    float Right() const { return X + Width; }
    float Bottom() const { return Y + Height; }
    Vector2 Center() const { return {X + Width / 2, Y + Height / 2}; }
    bool Contains(Vector2 p) const { return p.X >= X && p.X < Right() && p.Y >= Y && p.Y < Bottom(); }
    Rect Intersect(const Rect& o) const {
        const float left = std::max(X, o.X), top = std::max(Y, o.Y);
        const float right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    bool operator==(const Rect&) const = default;
};

// Distances in from the four edges of a rectangle.
struct Insets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    bool operator==(const Insets&) const = default;
};

// 8-bit RGBA colour; alpha 255 is opaque.
struct Color {
    std::uint8_t R = 255;
    std::uint8_t G = 255;
    std::uint8_t B = 255;
    std::uint8_t A = 255;

    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB, opaque.
    static constexpr Color Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    // This colour with its alpha multiplied by alpha.
    Color WithAlpha(float alpha) const {
        return {R, G, B, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * A + 0.5f)};
    }
    friend Color operator*(Color a, Color b) {
        return {Mul(a.R, b.R), Mul(a.G, b.G), Mul(a.B, b.B), Mul(a.A, b.A)};
    }
    bool operator==(const Color&) const = default;

  private:
    static constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a * b + 127) / 255);
    }
};

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t)};
}
// Per channel; t outside [0, 1] (an overshooting ease) extrapolates and clamps each channel.
inline Color Lerp(Color a, Color b, float t) {
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::clamp(Lerp(from, to, t) + 0.5f, 0.0f, 255.0f));
    };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), channel(a.A, b.A)};
}

}  // namespace Engine
