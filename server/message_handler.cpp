#include "server/message_handler.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

#include "framework/utility/json_node.h"
#include "server/json_error_capture.h"
#include "server/message_body.h"
#include "shared/rpc_message_utility.h"

namespace Maivor::Server {

using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;
using Ostrane::Messages::RpcMessage;

namespace {

// A text from the message as it may stand in a log line: printable, short, on one line.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 80))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return shown;
}

}  // namespace

MessageHandler::MessageHandler(LeaderboardService& service, Ostrane::WireKeys keys, MessageLimits limits,
                               FunctionSettings settings, ServerLog& log, Engine::TimeSource& time,
                               PlatformSignInVerifier* verifier)
    : _service(service),
      _keys(std::move(keys)),
      _limits(limits),
      _settings(settings),
      _log(log),
      _time(time),
      _verifier(verifier),
      _budget(limits.InflightBytes),
      _messages(limits.Messages),
      _newPlayers(limits.NewPlayers) {
    JsonErrorCapture::Install();
}

// A message between its worker and its commit: answered once both the answer is made and its changes
// are durable, on whichever thread comes last.
struct MessageHandler::Pending {
    Reply Send;
    std::string Peer;
    double Started = 0;
    std::string Summary;
    HandledMessage Handled;
    Base::Result<void> Stored;  // the commit's outcome
    std::atomic<int> Parts{2};  // the answer, and the commit
};

void MessageHandler::Handle(std::span<const std::uint8_t> body, const std::string& peer, Reply reply) {
    auto pending = std::make_shared<Pending>();
    pending->Send = std::move(reply);
    pending->Peer = peer;
    pending->Started = _time.MonotonicSeconds();
    bool committing = false;
    pending->Handled = Run(
        body, peer, &pending->Summary,
        [this, pending](const Base::Result<void>& stored) {
            pending->Stored = stored;
            Arrive(*pending);
        },
        &committing);
    if (!committing) pending->Parts.fetch_sub(1, std::memory_order_relaxed);
    Arrive(*pending);
}

