#pragma once
// Names for a damaged file kept beside the original for support instead of being deleted.
#include <filesystem>
#include <initializer_list>

namespace Engine {

// A free name beside `file` for a broken copy: "<file>.broken", "<file>.broken2", ... A name counts as
// taken when the file or any of its companions ("<name><suffix>" for each of `companions`) exists.
std::filesystem::path BrokenName(const std::filesystem::path& file,
                                 std::initializer_list<const char*> companions = {});

}  // namespace Engine
