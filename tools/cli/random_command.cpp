/*
 * Prints COUNT draws of a generator seeded with SEED, one to a line, so that a sequence can be
 * repeated from its seed.
 */
#include <cstdint>
#include <cstdio>

#include "core/rules/subtractive_random.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

int RandomCommand(const Args& args, const Options&) {
    if (args.size() < 2 || args.size() > 3) throw UsageError("usage: maivor-cli random SEED COUNT [MAX]");
    // The bounds are those of int32_t, so the cast cannot change the value.
    const auto seed = static_cast<std::int32_t>(ParseInteger(args[0], "SEED", INT32_MIN, INT32_MAX));
    const auto count = ParseInteger(args[1], "COUNT", 0, 100'000'000);
    const std::optional<std::int32_t> max =
        args.size() == 3
            ? std::optional(static_cast<std::int32_t>(ParseInteger(args[2], "MAX", 0, INT32_MAX)))
            : std::nullopt;
    Core::SubtractiveRandom random(seed);
    for (std::int64_t i = 0; i < count; ++i) {
        // Tests whether MAX was given, not its value, so a MAX of 0 still selects integers.
        if (max)
            std::printf("%d\n", random.Next(0, *max));
        else
            std::printf("%.17g\n", random.NextDouble());
    }
    return 0;
}

}  // namespace Maivor::Cli
