#pragma once
// The window catalog: the one table from ScreenType and PopupType to the function that builds the
// window, and the page-flip overlay. Adding a window is one row in window_catalog.cpp (and its include).
// A type without a row is not built in this game: ShowScreen/ShowPopup of it logs an error and leaves
// the current window as it is (an unbuilt popup answers no).
#include <memory>
#include <span>

#include "engine/runtime/object.h"
#include "ui/screen_manager.h"
#include "ui/window_types.h"

namespace Maivor::UI {

struct Theme;

using WindowBuilder = std::unique_ptr<Engine::Object> (*)(const Theme&);

struct ScreenRow {
    ScreenType Type;
    WindowBuilder Build;
};
struct PopupRow {
    PopupType Type;
    WindowBuilder Build;
};

std::span<const ScreenRow> ScreenCatalog();
std::span<const PopupRow> PopupCatalog();
bool HasWindow(ScreenType type);
bool HasWindow(PopupType type);

// The manager's configuration from the catalog, every window built with theme (which must outlive it).
ScreenManagerConfig WindowCatalog(const Theme& theme);

}  // namespace Maivor::UI
