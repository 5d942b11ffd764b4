#pragma once
// The headless display the frame benchmarks draw on (software renderer), 540 × 960 unless told; a
// display that cannot open ends the benchmark with SDL's reason.
#include <memory>
#include <stdexcept>

#include "engine/sdl/display.h"

namespace Bench {

inline std::unique_ptr<Engine::Display> OpenHeadlessDisplay(int width = 540, int height = 960) {
    Engine::DisplaySettings settings;
    settings.Headless = true;
    settings.Width = width;
    settings.Height = height;
    auto opened = Engine::Display::Open(settings);
    if (!opened) throw std::runtime_error(opened.Error());
    return std::move(*opened);
}

}  // namespace Bench
