#pragma once
// Makes changes durable in groups: one thread applies everything queued since its last commit in one
// store call (one sync to the disk), then tells every message of the group. A message is answered only
// after its group committed, so nothing acknowledged is lost, and no thread of the caller waits for the
// disk.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "server/leaderboard_store.h"

namespace Maivor::Server {

class GroupCommitter {
  public:
    // Called once with the outcome: a success once the changes are durable, else why they could not be
    // made durable.
    using Done = std::function<void(const Base::Result<void>& outcome)>;

    // recover: called on the commit thread when a commit failed, before any later group commits; the
    // memory the queued changes were made on held the failed ones, so it reads the memory back from the
    // store and fails what is queued with FailQueued.
    GroupCommitter(LeaderboardStore& store, std::function<void()> recover);
    // Commits and answers what is queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Queues changes behind everything queued before; done (if any) is called on the commit thread.
    void Queue(std::vector<StoreChange> changes, Done done = {});
    // Fails every change queued and not yet being committed.
    void FailQueued(const std::string& why);
    // Returns once every change queued before has been committed or failed, and its callers told. Not
    // on the commit thread.
    void Flush();

  private:
    struct Group {
        std::vector<StoreChange> Changes;
        std::vector<Done> Waiting;
        std::string Error;
    };
    void Commit();

    LeaderboardStore& _store;
    std::function<void()> _recover;
    std::mutex _mutex;
    std::condition_variable _queued;
    Group _open;
    std::vector<Group> _failed;  // failed by FailQueued, to be told
    std::uint64_t _closed = 0;   // groups taken for a commit or failed
    std::uint64_t _told = 0;     // of those, the ones whose callers have been told
    std::condition_variable _toldChanged;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace Maivor::Server
