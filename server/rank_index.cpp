/*
 * Keeps a board's keys sorted by RankOrder in a GNU order-statistic tree, so places come from
 * subtree sizes instead of a walk.
 */
#include "server/rank_index.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace Maivor::Server {

struct RankIndex::Tree {
    // null_type makes the tree a set, so inserting a key that is already there changes nothing.
    __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, RankOrder, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        Entries;
};

RankIndex::RankIndex() : _tree(std::make_unique<Tree>()) {}
// Defaulted here, where Tree is complete, as unique_ptr needs in order to delete it.
RankIndex::~RankIndex() = default;
RankIndex::RankIndex(RankIndex&&) noexcept = default;
RankIndex& RankIndex::operator=(RankIndex&&) noexcept = default;

void RankIndex::Insert(const RankKey& key) {
    _tree->Entries.insert(key);
}

bool RankIndex::Erase(const RankKey& key) {
    return _tree->Entries.erase(key) > 0;
}

void RankIndex::Clear() {
    _tree->Entries.clear();
}

std::size_t RankIndex::Size() const {
    return _tree->Entries.size();
}

std::size_t RankIndex::CountAhead(const RankKey& key) const {
    // Counts the keys strictly before key, which need not be in the tree itself.
    return _tree->Entries.order_of_key(key);
}

std::vector<RankKey> RankIndex::Slice(std::size_t start, std::size_t count) const {
    std::vector<RankKey> keys;
    if (start >= Size()) return keys;
    keys.reserve(std::min(count, Size() - start));
    for (auto it = _tree->Entries.find_by_order(start); it != _tree->Entries.end() && keys.size() < count;
         ++it)
        keys.push_back(*it);
    return keys;
}

}  // namespace Maivor::Server
