#pragma once
// The windows by the names they report to analytics ("Main Screen", "Generic Yes No"): how scripts and
// --screen name them. "Generic Yes No" is the window of both the Ok and the YesNo popup.
#include <optional>
#include <string_view>
#include <vector>

#include "ui/window_types.h"

namespace Maivor::App {

struct WindowName {
    std::string_view Name;
    UI::ScreenType Screen = UI::ScreenType::None;
    UI::PopupType Popup = UI::PopupType::None;
};

// Every named window, screens first.
const std::vector<WindowName>& WindowNames();
// The window of that name; none for a name no window has.
std::optional<WindowName> FindWindow(std::string_view name);

}  // namespace Maivor::App
