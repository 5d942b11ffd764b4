#pragma once
// CollectionUtils: random picks from collections. The plain forms draw from the engine's global generator;
// the forms with a generator draw generator.Next(0, count) from it (a table's seeded generator). Each pick
// takes exactly one draw. Picking from an empty collection is an error (std::out_of_range).
//
// Header-only, in the framework library that links the engine runtime.
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/runtime/random.h"

namespace Denovra::Utility {

class CollectionUtils {
  public:
    template <typename List>
    static int RandomIndex(const List& list) {
        return Engine::Random::Range(0, CheckedCount(list));
    }

    template <typename List>
    static const auto& Random(const List& list) {
        return *std::next(std::begin(list), RandomIndex(list));
    }

    template <typename List, typename Generator>
    requires requires(Generator& g) { g.Next(0, 1); }
    static const auto& Random(const List& list, Generator& generator) {
        return *std::next(std::begin(list), generator.Next(0, CheckedCount(list)));
    }

    // Weighted pick: r is drawn in [0, total weight] (both ends possible); the first element whose running
    // weight reaches r is taken, the last one if rounding leaves none.
    template <typename List, typename Weight>
    requires requires(Weight& w, const List& list) { static_cast<float>(w(*std::begin(list))); }
    static const auto& Random(const List& list, Weight weight) {
        CheckedCount(list);
        float total = 0;
        for (const auto& element : list) total += static_cast<float>(weight(element));
        const float r = Engine::Random::Value() * total;
        float sum = 0;
        auto last = std::begin(list);
        for (auto it = std::begin(list); it != std::end(list); ++it) {
            sum += static_cast<float>(weight(*it));
            if (r <= sum) return *it;
            last = it;
        }
        return *last;
    }

  private:
    template <typename List>
    static int CheckedCount(const List& list) {
        const auto count = std::distance(std::begin(list), std::end(list));
        if (count <= 0) throw std::out_of_range("Random pick from an empty collection");
        return static_cast<int>(count);
    }
};

}  // namespace Denovra::Utility
