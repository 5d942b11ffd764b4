/*
 * Takes the first entry of SDL's preferred locales, appends its country when it has one, and frees
 * the list SDL allocated.
 */
#include "engine/sdl/device_locale.h"

#include <SDL.h>

namespace Engine {

std::string PreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    if (locales[0].language) {
        code = locales[0].language;
        if (locales[0].country) code += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return code;
}

}  // namespace Engine
