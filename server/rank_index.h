#pragma once
// The places of one board: an order-statistic tree over (score descending, time the score was reached,
// player id), so a place, a count and the start of a slice each take O(log n).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Maivor::Server {

struct RankKey {
    std::int64_t Score = 0;
    std::int64_t Ticks = 0;  // when the score was first reached (UTC ticks)
    std::int64_t PlayerId = 0;

    bool operator==(const RankKey&) const = default;
    // Where a score reached now would stand: behind every entry with the same score.
    static RankKey Hypothetical(std::int64_t score) {
        return {score, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
    }
};

// True when a stands before b on the board.
struct RankOrder {
    bool operator()(const RankKey& a, const RankKey& b) const {
        if (a.Score != b.Score) return a.Score > b.Score;
        if (a.Ticks != b.Ticks) return a.Ticks < b.Ticks;
        return a.PlayerId < b.PlayerId;
    }
};

class RankIndex {
  public:
    RankIndex();
    ~RankIndex();
    RankIndex(RankIndex&&) noexcept;
    RankIndex& operator=(RankIndex&&) noexcept;

    void Insert(const RankKey& key);
    bool Erase(const RankKey& key);
    void Clear();
    std::size_t Size() const;
    // The number of entries that stand before key (its place is that plus one).
    std::size_t CountAhead(const RankKey& key) const;
    // Up to count entries from the zero-based place start on, in board order.
    std::vector<RankKey> Slice(std::size_t start, std::size_t count) const;

  private:
    struct Tree;
    std::unique_ptr<Tree> _tree;
};

}  // namespace Maivor::Server
