/*
 * Publishes the Global that woke last as the shared instance and passes its background setting to
 * the engine.
 */
#include "app/startup/common/global.h"

#include "engine/sdl/app_loop.h"

namespace Maivor::Common {

static_assert(Global::TargetFrameRate == Engine::TargetFrameRate,
              "the frame loop paces windowed runs at 30 fps");

Global::~Global() {
    // A later Global may have taken the slot, which then must stay.
    if (_instance == this) _instance = nullptr;
}

void Global::Awake() {
    _instance = this;
    Engine::SetRunInBackground(_runInBackground);
}

}  // namespace Maivor::Common
