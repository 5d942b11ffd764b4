/*
 * Turns remote calls into checked calls and runs those against a leaderboard session. CheckCall
 * maps the function name to a kind, then reads the arguments through one ArgumentReader, which
 * gives either typed values or the text of the first failed check. RunCalls later takes the
 * entries of a message in order and answers each with its id, so a refused call still has its
 * place among the responses. Between the two steps the text of a LinkGoogleId call must be swapped
 * from token to platform id, because RunCalls passes it on as proven.
 */
#include "server/remote_functions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

#include "framework/utility/date_time.h"
#include "framework/utility/utf16.h"

namespace Maivor::Server {

using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;
using Ostrane::LeaderboardType;
using Ostrane::Messages::RpcArgument;
using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;
using Function = CheckedCall::Function;

namespace {

// Reads the arguments of one call by position. Each check returns false on failure and leaves its
// reason in Error, so checks can be chained with && and the first failure is the one reported. It
// keeps references to the call and the limits, so both must outlive it.
class ArgumentReader {
  public:
    ArgumentReader(const RpcCall& call, const FunctionLimits& limits) : _call(call), _limits(limits) {}

    // Why the last check failed.
    const std::string& Error() const { return _error; }

    // Must come before the other checks: they index Args without looking at its size.
    bool Count(std::size_t expected) {
        if (_call.Args.size() == expected) return true;
        return Fail("takes " + std::to_string(expected) + " arguments, not " +
                    std::to_string(_call.Args.size()));
    }
    // Both bounds are inclusive, and `out` is written only on success.
    bool Integer(std::size_t index, std::int64_t min, std::int64_t max, std::int64_t* out) {
        const auto value = _call.Args[index].Arg().AsInteger();
        if (!value || *value < min || *value > max)
            return Fail(Which(index) + " must be an integer from " + std::to_string(min) + " to " +
                        std::to_string(max));
        *out = *value;
        return true;
    }
    // Going through the 64-bit read with the 32-bit bounds makes the cast lossless: 2147483648 is
    // refused rather than wrapped to a negative number.
    bool Int32(std::size_t index, std::int32_t* out) {
        std::int64_t value = 0;
        if (!Integer(index, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), &value))
            return false;
        *out = static_cast<std::int32_t>(value);
        return true;
    }
    // Holding the right type is not enough: the value must also pass IsDefined before it reaches a
    // session.
    bool Board(std::size_t index, LeaderboardType* out) {
        const auto* type = _call.Args[index].Arg().Get<LeaderboardType>();
        if (type == nullptr || !Ostrane::IsDefined(*type))
            return Fail(Which(index) + " must be a leaderboard type");
        *out = *type;
        return true;
    }
    bool Texts(std::size_t index, std::vector<std::string>* out) {
        const RpcArgument& argument = _call.Args[index];
        // An untyped null counts as an empty list: `out` is left as it was, which is empty in the
        // fresh CheckedCall.
        if (argument.RawArg.IsNull() && !argument.TypeName) return true;  // no friends
        const auto* texts = argument.Arg().Get<Array<std::string>>();
        if (texts == nullptr) return Fail(Which(index) + " must be an array of texts");
        // The size is checked before the loop, so an oversized list is refused without examining
        // its ids.
        if (texts->size() > _limits.MaxFriendIds)
            return Fail(Which(index) + " holds more than " + std::to_string(_limits.MaxFriendIds) + " ids");
        // One bad id refuses the whole list, and nothing is copied to `out` until every id has
        // passed.
        for (const std::string& text : *texts)
            if (!WellFormedId(text, _limits.MaxTextLength))
                return Fail(Which(index) + " holds an id that is empty, too long or not well-formed");
        out->assign(texts->begin(), texts->end());
        return true;
    }
    // The limit counts bytes, not characters, and a text of exactly maxLength bytes passes.
    bool Text(std::size_t index, std::size_t maxLength, std::string* out) {
        const auto* text = _call.Args[index].Arg().Get<std::string>();
        if (text == nullptr) return Fail(Which(index) + " must be a text");
        if (text->size() > maxLength) return Fail(Which(index) + " is too long");
        *out = *text;
        return true;
    }

