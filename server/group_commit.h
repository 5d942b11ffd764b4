#pragma once
// Makes changes durable in groups: one thread applies everything queued since its last commit in one
// store transaction (one sync to the disk), then wakes every message of the group. A message is
// answered only after its group committed, so nothing acknowledged is lost.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/leaderboard_store.h"

namespace Maivor::Server {

class GroupCommitter {
  public:
    struct Group;
    using Ticket = std::shared_ptr<Group>;

    explicit GroupCommitter(LeaderboardStore& store);
    // Commits what is queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Queues changes behind everything queued before; the ticket is waited on with Wait.
    Ticket Queue(std::vector<StoreChange> changes);
    // Returns once the group of the ticket is durable; throws StoreError when its commit failed.
    void Wait(const Ticket& ticket);

  private:
    void Run();

    LeaderboardStore& _store;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::condition_variable _committed;
    Ticket _open;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace Maivor::Server
