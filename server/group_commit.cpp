/*
 * Gathers changes in _open while the commit thread is busy; that thread then swaps the whole group
 * out, applies it and calls its Done callbacks. _mutex guards the groups and counters but is not
 * held during Apply, recovery or callbacks, so those may call Queue. _closed and _told number the
 * groups, which is how Flush knows when to return.
 */
#include "server/group_commit.h"

#include <iterator>
#include <utility>

namespace Maivor::Server {

// _thread is declared last, so the mutex, conditions and counters exist before Commit starts using
// them.
GroupCommitter::GroupCommitter(LeaderboardStore& store, std::function<void()> recover)
    : _store(store), _recover(std::move(recover)), _thread([this] { Commit(); }) {}

GroupCommitter::~GroupCommitter() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_all();
    _thread.join();
}

void GroupCommitter::Queue(std::vector<StoreChange> changes, Done done) {
    bool wake = false;
    {
        const std::lock_guard lock(_mutex);
        auto& open = _open.Changes;
        // Only the first entry of a group needs to wake the thread. An entry with a callback but
        // no changes still forms a group and is answered in order.
        wake = open.empty() && _open.Waiting.empty();
        if (open.empty())
            open = std::move(changes);
        else
            open.insert(open.end(), std::make_move_iterator(changes.begin()),
                        std::make_move_iterator(changes.end()));
        if (done) _open.Waiting.push_back(std::move(done));
    }
    // The commit thread waits only while nothing is queued.
    if (wake) _queued.notify_one();
}

// Meant for the recover callback: Commit collects _failed right after calling it.
void GroupCommitter::FailQueued(const std::string& why) {
    const std::lock_guard lock(_mutex);
    if (_open.Changes.empty() && _open.Waiting.empty()) return;
    Group failed = std::exchange(_open, Group{});
    failed.Error = why;
    _failed.push_back(std::move(failed));
    ++_closed;
}

void GroupCommitter::Flush() {
    std::unique_lock lock(_mutex);
    // A group still open will become number _closed + 1. With 5 closed and one open, this waits
    // until 6 are told.
    const std::uint64_t last = _closed + (_open.Changes.empty() && _open.Waiting.empty() ? 0 : 1);
    _toldChanged.wait(lock, [&] { return _told >= last; });
}

void GroupCommitter::Commit() {
    for (;;) {
        Group group;
        {
            std::unique_lock lock(_mutex);
            _queued.wait(lock, [&] { return _stopping || !_open.Changes.empty() || !_open.Waiting.empty(); });
            if (_open.Changes.empty() && _open.Waiting.empty()) return;  // stopping, and all is committed
            group = std::exchange(_open, Group{});
            ++_closed;
        }
        try {
            _store.Apply(group.Changes);
        } catch (const std::exception& fault) {
            group.Error = fault.what();
            // An empty Error means success, so a failure without a text gets one.
            if (group.Error.empty()) group.Error = "the store failed";
        }
        std::vector<Group> failed;
        if (!group.Error.empty() && _recover) {
            // The memory is read back before the failed messages hear of it.
            _recover();
            const std::lock_guard lock(_mutex);
            failed = std::exchange(_failed, {});
        }
        const auto outcomeOf = [](const Group& done) -> Base::Result<void> {
            if (done.Error.empty()) return Base::Success();
            return Base::Fail(done.Error);
        };
        const Base::Result<void> outcome = outcomeOf(group);
        for (const Done& done : group.Waiting) done(outcome);
        for (const Group& other : failed) {
            const Base::Result<void> otherOutcome = outcomeOf(other);
            for (const Done& done : other.Waiting) done(otherOutcome);
        }
        {
            // Counted after the callbacks have run, since Flush promises that. Each group from
            // FailQueued raised _closed by one and is matched here.
            const std::lock_guard lock(_mutex);
            _told += 1 + failed.size();
        }
        _toldChanged.notify_all();
    }
}

}  // namespace Maivor::Server