void MessageHandler::Arrive(Pending& pending) {
    if (pending.Parts.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    HandledMessage handled = std::move(pending.Handled);
    if (!pending.Stored && handled.Status == 200) {
        handled.Status = 500;
        handled.Body.clear();
        handled.Error = "the store failed: " + pending.Stored.Error();
    }
    char took[32];
    std::snprintf(took, sizeof took, "%.2f ms", (_time.MonotonicSeconds() - pending.Started) * 1000.0);
    // Logged before the answer goes, so that whoever has the answer finds the line.
    if (handled.Status == 200)
        _log.Info("message from " + pending.Peer + " " + pending.Summary + ": answered in " + took);
    else
        _log.Error("message from " + pending.Peer + " " + pending.Summary + ": refused with " +
                   std::to_string(handled.Status) + " in " + took + ": " + handled.Error);
    // The reply may end the pending message's owner, so it goes last.
    const Reply send = std::move(pending.Send);
    send(std::move(handled));
}

HandledMessage MessageHandler::Run(std::span<const std::uint8_t> body, const std::string& peer,
                                   std::string* summary, const GroupCommitter::Done& durable,
                                   bool* committing) {
    HandledMessage handled;
    const auto refuse = [&handled](int status, std::string error) {
        handled.Status = status;
        handled.Error = std::move(error);
        return handled;
    };
    *summary = "(" + std::to_string(body.size()) + " bytes)";
    if (body.size() > _limits.MaxBodyBytes) return refuse(413, "the body is larger than the limit");

    Base::Result<RpcMessage> message = Base::Fail("the body was not read");
    {
        // The worst case of one message: the inflated text twice over (UTF-16, then UTF-8) and the tree
        // of its values, each value a node with room for its text.
        const InflightBudget::Hold hold = _budget.Take(
            3 * _limits.MaxInflatedBytes + _limits.MaxValues * 2 * sizeof(Denovra::Utility::JsonNode));
        message = ReadMessageBody(body, _keys, _limits.MaxInflatedBytes, _limits.MaxValues);
    }
    if (!message) return refuse(400, message.Error());

    *summary = "(" + std::to_string(message->RpcCalls.size()) + " calls";
    for (std::size_t i = 0; i < message->RpcCalls.size() && i < 10; ++i)
        *summary += (i == 0 ? ": " : ", ") + Printable(message->RpcCalls[i].FunctionName.value_or("?"));
    if (message->RpcCalls.size() > 10) *summary += ", ...";
    *summary += ")";
    if (message->RpcCalls.size() > _limits.MaxCalls)
        return refuse(400, "more than " + std::to_string(_limits.MaxCalls) + " calls");

    const PlayerIdentity caller{message->DeviceId, message->GoogleId};
    if (caller.DeviceId && !WellFormedId(*caller.DeviceId, _limits.Functions.MaxTextLength))
        return refuse(400, "the device id is not a well-formed id");
    if (caller.GoogleId && !WellFormedId(*caller.GoogleId, _limits.Functions.MaxTextLength))
        return refuse(400, "the platform id is not a well-formed id");

    const double arrived = _time.MonotonicSeconds();
    if (!_messages.Take(caller.DeviceId ? "device " + *caller.DeviceId : "address " + peer, arrived))
        return refuse(429, "too many messages from this player");

    // Each call stands on its own: a refused call is answered with an empty result and logged, and the
    // others still run, so one bad stored call never blocks the calls queued behind it.
    std::vector<MessageCall> calls;
    calls.reserve(message->RpcCalls.size());
    std::size_t rows = 0, friendLookups = 0;
    bool writes = false;
    for (const auto& call : message->RpcCalls) {
        Base::Result<CheckedCall> checked = CheckCall(call, _limits.Functions);
        const auto refuseCall = [&](const std::string& why) {
            checked = Base::Fail(call.FunctionName.value_or("") + ": " + why);
        };
        if (checked && Writes(*checked) && !caller.DeviceId) refuseCall("the message names no device");
        if (checked) {
            const std::size_t callRows = RowsAskedFor(*checked);
            if (rows + callRows > _limits.MaxRows)
                refuseCall("the message asks for more than " + std::to_string(_limits.MaxRows) + " rows");
            else if (friendLookups + checked->FriendIds.size() > _limits.MaxFriendLookups)
                refuseCall("the message looks up more than " + std::to_string(_limits.MaxFriendLookups) +
                           " friend ids");
        }
        if (checked) {
            rows += RowsAskedFor(*checked);
            friendLookups += checked->FriendIds.size();
            writes = writes || Writes(*checked);
        }
        if (checked && checked->Kind == CheckedCall::Function::LinkGoogleId) {
            // Checked before the message runs, as the check may ask the platform.
            Base::Result<std::string> proven = _verifier ? _verifier->ProvenGoogleId(checked->Text)
                                                         : Base::Fail("platform sign-in checks are off");
            if (proven && WellFormedId(*proven, _limits.Functions.MaxTextLength)) {
                checked->Text = std::move(*proven);
            } else {
                checked =
                    Base::Fail("LinkGoogleId: " +
                               (proven ? std::string("the proven id is not well-formed") : proven.Error()));
            }
        }
        if (!checked)
            _log.Error("message from " + peer + ": call " + Printable(call.ID.value_or("?")) +
                       " refused: " + Printable(checked.Error()));
        calls.push_back({call.ID, checked ? std::optional<CheckedCall>(std::move(*checked)) : std::nullopt});
    }

    // Asked when the message is about to make a player; the message then fails, having changed nothing.
    bool newPlayerRefused = false;
    std::function<bool()> admitNewPlayer;
    if (_limits.NewPlayers.Burst > 0)
        admitNewPlayer = [&] { return _newPlayers.Take(peer, arrived) || !(newPlayerRefused = true); };

    RpcMessage answer;
    std::optional<std::int64_t> player;
    try {
        *committing = true;
        _service.RunMessage(
            caller, writes,
            [&](LeaderboardService::Session& session) {
                answer.RpcResponses = RunCalls(session, calls, _settings);
                player = session.PlayerId();
            },
            durable, admitNewPlayer);
    } catch (const std::exception& fault) {
        *committing = false;
        return refuse(500, std::string("the message failed: ") + fault.what());
    }
    if (newPlayerRefused) return refuse(429, "too many new players from this address");
    *summary =
        (player ? "player " + std::to_string(*player) : std::string("unknown player")) + " " + *summary;

    const DateTime now(_time.UtcTicks(), DateTimeKind::Utc);
    answer.CurrentTimeUtc = now;
    answer.CurrentLocalTime = now.ToLocalTime();
    handled.Body = Denovra::Utility::RpcMessageUtility::Serialize(answer, _keys);
    if (handled.Body.empty()) return refuse(500, "the answer could not be encoded");
    return handled;
}

}  // namespace Maivor::Server
