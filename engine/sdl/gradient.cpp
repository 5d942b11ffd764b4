/*
 * Fills rows from top to bottom and merges neighbouring rows of equal colour into one rectangle,
 * so a small colour range over a tall area costs few fills.
 */
#include "engine/sdl/gradient.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

void Gradient::Draw(const DrawContext& context) {
    const Color tint = EffectiveColor(context.Alpha);
    if (tint.A == 0) return;
    const Rect area = context.ToPixels(context.Area);
    // Whole-pixel edges, as an image's.
    const int left = static_cast<int>(std::lround(area.X)),
              right = static_cast<int>(std::lround(area.X + area.Width));
    const int top = static_cast<int>(std::lround(area.Y)),
              bottom = static_cast<int>(std::lround(area.Y + area.Height));
    if (right <= left || bottom <= top) return;
    // Each row in the colour at its middle.
    const auto colorOf = [&](int y) {
        // With an area 100 pixels high starting at 0, row 0 gets t = 0.005 and row 99 gets 0.995.
        // The height is above zero here, because the return above drops areas that round to no
        // rows.
        const float t = (static_cast<float>(y) + 0.5f - area.Y) / area.Height;
        return Lerp(_top, _bottom, std::clamp(t, 0.0f, 1.0f)) * tint;
    };
    SDL_Renderer* renderer = context.Renderer;
    int runTop = top;
    Color run = colorOf(top);
    const auto fill = [&](int end) {
        SDL_SetRenderDrawBlendMode(renderer, run.A == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, run.R, run.G, run.B, run.A);
        const SDL_Rect rows{left, runTop, right - left, end - runTop};
        SDL_RenderFillRect(renderer, &rows);
    };
    for (int y = top + 1; y < bottom; ++y) {
        const Color color = colorOf(y);
        if (color == run) continue;
        fill(y);
        runTop = y;
        run = color;
    }
    // The loop fills a run when the next colour differs, so the last run is still waiting here.
    fill(bottom);
    // Image's translucent plain fill relies on this mode without setting it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace Engine
