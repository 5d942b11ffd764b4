/*
 * Hands the address to SDL and turns a nonzero return into a failure result.
 */
#include "engine/sdl/browser.h"

#include <SDL.h>

namespace Engine {

Base::Result<void> OpenUrlInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        return Base::Fail("Cannot open " + url + " in the browser: " + SDL_GetError());
    return Base::Success();
}

}  // namespace Engine
