#pragma once
// Where every program finds the files it ships with (assets, sounds, settings): the folder share/maivor
// beside the folder the program sits in, <exe>/../share/maivor. An installed build puts bin/maivor and
// share/maivor under one prefix; a build tree has the same layout (build/<preset>/share/maivor, made when
// the build is configured, beside app/, server/ and tools/), and programs further down, such as the test
// programs, find it by looking up through the parent folders. No path of the source tree is compiled in,
// so an installed or moved build works wherever it is.
//
//   share/maivor/assets     the game's assets
//   share/maivor/sounds     the generated sounds
//   share/maivor/settings   the settings files
#include <filesystem>

namespace Engine {

// The running program's own file (from /proc/self/exe); empty when the system does not say.
std::filesystem::path ExecutablePath();

// The share folder for a program at `executable`: the nearest <ancestor>/share/maivor above its folder
// that exists, else <exe>/../share/maivor (which then names the missing folder in the caller's errors).
std::filesystem::path ShareDirFor(const std::filesystem::path& executable);

// ShareDirFor(ExecutablePath()), found once.
const std::filesystem::path& ShareDir();

}  // namespace Engine
