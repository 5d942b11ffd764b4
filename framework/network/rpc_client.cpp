/*
 * Gathers remote calls, sends them as one message and settles the stored calls and the callbacks
 * by the outcome. AddRpcCall fills the pending message and, on request, the store; FlushRpcBuffer
 * joins both and moves the message and its callbacks out, so later calls start a new message. Send
 * runs SendMessageRoutine on the host, and the outcome reaches Receive, which updates the store
 * and calls the callbacks. _isSendingMessage lets one message be in flight at a time, and
 * FlushRpcBuffer does nothing meanwhile.
 */
#include "framework/network/rpc_client.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/http_client.h"
#include "engine/runtime/log.h"
#include "framework/engine_utility/game_time.h"
#include "framework/network/server_controller.h"
#include "framework/social/social_network_manager.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "shared/rpc_message_utility.h"

namespace Denovra::Utility {

using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;

namespace {

// An answer this large is not a leaderboard message; it is refused before it is inflated further.
constexpr std::size_t MaxInflatedAnswer = 16u << 20;

bool Contains(const std::vector<std::string>& ids, const std::optional<std::string>& id) {
    return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}

// Folds the calls of `into`'s function among `calls` into it, oldest first, and takes them out of `calls`;
// those whose ID is in `done` (folded already) are only taken out. Gives the IDs of the calls taken out.
std::vector<std::string> FoldCalls(std::vector<RpcCall>& calls, RpcCall& into, const RpcCallMerge& merge,
                                   const std::vector<std::string>& done = {}) {
    std::vector<std::string> folded;
    std::vector<RpcCall> kept;
    kept.reserve(calls.size());
    for (RpcCall& older : calls) {
        // The effect of a call in `done` is in `into` already. With a merge that adds amounts, a
        // stored 5 and a new 2 give 7; merging the pending copy of the 5 as well would give 12.
        bool fold = older.FunctionName == into.FunctionName && Contains(done, older.ID);
        if (older.FunctionName == into.FunctionName && !fold) {
            // Each result feeds the next merge: older A and B with a new C give merge(A, C), then
            // merge(B, that result). When merge gives none, the older call is kept and `into`
            // stays unchanged.
            if (std::optional<Array<Ostrane::Messages::RpcArgument>> args = merge(older.Args, into.Args)) {
                into.Args = std::move(*args);
                fold = true;
            }
        }
        if (!fold)
            kept.push_back(std::move(older));
        else if (older.ID)
            folded.push_back(*older.ID);
    }
    calls = std::move(kept);
    return folded;
}

}  // namespace

RpcClient::RpcClient(std::string serverUrl, std::string rpcCallsKey, std::optional<std::string>)
    : _reachable([] { return ServerController::InternetReachable(); }),
      _rpcCallsKey(std::move(rpcCallsKey)),
      _serverUrl(std::move(serverUrl)) {}

std::vector<RpcCall> RpcClient::ReadRepository() const {
    return EncryptedPlayerPrefs::GetOrCreateList<RpcCall>(_rpcCallsKey);
}

void RpcClient::StoreRepository(const std::vector<RpcCall>& calls) const {
    (void)EncryptedPlayerPrefs::SetObject(_rpcCallsKey, calls);
}

void RpcClient::AddRpcCall(std::string_view rpcName, bool addToRepository, std::vector<AnyValue> args,
                           RpcCallback weakCallback, bool ignoreWeakCallbackError, bool dropSameCalls,
                           const RpcCallMerge& merge) {
    // FlushRpcBuffer sends only when a pending message exists, so stored calls alone do not start
    // one; the next added call takes them along.
    if (!_rpcMessage) _rpcMessage.emplace();
    if (weakCallback && addToRepository && !ignoreWeakCallbackError)
        Engine::Log::Error(
            "ServerController.AddRpcCall: callback will not be called when RpcCall extracted from "
            "repository");
    RpcCall call(std::string(rpcName), std::nullopt, std::move(args));
    std::vector<std::string> folded;
    if (addToRepository) {
        std::vector<RpcCall> repository = ReadRepository();
        if (merge) folded = FoldCalls(repository, call, merge);
        repository.push_back(call);
        StoreRepository(repository);
        if (dropSameCalls) Engine::Log::Error("dropSameCalls && addToRepository");
    } else if (dropSameCalls) {
        DropRpcCalls(rpcName);
    }
    // A stored call added in this frame is in the pending message too: it is folded once, from the store.
    if (merge) (void)FoldCalls(_rpcMessage->RpcCalls, call, merge, folded);
    const std::string id = *call.ID;
    _rpcMessage->RpcCalls.push_back(std::move(call));
    if (weakCallback) _callbacks.emplace_back(id, std::move(weakCallback));
}

// Works on the pending message only: stored calls stay, and a dropped call's callback stays
// registered and gets (false, null) from Receive after the next message.
void RpcClient::DropRpcCalls(std::string_view rpcName) {
    if (!_rpcMessage) return;
    std::erase_if(_rpcMessage->RpcCalls, [&](const RpcCall& call) { return call.FunctionName == rpcName; });
}

void RpcClient::FlushRpcBuffer() {
    if (!_rpcMessage || _isSendingMessage) return;
    std::vector<RpcCall> calls = ReadRepository();
    // Holds the IDs of all stored calls, not just those sent now. With 60 stored calls and 3
    // pending ones, one of them stored as number 60, the message gets the first 50 and the 2
    // unstored ones; number 60 waits its turn instead of overtaking.
    std::vector<std::string> storedIds;
    storedIds.reserve(calls.size());
    for (const RpcCall& call : calls)
        if (call.ID) storedIds.push_back(*call.ID);
    if (calls.size() > MaxRepositoryCallsPerMessage) calls.resize(MaxRepositoryCallsPerMessage);
    // Only the stored calls this message carries; Receive drops these and no others.
    std::vector<std::string> startIds;
    startIds.reserve(calls.size());
    for (const RpcCall& call : calls)
        if (call.ID) startIds.push_back(*call.ID);
    for (RpcCall& call : _rpcMessage->RpcCalls)
        if (!Contains(storedIds, call.ID)) calls.push_back(std::move(call));
    // The state is moved out before Send, which calls the callbacks at once when the host is
    // inactive; a callback that adds a call then starts a fresh message.
    RpcMessage message = std::move(*_rpcMessage);
    _rpcMessage.reset();
    message.RpcCalls = std::move(calls);
    Callbacks callbacks = std::move(_callbacks);
    _callbacks.clear();
    Send(std::move(message),
         [this, startIds = std::move(startIds), callbacks = std::move(callbacks)](
             SendOutcome outcome) mutable { Receive(outcome, startIds, std::move(callbacks)); });
}

// Calls added to the store while the message was in flight are not among the ids and stay.
void RpcClient::DropStoredCalls(const std::vector<std::string>& ids) const {
    std::vector<RpcCall> repository = ReadRepository();
    const std::size_t before = repository.size();
    std::erase_if(repository, [&](const RpcCall& call) { return Contains(ids, call.ID); });
    if (repository.size() != before || !ids.empty()) StoreRepository(repository);
}

void RpcClient::Receive(const SendOutcome& outcome, const std::vector<std::string>& startIds,
                        Callbacks callbacks) const {
    static const AnyValue none;
    if (const auto& msg = outcome.Answer) {
        // Any decoded answer settles all the stored calls its message carried, with or without a
        // response for each. They leave the store before the callbacks run, so a callback that
        // flushes does not send them again.
        DropStoredCalls(startIds);
        for (const auto& response : msg->RpcResponses) {
            if (!response.CallID) continue;
            const auto it = std::find_if(callbacks.begin(), callbacks.end(),
                                         [&](const auto& entry) { return entry.first == *response.CallID; });
            if (it == callbacks.end()) continue;
            // The entry is removed before the call, so a second response with the same ID finds
            // nothing and the final loop does not report a failure for it.
            RpcCallback callback = std::move(it->second);
            callbacks.erase(it);
            callback(true, response.Result ? response.Result->Arg() : none);
        }
    } else {
        Engine::Log::Info("msg == null");
        if (outcome.Refused && !startIds.empty()) {
            Engine::Log::Warning("RpcClient: the server refused a message; its " +
                                 std::to_string(startIds.size()) + " stored calls are dropped");
            DropStoredCalls(startIds);
        }
    }
    for (auto& [id, callback] : callbacks) callback(false, none);
}

void RpcClient::SendMessage(RpcMessage message, RpcReceiveAction receiveAction) {
    Send(std::move(message), [receiveAction = std::move(receiveAction)](SendOutcome outcome) {
        if (receiveAction) receiveAction(std::move(outcome.Answer));
    });
}

void RpcClient::Send(RpcMessage message, OutcomeAction outcomeAction) {
    if (!_host || !_host->IsActiveAndEnabled()) {
        Engine::Log::Error("RpcClient.SendMessage: the server object is not active; the message is not sent");
        // An empty outcome has Refused false, so Receive reports failures but leaves the stored
        // calls.
        if (outcomeAction) outcomeAction({});
        return;
    }
    _host->StartRoutine(SendMessageRoutine(std::move(message), std::move(outcomeAction)));
}

namespace {

// Ends a send that is stopped half-way (its host disabled): the flag is cleared and, unless the host is
// going away, the callbacks learn of the failure.
template <typename Action>
struct SendGuard {
    bool* Sending;
    Engine::Component* Host;
    Action* Receive;
    bool Owns = false;
    bool Done = false;
    ~SendGuard() {
        if (Done) return;
        // While this send still waits for its turn, Owns is false: the flag then belongs to
        // another send and must stay set.
        if (Owns) *Sending = false;
        if (Host && Host->IsBeingDestroyed()) return;
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program.
        try {
            if (*Receive) (*Receive)({});
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("RpcClient: a callback failed: ") + error.what());
        }
    }
};

}  // namespace

