#pragma once
// The remote functions of the game server: each call of a message is checked against its function's
// arguments first; a call that fails the check is refused on its own (its answer is an empty result)
// and the other calls run in order in one session of the leaderboard service.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "server/leaderboard_service.h"
#include "shared/rpc_message.h"

namespace Maivor::Server {

struct FunctionLimits {
    // The highest score SetMyScore takes: the game counts its score in a 32-bit signed cell, so no game
    // can reach more.
    std::int64_t MaxScore = 2'147'483'647;
    std::size_t MaxFriendIds = 500;
    std::size_t MaxTextLength = 256;    // friend ids and other texts
    std::size_t MaxTokenLength = 4096;  // platform sign-in tokens
};

// A call whose arguments have been checked.
struct CheckedCall {
    enum class Function {
        SetMyScore,
        GetLeaderboardSlice,
        GetMyLeaderboardData,
        GetMaxLeaderboardPlace,
        GetUtcTimeTicks,
        GetFriendProgress,
        SetOneSignalID,
        GetAdInterval,
        LinkGoogleId,  // proves the platform id of the caller with a sign-in token
        Unknown,       // answered with a null result
    };
    std::optional<std::string> Id;
    Function Kind = Function::Unknown;
    Ostrane::LeaderboardType Type = Ostrane::LeaderboardType::AllTime;
    std::vector<std::string> FriendIds;
    std::int64_t Score = 0;  // SetMyScore's score, GetMyLeaderboardData's best local score
    std::int32_t Start = 0;
    std::int32_t Count = 0;
    std::string Text;
};

// The checked call, or the reason the call is malformed.
Base::Result<CheckedCall> CheckCall(const Ostrane::Messages::RpcCall& call, const FunctionLimits& limits);

// Whether text can stand as a player's id: 1 to maxLength bytes of valid UTF-8 without control
// characters and without U+FFFD, which is what the reader makes of lone surrogates; such ids are refused
// rather than folded together with others.
bool WellFormedId(std::string_view text, std::size_t maxLength);

// The leaderboard rows the call may answer with (a slice's count, cut to the largest slice).
std::size_t RowsAskedFor(const CheckedCall& call);

// Whether the call writes (and therefore needs to know who calls).
bool Writes(const CheckedCall& call);

struct FunctionSettings {
    std::int32_t AdInterval = 3;
};

// A call of a message as the handler passed it on: checked, or refused with an empty result.
struct MessageCall {
    std::optional<std::string> Id;
    std::optional<CheckedCall> Checked;  // none: refused
};

// Runs the calls in order and gives one response per call, in the same order.
std::vector<Ostrane::Messages::RpcMessage::RpcResponse> RunCalls(LeaderboardService::Session& session,
                                                                 const std::vector<MessageCall>& calls,
                                                                 const FunctionSettings& settings);

}  // namespace Maivor::Server