  private:
    // Messages count arguments from 1, so index 0 reads "argument 1".
    std::string Which(std::size_t index) const { return "argument " + std::to_string(index + 1); }
    // Returning false lets a check record its reason and end in one statement. A SetMyScore call
    // with three arguments gives "SetMyScore: takes 2 arguments, not 3".
    bool Fail(const std::string& what) {
        _error = _call.FunctionName.value_or("") + ": " + what;
        return false;
    }
    const RpcCall& _call;
    const FunctionLimits& _limits;
    std::string _error;
};

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

// Needs out.Kind set beforehand. The && chains run left to right, so Count guards the indexed
// reads after it. `level` must be a valid 32-bit integer but is then dropped. A failure can leave
// `out` partly filled, which is harmless because CheckCall then returns only the error.
bool CheckArguments(ArgumentReader& read, const FunctionLimits& limits, CheckedCall& out) {
    std::int32_t level = 0;
    switch (out.Kind) {
        case Function::SetMyScore:
            return read.Count(2) && read.Integer(0, 0, limits.MaxScore, &out.Score) && read.Int32(1, &level);
        case Function::GetLeaderboardSlice:
            return read.Count(5) && read.Board(0, &out.Type) && read.Texts(1, &out.FriendIds) &&
                   read.Int32(2, &level) && read.Int32(3, &out.Start) && read.Int32(4, &out.Count);
        // The score here may be any 64-bit integer, whereas SetMyScore accepts only 0 to MaxScore.
        case Function::GetMyLeaderboardData:
            return read.Count(4) && read.Board(0, &out.Type) && read.Texts(1, &out.FriendIds) &&
                   read.Int32(2, &level) &&
                   read.Integer(3, std::numeric_limits<std::int64_t>::min(), Int64Max, &out.Score);
        case Function::GetMaxLeaderboardPlace:
            return read.Count(3) && read.Board(0, &out.Type) && read.Texts(1, &out.FriendIds) &&
                   read.Int32(2, &level);
        case Function::SetOneSignalID:
            return read.Count(1) && read.Text(0, limits.MaxTextLength, &out.Text);
        case Function::LinkGoogleId:
            return read.Count(1) && read.Text(0, limits.MaxTokenLength, &out.Text);
        // The arguments of these kinds are not looked at. Unknown passes too, so an unrecognised
        // name ends in an empty response instead of an error.
        case Function::GetUtcTimeTicks:
        case Function::GetFriendProgress:
        case Function::GetAdInterval:
        case Function::Unknown:
            return true;
    }
    return true;
}

// The match is exact and case-sensitive, and two names share the slice function. The string_view
// keys point at literals, which live as long as the static map.
Function FunctionOf(std::string_view name) {
    static const std::map<std::string_view, Function> functions = {
        {"SetMyScore", Function::SetMyScore},
        {"GetLeaderboardSlice", Function::GetLeaderboardSlice},
        {"GetLeaderboardSliceTest", Function::GetLeaderboardSlice},
        {"GetMyLeaderboardData", Function::GetMyLeaderboardData},
        {"GetMaxLeaderboardPlace", Function::GetMaxLeaderboardPlace},
        {"GetUtcTimeTicks", Function::GetUtcTimeTicks},
        {"GetFriendProgress", Function::GetFriendProgress},
        {"SetOneSignalID", Function::SetOneSignalID},
        {"GetAdInterval", Function::GetAdInterval},
        {"LinkGoogleId", Function::LinkGoogleId},
    };
    const auto it = functions.find(name);
    return it == functions.end() ? Function::Unknown : it->second;
}

}  // namespace

