/*
 * Provides one shared, read-only theme, built on the first call.
 */
#include "ui/kit/theme.h"

namespace Maivor::UI {

const Theme& Theme::Default() {
    static const Theme theme;
    return theme;
}

}  // namespace Maivor::UI
