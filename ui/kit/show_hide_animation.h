#pragma once
// AddShowHideAnimation: gives a popup (or any window that animates itself) its "show" and "hide": canvas
// groups that fade every part of the window together, the scale of one part (the frame; the dimmer only
// fades), an Animator in unscaled time with the states "hidden" (the rest state: invisible), "show" and
// "hide" on the triggers of the same names, and the NewWindowStarter that "hide" raises as it ends, which
// is when the screen manager lets the next window in. The window starts invisible, so the frame before
// its show begins draws nothing of it; yet its root is a tap blocker over the whole window, outside the
// faded parts, so from the frame it is put on display until its hide ends no tap reaches what lies
// under it, even while it is still invisible (PlayShowAnimation turns the blocker on, the end of "hide" off).
// Call it after the window's parts are added.
#include "engine/runtime/object.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void AddShowHideAnimation(Engine::Object& window, const WindowAnimation& show, const WindowAnimation& hide,
                          Engine::Object* scaled = nullptr);

}  // namespace Maivor::UI
