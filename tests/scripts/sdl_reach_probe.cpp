// Must not compile: this target links a layer above engine/sdl, which keeps SDL to itself.
#include <SDL.h>

int Probe() {
    return SDL_GetTicks() > 0;
}
