#pragma once
// Counts heap allocations made through operator new, so a benchmark can report allocations per step.
#include <cstdint>

namespace Bench {
std::uint64_t Allocations();
}
