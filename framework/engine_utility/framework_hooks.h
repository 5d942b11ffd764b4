#pragma once
// Connects the engine-free framework pieces to the engine: JSON errors go to the engine log, and local
// date-times follow the engine clock's time zone. Every program calls this once at start-up.
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/local_time_zone.h"

namespace Denovra::Utility {

inline void InstallFrameworkHooks() {
    JsonSerializer::SetErrorSink([](std::string_view line) { Engine::Log::Error(line); });
    LocalTimeZone::Install(
        [](DateTime utc) { return TimeSpan(Engine::Clock::Source().LocalOffsetTicks(utc.Ticks())); });
}

}  // namespace Denovra::Utility
