/*
 * Draws a picture, a bare texture or a plain rectangle, choosing the cheapest way that fits. Draw
 * settles the colour and the source: a texture set directly wins over the sprite, and a sprite is
 * fetched from the display's cache in colour, in grey or both. DrawLayer then runs once for each
 * picture; it fits and rounds the rectangle, applies the fill, and goes through the special cases
 * before the general stretched copy. The drawn sizes kept between calls tell it whether the
 * picture has stopped changing size.
 */
#include "engine/sdl/image.h"

#include <SDL.h>

#include <array>
#include <cmath>

#include "engine/sdl/display.h"
#include "engine/sdl/render_geometry.h"

namespace Engine {
namespace {

// Fills smaller than this many pixels are not worth a tile.
constexpr float MinimumTiledFill = 1024;

SDL_Color ToSdl(Color c) {
    return {c.R, c.G, c.B, c.A};
}

// The point where the ray from the centre at angle (0 = up, clockwise) leaves the unit square [0, 1]².
SDL_FPoint SquareEdge(float angle) {
    const float dx = std::sin(angle), dy = -std::cos(angle);
    // Scales the direction until its longer component is 0.5, half the square's side. Angle 0
    // gives (0.5, 0), the middle of the top edge; an eighth of a turn gives the corner (1, 0).
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

// Draws a picture unstretched at (x, y): its opaque middle copied, the four bands around it blended.
void DrawWithOpaqueMiddle(SDL_Renderer* renderer, const Texture& texture, const Texture& opaque, int x,
                          int y) {
    // Colour and alpha modulation stay on a texture after a draw, so values left by an earlier
    // tinted copy are reset here.
    SDL_SetTextureColorMod(texture.Handle(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.Handle(), 255);
    const int w = texture.Width(), h = texture.Height();
    const int left = texture.OpaqueX(), top = texture.OpaqueY();
    const int right = left + opaque.Width(), bottom = top + opaque.Height();
    const SDL_Rect middle{x + left, y + top, opaque.Width(), opaque.Height()};
    SDL_RenderCopy(renderer, opaque.Handle(), nullptr, &middle);
    // The top and bottom bands take the full width and the side bands just the middle's height, so
    // the blended corners are drawn once and not twice.
    const SDL_Rect bands[] = {{0, 0, w, top},
                              {0, bottom, w, h - bottom},
                              {0, top, left, bottom - top},
                              {right, top, w - right, bottom - top}};
    for (const SDL_Rect& band : bands) {
        if (band.w <= 0 || band.h <= 0) continue;
        const SDL_Rect at{x + band.x, y + band.y, band.w, band.h};
        SDL_RenderCopy(renderer, texture.Handle(), &band, &at);
    }
}

}  // namespace

void Image::DrawLayer(const DrawContext& context, const Texture* texture, Color color,
                      const Rasterised* rasterised) {
    SDL_Renderer* renderer = context.Renderer;
    Rect area = context.ToPixels(context.Area);
    if (_preserveAspect && texture && texture->Height() > 0 && area.Height > 0) {
        // Fits the picture inside the area and centres it. A 200 x 100 picture in a 100 x 100 area
        // has aspect 2, so it becomes 100 x 50 and moves down by 25.
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const float width = std::min(area.Width, area.Height * aspect), height = width / aspect;
        area = {area.X + (area.Width - width) / 2, area.Y + (area.Height - height) / 2, width, height};
    }
    // Whole-pixel edges: the renderer cuts a fractional rectangle's position and size separately, so two
    // pieces that share an edge (a rounded box's halves) would leave a row between them, or cover one twice.
    const float left = std::round(area.X), top = std::round(area.Y);
    // The far edges are rounded, not the size: x = 10.4 with width 5.3 runs from 10 to 16, and a
    // neighbour starting at 15.7 also begins at 16.
    area = {left, top, std::round(area.X + area.Width) - left, std::round(area.Y + area.Height) - top};
    if (area.Width <= 0 || area.Height <= 0) return;
    const float amount = _fill == FillMethod::None ? 1 : _fillAmount;
    if (amount <= 0) return;
    // A full radial fill skips the fan and is drawn as an ordinary rectangle below.
    if (_fill == FillMethod::Radial360 && amount < 1) {
        constexpr int Steps = 48;
        // Room for the centre and at most Steps + 1 edge points; the index array below likewise
        // holds at most Steps triangles.
        std::array<SDL_Vertex, Steps + 3> vertices{};
        const auto vertex = [&](SDL_FPoint uv) {
            // Position and texture coordinate come from the same point, so the picture stays in
            // place while the fan uncovers it.
            return SDL_Vertex{{area.X + uv.x * area.Width, area.Y + uv.y * area.Height}, ToSdl(color), uv};
        };
        int count = 0;
        vertices[count++] = vertex({0.5f, 0.5f});
        const float end = amount * 2 * static_cast<float>(M_PI);
        // The step count follows the amount, which keeps each step near 7.5 degrees. At 0.25 the
        // fan ends pointing right after 12 steps, with 13 edge points and 12 triangles.
        const int steps = std::max(1, static_cast<int>(std::ceil(amount * Steps)));
        for (int i = 0; i <= steps; ++i)
            vertices[count++] = vertex(SquareEdge(end * static_cast<float>(i) / static_cast<float>(steps)));
        std::array<int, Steps * 3 + 3> indices{};
        int indexCount = 0;
        for (int i = 1; i + 1 < count; ++i) {
            indices[indexCount++] = 0;
            indices[indexCount++] = i;
            indices[indexCount++] = i + 1;
        }
        RenderGeometry(renderer, texture, vertices.data(), count, indices.data(), indexCount);
        return;
    }
    SDL_FRect destination{area.X, area.Y, area.Width, area.Height};
    SDL_Rect source{0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    if (_fill == FillMethod::Horizontal) {
        // The destination and the source are cut by the same share, so the picture is uncovered
        // and not squeezed. With a 100-pixel area, a 200-pixel texture and amount 0.25, 25 pixels
        // show 50 texels; reversed, they start at 75 and at 150.
        destination.w *= amount;
        if (_fillReversed) destination.x += area.Width - destination.w;
        const int width = static_cast<int>(std::lround(static_cast<float>(source.w) * amount));
        if (_fillReversed) source.x = source.w - width;
        source.w = width;
    } else if (_fill == FillMethod::Vertical) {
        destination.h *= amount;
        // With y pointing down, filling upwards means moving the start of both rectangles down by
        // the part left out.
        if (!_fillReversed) destination.y += area.Height - destination.h;  // fills from the bottom up
        const int height = static_cast<int>(std::lround(static_cast<float>(source.h) * amount));
        if (!_fillReversed) source.y = source.h - height;
        source.h = height;
    }
    if (!texture && color.A < 255 && destination.w * destination.h >= MinimumTiledFill) {
        // Translucent: blended from solid tiles where the renderer makes them (the software one).
        if (Display* display = Display::Current()) {
            // Without a tile, control falls through to the plain blended fill below.
            if (const Texture* tile = display->Sprites().Solid(color)) {
                SDL_SetTextureAlphaMod(tile->Handle(), color.A);
                const int tileWidth = tile->Width(), tileHeight = tile->Height();
                const int right = static_cast<int>(destination.x + destination.w),
                          bottom = static_cast<int>(destination.y + destination.h);
                for (int y = static_cast<int>(destination.y); y < bottom; y += tileHeight)
                    for (int x = static_cast<int>(destination.x); x < right; x += tileWidth) {
                        // The last column and row are cropped to what remains, so tiles do not
                        // spill over the right and bottom edges.
                        const SDL_Rect piece{0, 0, std::min(tileWidth, right - x),
                                             std::min(tileHeight, bottom - y)};
                        const SDL_Rect at{x, y, piece.w, piece.h};
                        SDL_RenderCopy(renderer, tile->Handle(), &piece, &at);
                    }
                return;
            }
        }
    }
    if (!texture) {
        SDL_SetRenderDrawColor(renderer, color.R, color.G, color.B, color.A);
        // An opaque fill needs no blending (the software renderer blends pixel by pixel otherwise).
        if (color.A == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &destination);
        if (color.A == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    if (rasterised && rasterised->Cache->MakesDrawnCopies() && source.w == texture->Width() &&
        source.h == texture->Height()) {
        // The whole picture: on the software renderer, a copy already stretched and tinted blends fast.
        const int drawnWidth = static_cast<int>(destination.w), drawnHeight = static_cast<int>(destination.h);
        const bool tinted = color.R != 255 || color.G != 255 || color.B != 255;
        // Recorded for Draw, which moves these into the previous sizes at its next run.
        _drawnWidth = drawnWidth;
        _drawnHeight = drawnHeight;
        const bool holds = drawnWidth == _previousDrawnWidth && drawnHeight == _previousDrawnHeight;
        // At its own size and untinted, the texture already is what a copy would hold.
        if (drawnWidth != texture->Width() || drawnHeight != texture->Height() || tinted) {
            if (const Texture* drawn = rasterised->Cache->Drawn(
                    _sprite->Path, rasterised->Width, rasterised->Height, Material().CharacterColor,
                    rasterised->Gray, drawnWidth, drawnHeight, color, holds)) {
                texture = drawn;
                // The copy already holds the tint, so the colour turns white to avoid applying it
                // twice; the alpha is still to be applied. The source follows the copy's own size.
                color = {255, 255, 255, color.A};
                source = {0, 0, texture->Width(), texture->Height()};
            } else if (rasterised->Cache->DrawStretched(
                           _sprite->Path, rasterised->Width, rasterised->Height, Material().CharacterColor,
                           rasterised->Gray, destination.x, destination.y, drawnWidth, drawnHeight, color)) {
                return;
            }
        }
    }
    const Texture* opaque = texture->Opaque();
    // White includes alpha 255. A faded or tinted picture cannot use this path, because the helper
    // resets the modulation to full, and a stretched one cannot because the pieces are placed
    // pixel for pixel.
    if (opaque && color == Color::White() && source.w == texture->Width() && source.h == texture->Height() &&
        static_cast<int>(destination.w) == source.w && static_cast<int>(destination.h) == source.h) {
        DrawWithOpaqueMiddle(renderer, *texture, *opaque, static_cast<int>(destination.x),
                             static_cast<int>(destination.y));
        return;
    }
    // Set before each copy, as the texture keeps the modulation of its last draw.
    SDL_SetTextureColorMod(texture->Handle(), color.R, color.G, color.B);
    SDL_SetTextureAlphaMod(texture->Handle(), color.A);
    SDL_RenderCopyF(renderer, texture->Handle(), &source, &destination);
}

void Image::Draw(const DrawContext& context) {
    const Color color = EffectiveColor(context.Alpha);
    if (color.A == 0) return;
    const Texture* texture = _texture;
    const Texture* gray = nullptr;
    const float grayscale = Material().GrayscaleFraction;
    if (!texture && _sprite) {
        Display* display = Display::Current();
        if (!display) return;
        // Moved here and not in DrawLayer: when colour and grey are both drawn, the second layer
        // would otherwise compare itself with the first of the same frame and look settled while
        // the size is still changing.
        _previousDrawnWidth = _drawnWidth;
        _previousDrawnHeight = _drawnHeight;
        // Rasterised at the laid-out size (or the sprite's own raster size); an animated scale stretches
        // that picture instead of rasterising a new one every frame.
        const Vector2 raster = _sprite->RasterSize;
        const bool ownSize = raster.X > 0 && raster.Y > 0;
        const Rect pixels = context.ToPixels(ownSize ? Rect{0, 0, raster.X, raster.Y} : context.Area);
        // Dividing by the scale gives the size at rest: 220 pixels at scale 1.1 are rasterised at
        // 200. A zero or negative scale counts as 1, which avoids dividing by zero.
        const float scaleX = !ownSize && context.Scale.X > 0 ? context.Scale.X : 1,
                    scaleY = !ownSize && context.Scale.Y > 0 ? context.Scale.Y : 1;
        const int width = static_cast<int>(std::lround(pixels.Width / scaleX));
        const int height = static_cast<int>(std::lround(pixels.Height / scaleY));
        // At 0 just the colour picture is fetched, at 1 just the grey one, and in between both.
        if (grayscale < 1)
            texture = display->Sprites().Get(_sprite->Path, width, height, Material().CharacterColor);
        if (grayscale > 0)
            gray = display->Sprites().Get(_sprite->Path, width, height, Material().CharacterColor, true);
        // Without this return, DrawLayer would take the null texture for a plain rectangle and
        // paint a solid box.
        if (!texture && !gray) return;
        // Grey is laid over the colour picture with the fraction as its opacity.
        const Rasterised colour{&display->Sprites(), width, height, false};
        const Rasterised grey{&display->Sprites(), width, height, true};
        if (texture) DrawLayer(context, texture, color, &colour);
        // Over a colour picture, alpha 200 at fraction 0.3 becomes 60. With no colour picture
        // beneath, the grey one is drawn at the full alpha.
        if (gray) DrawLayer(context, gray, texture ? color.WithAlpha(grayscale) : color, &grey);
        return;
    }
    // Reached with a texture set directly or with no picture at all. The grey fraction has no
    // effect here, and no cache is passed, so no stretched copies are asked for.
    DrawLayer(context, texture, color);
}

}  // namespace Engine
