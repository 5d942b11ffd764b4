// Must compile: the engine's SDL-facing headers stand on their own without SDL's.
#include "engine/sdl/app_loop.h"
#include "engine/sdl/display.h"
#include "engine/sdl/haptics.h"
#include "engine/sdl/input.h"
#include "engine/sdl/texture.h"

int Probe() {
    return 0;
}