Engine::Routine RpcClient::SendMessageRoutine(RpcMessage message, OutcomeAction receiveAction) {
    SendGuard<OutcomeAction> guard{&_isSendingMessage, _host, &receiveAction};
    while (_isSendingMessage) co_await Engine::NextFrame();
    // No suspension lies between the loop's last test and this line, so of several waiting sends
    // just one goes on.
    _isSendingMessage = true;
    guard.Owns = true;

    while (!SocialNetwork::SocialNetworkManager::GetUserIds(message)) co_await Engine::NextFrame();

    if (!_reachable || !_reachable()) {
        guard.Done = true;
        if (receiveAction) receiveAction({});
        _isSendingMessage = false;
        co_return;
    }

    // Set after the waits, so the times are those of sending, not of the flush.
    message.CurrentLocalTime = Time::Now();
    message.CurrentTimeUtc = Time::UtcNow();
    SendOutcome outcome;
    std::optional<RpcMessage>& answer = outcome.Answer;
    {
        const std::vector<std::uint8_t> body = RpcMessageUtility::Serialize(message);
        Engine::HttpRequest request = Engine::HttpClient::Post(_serverUrl, body);
        // The answer is taken in the next frame at the earliest, however fast the peer is: what one frame
        // sees (the message in flight, callbacks not yet called) never depends on the network's speed.
        co_await Engine::NextFrame();
        co_await Engine::Until([&request] { return request.IsDone(); });
        const Base::Result<Engine::HttpResponse>& response = request.Response();
        if (response && !response->Body.empty()) {
            // A body that cannot be decoded leaves Answer empty and Refused false, so the stored
            // calls stay for another try.
            try {
                Base::Result<std::optional<RpcMessage>> decoded = RpcMessageUtility::Deserialize(
                    response->Body, RpcMessageUtility::Keys(), MaxInflatedAnswer);
                if (!decoded)
                    Engine::Log::Error("ServerController.SendMessageCoroutine(): " + decoded.Error() + " ");
                else if (!*decoded)
                    Engine::Log::Error("ServerController.SendMessageCoroutine(): receivedMessage == null");
                else
                    answer = std::move(*decoded);
            } catch (const std::exception& error) {
                Engine::Log::Error(std::string("ServerController.SendMessageCoroutine(): ") + error.what() +
                                   " ");
            }
        } else {
            Engine::Log::Info("ServerController.SendMessageCoroutine(): " + response.Error());
            outcome.Refused = request.Status() >= 400 && request.Status() < 500;
        }
    }
    // Set before the callback runs; if that throws, the guard does not report a second outcome.
    guard.Done = true;
    // Cleared first so that a callback can flush the next message; FlushRpcBuffer returns early
    // while the flag is set.
    _isSendingMessage = false;
    if (receiveAction) receiveAction(std::move(outcome));
}

}  // namespace Denovra::Utility
