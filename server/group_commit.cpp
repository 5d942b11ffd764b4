#include "server/group_commit.h"

#include <iterator>
#include <utility>

namespace Maivor::Server {

struct GroupCommitter::Group {
    std::vector<StoreChange> Changes;
    bool Done = false;
    std::string Error;  // why the commit failed
};

GroupCommitter::GroupCommitter(LeaderboardStore& store)
    : _store(store), _open(std::make_shared<Group>()), _thread([this] { Run(); }) {}

GroupCommitter::~GroupCommitter() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_all();
    _thread.join();
}

GroupCommitter::Ticket GroupCommitter::Queue(std::vector<StoreChange> changes) {
    Ticket ticket;
    {
        const std::lock_guard lock(_mutex);
        auto& open = _open->Changes;
        open.insert(open.end(), std::make_move_iterator(changes.begin()),
                    std::make_move_iterator(changes.end()));
        ticket = _open;
    }
    _queued.notify_one();
    return ticket;
}

void GroupCommitter::Wait(const Ticket& ticket) {
    std::unique_lock lock(_mutex);
    _committed.wait(lock, [&] { return ticket->Done; });
    if (!ticket->Error.empty()) throw StoreError(ticket->Error);
}

void GroupCommitter::Run() {
    for (;;) {
        Ticket group;
        {
            std::unique_lock lock(_mutex);
            _queued.wait(lock, [&] { return _stopping || !_open->Changes.empty(); });
            if (_open->Changes.empty()) return;  // stopping, and everything is committed
            group = std::exchange(_open, std::make_shared<Group>());
        }
        std::string error;
        try {
            _store.Apply(group->Changes);
        } catch (const std::exception& fault) {
            error = fault.what();
            if (error.empty()) error = "the store failed";
        }
        {
            const std::lock_guard lock(_mutex);
            group->Done = true;
            group->Error = std::move(error);
            group->Changes.clear();
        }
        _committed.notify_all();
    }
}

}  // namespace Maivor::Server