Base::Result<CheckedCall> CheckCall(const RpcCall& call, const FunctionLimits& limits) {
    CheckedCall checked;
    checked.Id = call.ID;
    // A call without a name is looked up as "", which is not in the map and so becomes Unknown.
    // The kind has to be set before CheckArguments, which switches on it.
    checked.Kind = FunctionOf(call.FunctionName.value_or(""));
    ArgumentReader read(call, limits);
    if (!CheckArguments(read, limits, checked)) return Base::Fail(read.Error());
    return checked;
}

// The UTF-8 check comes first because the later byte tests rely on it: in valid text C2 is always
// a lead byte followed by 80 to BF, so testing the second byte against A0 is enough. C2 85 is
// refused, while C2 A0, a no-break space, passes.
bool WellFormedId(std::string_view text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength || !Denovra::Utility::IsValidUtf8(text)) return false;
    // These bytes are U+FFFD, the character decoders put in place of what they could not read;
    // different damaged ids could become equal through it.
    if (text.find("\xEF\xBF\xBD") != std::string_view::npos) return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-ASCII id would be refused as a control character.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
    return true;
}

std::size_t RowsAskedFor(const CheckedCall& call) {
    if (call.Kind != Function::GetLeaderboardSlice) return 0;
    // Clamping comes before the cast, since a negative count would otherwise become a huge size:
    // -5 gives 0.
    return static_cast<std::size_t>(std::clamp(call.Count, 0, LeaderboardService::MaxSliceCount));
}

// Nothing ties this list to the switch in RunCalls, so a new kind that changes stored data must be
// added here as well.
bool Writes(const CheckedCall& call) {
    return call.Kind == Function::SetMyScore || call.Kind == Function::SetOneSignalID ||
           call.Kind == Function::LinkGoogleId;
}

std::vector<RpcMessage::RpcResponse> RunCalls(LeaderboardService::Session& session,
                                              const std::vector<MessageCall>& calls,
                                              const FunctionSettings& settings) {
    std::vector<RpcMessage::RpcResponse> responses;
    responses.reserve(calls.size());
    for (const MessageCall& entry : calls) {
        // Made anew for each entry, because it is moved into the response. Kinds that set nothing
        // answer with it as it is.
        RpcArgument result;
        // A call that did not pass its checks never touches the session; it gets an empty result
        // under its own id.
        if (!entry.Checked) {
            responses.push_back({entry.Id, std::move(result)});
            continue;
        }
        const CheckedCall& call = *entry.Checked;
        switch (call.Kind) {
            case Function::SetMyScore:
                session.SetMyScore(call.Score);
                break;
            case Function::GetLeaderboardSlice:
                result = RpcArgument::Of(session.Slice(call.Type, call.FriendIds, call.Start, call.Count));
                break;
            case Function::GetMyLeaderboardData:
                result = RpcArgument::Of(session.MyData(call.Type, call.FriendIds, call.Score));
                break;
            case Function::GetMaxLeaderboardPlace:
                result = RpcArgument::Of(session.MaxPlace(call.Type, call.FriendIds));
                break;
            case Function::GetUtcTimeTicks:
                result = RpcArgument::Of(session.NowTicks());
                break;
            case Function::GetFriendProgress:
                // Always an empty map, but one that carries its type, unlike the untouched result
                // of a call that returns nothing.
                result = RpcArgument::Of(std::map<std::int32_t, Array<std::string>>());
                break;
            case Function::SetOneSignalID:
                session.SetOneSignalId(call.Text);
                break;
            case Function::GetAdInterval:
                result = RpcArgument::Of(settings.AdInterval);
                break;
            case Function::LinkGoogleId:
                // The handler has replaced the token with the platform id it proves.
                result = RpcArgument::Of(session.LinkProvenGoogleId(call.Text));
                break;
            case Function::Unknown:
                break;
        }
        responses.push_back({call.Id, std::move(result)});
    }
    return responses;
}

}  // namespace Maivor::Server
