#pragma once
// Connects the engine-free framework pieces to the engine: JSON errors go to the engine log, and local
// date-times follow the engine clock's time zone. Every program calls this once at start-up.
namespace Maivor::Core {

void InstallFrameworkHooks();

}  // namespace Maivor::Core
