/*
 * Builds the logo picture from its SVG asset, centred across the parent by Place::Top, and hands
 * ownership to the caller.
 */
#include "ui/kit/logo.h"

#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/kit/place.h"

namespace Maivor::UI {

std::unique_ptr<Engine::Object> MenuLogo() {
    auto logo =
        Picture(Art::Asset("ui/kit/logo.svg"), Place::Top(MenuLogoTop, MenuLogoWidth, MenuLogoHeight));
    logo->SetName("Logo");
    return logo;
}

}  // namespace Maivor::UI
