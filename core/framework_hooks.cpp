/*
 * Registers two captureless callbacks; the clock source is looked up on each call, and the offset
 * is asked for the given UTC moment, so it can differ between dates.
 */
#include "core/framework_hooks.h"

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/local_time_zone.h"

namespace Maivor::Core {

void InstallFrameworkHooks() {
    Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view line) { Engine::Log::Error(line); });
    Denovra::Utility::LocalTimeZone::Install([](Denovra::Utility::DateTime utc) {
        return Denovra::Utility::TimeSpan(Engine::Clock::Source().LocalOffsetTicks(utc.Ticks()));
    });
}

}  // namespace Maivor::Core
