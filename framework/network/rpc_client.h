#pragma once
// Turns the remote calls of a frame into one message, sends messages one at a time, and hands each
// call's result to its callback by call ID. Calls added to the repository are also stored at once (under
// the repository key) and go out first in every message until a message carrying them is answered.
//
// Each callback is called exactly once: (true, result) when the answer has a response for its call,
// (false, null) when the message failed or the answer had none. Stored calls stay stored through network
// failures and server faults (5xx); when the server reads a message and refuses it (4xx), sending them
// again cannot succeed, so they are dropped like answered ones instead of heading every later message. The
// send routine runs on the routine host (the server API object); the client must not outlive it.
//
// A call may come with a merge (RpcCallMerge): the stored calls of its function and the unsent ones of the
// pending message are then folded into the new call, which keeps its own fresh ID, so the store holds one
// call of that function however often it is made while the server cannot be reached. Folding a stored call
// that is in flight is safe: its effect travels on in the new call, which stays stored until a message
// carrying it is answered.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "framework/utility/any_value.h"
#include "shared/rpc_message.h"

namespace Denovra::Utility {

using RpcCallback = std::function<void(bool success, const AnyValue& result)>;
using RpcReceiveAction = std::function<void(std::optional<Ostrane::Messages::RpcMessage> message)>;
// Given the arguments of an older call and of a newer call of the same function, the arguments of one call
// that has the effect of both on the server; none when these two do not fold (the older call then stays
// as it is). Only the function that makes the calls knows whether and how they fold.
using RpcCallMerge = std::function<std::optional<Array<Ostrane::Messages::RpcArgument>>(
    const Array<Ostrane::Messages::RpcArgument>& older, const Array<Ostrane::Messages::RpcArgument>& newer)>;

class RpcClient {
  public:
    // Stored calls beyond this many wait for a later message (oldest first), so that a long time offline
    // cannot make every message larger than the server takes.
    static constexpr std::size_t MaxRepositoryCallsPerMessage = 50;

    // developerKey goes into no message.
    RpcClient(std::string serverUrl, std::string rpcCallsKey, std::optional<std::string> developerKey);

    void SetRoutineHost(Engine::Component* host) { _host = host; }
    // Tells whether the internet is reachable; the server API's cached test by default.
    void SetReachability(std::function<bool()> reachable) { _reachable = std::move(reachable); }

    // With a merge, the older calls of rpcName fold into this one: the stored ones when it is stored, and
    // the pending message's unsent ones; the folded calls' callbacks stay and get (false, null).
    void AddRpcCall(std::string_view rpcName, bool addToRepository, std::vector<AnyValue> args,
                    RpcCallback weakCallback, bool ignoreWeakCallbackError, bool dropSameCalls,
                    const RpcCallMerge& merge = {});
    void DropRpcCalls(std::string_view rpcName);
    void FlushRpcBuffer();
    void SendMessage(Ostrane::Messages::RpcMessage message, RpcReceiveAction receiveAction);

    bool IsSendingMessage() const { return _isSendingMessage; }
    void SetIsSendingMessage(bool sending) { _isSendingMessage = sending; }

    const std::string& ServerUrl() const { return _serverUrl; }
    // The stored repository (empty when there is none).
    std::vector<Ostrane::Messages::RpcCall> ReadRepository() const;
    bool HasPendingMessage() const { return _rpcMessage.has_value(); }

  private:
    using Callbacks = std::vector<std::pair<std::string, RpcCallback>>;
    // How a message ended: the decoded answer, or none; Refused when the server answered 4xx.
    struct SendOutcome {
        std::optional<Ostrane::Messages::RpcMessage> Answer;
        bool Refused = false;
    };
    using OutcomeAction = std::function<void(SendOutcome outcome)>;

    void StoreRepository(const std::vector<Ostrane::Messages::RpcCall>& calls) const;
    void DropStoredCalls(const std::vector<std::string>& ids) const;
    void Receive(const SendOutcome& outcome, const std::vector<std::string>& startIds,
                 Callbacks callbacks) const;
    void Send(Ostrane::Messages::RpcMessage message, OutcomeAction outcomeAction);
    Engine::Routine SendMessageRoutine(Ostrane::Messages::RpcMessage message, OutcomeAction outcomeAction);

    Engine::Component* _host = nullptr;
    std::function<bool()> _reachable;
    bool _isSendingMessage = false;
    Callbacks _callbacks;
    std::optional<Ostrane::Messages::RpcMessage> _rpcMessage;
    std::string _rpcCallsKey;
    std::string _serverUrl;
};

}  // namespace Denovra::Utility
