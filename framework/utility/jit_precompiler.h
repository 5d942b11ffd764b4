#pragma once
// JitPrecompiler: prepares code ahead of its first use. A compiled program has nothing to prepare; the
// calls stay so that start-up reads as it always has.
#include <string_view>

namespace Denovra::Utility {

class JitPrecompiler {
  public:
    static void ForceJit(std::string_view /*module*/ = {}) {}
    static void JitMethod(std::string_view /*module*/, std::string_view /*method*/) {}
};

}  // namespace Denovra::Utility
