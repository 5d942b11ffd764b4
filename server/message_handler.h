#pragma once
// One HTTP body in, one answer out: unscramble, inflate (bounded), read the message strictly, check
// every call, run the sound ones in one transaction, encode the answer. A body that cannot be read gets
// 400 and changes nothing; a call that fails its check gets an empty result and one log line of its
// own; a store failure gets 500 and changes nothing. Each message logs one line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "server/inflight_budget.h"
#include "server/leaderboard_service.h"
#include "server/platform_sign_in.h"
#include "server/rate_limiter.h"
#include "server/remote_functions.h"
#include "server/server_log.h"
#include "shared/wire_keys.h"

namespace Maivor::Server {

struct MessageLimits {
    std::size_t MaxBodyBytes = 64 * 1024;
    std::size_t MaxInflatedBytes = 1024 * 1024;
    std::size_t MaxValues = 20'000;  // JSON values of one message
    std::size_t MaxCalls = 100;
    // The work one message may ask for; calls beyond it are refused on their own.
    std::size_t MaxRows = 1'000;            // leaderboard rows, over all slices
    std::size_t MaxFriendLookups = 2'000;   // friend ids, over all board calls
    std::size_t InflightBytes = 256 << 20;  // what all messages being inflated and read take together
    BucketRule Messages{60, 2};             // per device (per address without one)
    BucketRule NewPlayers{30, 0.1};         // per source address
    FunctionLimits Functions;
};

struct HandledMessage {
    int Status = 200;
    std::vector<std::uint8_t> Body;  // the encoded answer (200 only)
    std::string Error;               // why the message was refused
};

class MessageHandler {
  public:
    // verifier: checks platform sign-in proofs (not owned); none: platform ids are never proven.
    MessageHandler(LeaderboardService& service, Ostrane::WireKeys keys, MessageLimits limits,
                   FunctionSettings settings, ServerLog& log, Engine::TimeSource& time,
                   PlatformSignInVerifier* verifier = nullptr);

    using Reply = std::function<void(HandledMessage)>;
    // Handles the body and calls reply once with the answer: before Handle returns, or, for a message
    // that writes, on the commit's thread once its changes are durable. peer: the sender's address, for
    // the log line.
    void Handle(std::span<const std::uint8_t> body, const std::string& peer, Reply reply);
    const MessageLimits& Limits() const { return _limits; }
    // Whether handling a message may wait on the network: it does while platform sign-ins are checked,
    // and on a store that several servers share.
    bool MayWait() const { return _verifier != nullptr || _service.OnSharedStore(); }

  private:
    struct Pending;
    // The answer; committing: whether durable is (or was) called with the outcome of the commit.
    HandledMessage Run(std::span<const std::uint8_t> body, const std::string& peer, std::string* summary,
                       const GroupCommitter::Done& durable, bool* committing);
    void Arrive(Pending& pending);

    LeaderboardService& _service;
    Ostrane::WireKeys _keys;
    MessageLimits _limits;
    FunctionSettings _settings;
    ServerLog& _log;
    Engine::TimeSource& _time;
    PlatformSignInVerifier* _verifier;
    InflightBudget _budget;
    RateLimiter _messages;
    RateLimiter _newPlayers;
};

}  // namespace Maivor::Server
