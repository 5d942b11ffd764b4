/*
 * Turns each server operation into a named call with boxed arguments on one RPC client, and turns
 * the loosely typed answer back into the caller's type, most often putting a default in place of a
 * failed or mistyped one. Awake picks the address and creates the client, so it must run before
 * Update or any operation, all of which use the client unchecked. Answers come back through
 * callbacks that resolve a promise or invoke the caller's function. The reachability answer is
 * static state with its own time stamp, so it outlives a single controller object.
 */
#include "framework/network/server_controller.h"

#include <limits>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "framework/engine_utility/game_time.h"
#include "framework/social/device_info.h"
#include "framework/social/player_icon_cache.h"
#include "framework/social/social_network_manager.h"
#include "framework/utility/callback_extensions.h"
#include "framework/utility/json_serializer.h"
#include "shared/rpc_argument.h"
#include "shared/rpc_message_utility.h"

namespace Denovra::Utility {

using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;

namespace {

template <class T>
AnyValue Value(T value) {
    return AnyValue::From(std::move(value));
}

// Narrows without wrapping: an answer of 2147483648 gives none, so the caller falls back to its
// default instead of seeing a negative number.
std::optional<std::int32_t> Int32Of(const AnyValue& result) {
    const auto value = result.AsInteger();
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// "http://127.0.0.1:7580/", "http://localhost/", "http://[::1]:7580/".
bool IsLoopbackAddress(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    // An IPv6 host has colons of its own, so it must be settled before the port is cut at the
    // first colon.
    if (host.starts_with("[")) return host.starts_with("[::1]");
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.starts_with("127.");
}

// Keeps three outcomes apart: a failed call gives an empty table, a good answer gives its rows,
// and a successful call whose result is not a table gives none.
std::optional<ServerController::LeaderboardRows> SliceResult(bool success, const AnyValue& result) {
    if (!success) return ServerController::LeaderboardRows{};
    if (const auto* rows = result.Get<ServerController::LeaderboardRows>()) return *rows;
    return std::nullopt;
}

}  // namespace

std::string ServerController::ServerAddress(ServerType type, std::int32_t index, const std::string& host,
                                            const std::string& configured) {
    switch (type) {
        case ServerType::Production:
            if (host.empty()) return {};
            // Index 0 gives port 7590 and 1 gives 7591; every other index, negative ones included,
            // gives 7592.
            return "http://" + host + ":" + (index == 0 ? "7590" : index == 1 ? "7591" : "7592") + "/";
        case ServerType::Development:
            if (host.empty()) return {};
            return "http://" + host + ":7580/";
        case ServerType::Local:
            return "http://127.0.0.1:7580/";
    }
    // Reached for a number outside the enum, which the settings file may hold, since it casts an
    // integer to the type.
    return configured;
}

void ServerController::Awake() {
    _instance = this;
    Ostrane::Messages::RegisterWireTypes();
    // The codec is shared with the server and knows no engine; in the game its faults belong in the log.
    RpcMessageUtility::SetErrorSink([](std::string_view line) { Engine::Log::Error(line); });
    const ClientProfile& profile = ClientProfile::Current();
    if (profile.ServerUrlOverride)
        _serverUrl = *profile.ServerUrlOverride;
    else
        _serverUrl = ServerAddress(profile.Server, profile.ServerIndex, profile.ServerHost,
                                   _serverUrl.empty() ? profile.ServerUrl : _serverUrl);
    _rpcClient = std::make_unique<RpcClient>(_serverUrl, RpcCallsKey, std::nullopt);
    _rpcClient->SetRoutineHost(this);
    if (_serverUrl.empty()) {
        // Calls then end at once with their defaults, and stored calls wait for a build that names a server.
        Engine::Log::Warning(
            "No game server is configured (\"ServerHost\" in the app profile, \"ServerUrl\" for another "
            "server "
            "type, or --server URL): the game stays offline");
        _rpcClient->SetReachability([] { return false; });
    }
    PlayerIconCache::SetRoutineHost(this);
}

void ServerController::Update() {
    _rpcClient->FlushRpcBuffer();
}

void ServerController::OnDestroy() {
    // A newer controller may have awoken and taken over the instance and the error sink;
    // destroying the older one must not clear them.
    if (_instance == this) {
        _instance = nullptr;
        RpcMessageUtility::SetErrorSink(nullptr);
    }
    // Checked apart from the instance, because the icon cache keeps its own record of which host
    // it runs on.
    if (PlayerIconCache::RoutineHost() == this) PlayerIconCache::SetRoutineHost(nullptr);
}

void ServerController::SetMyScore(std::int64_t score) {
    // The level is fixed at 0 here. HigherScore relies on this order, score first and level
    // second, so the two must change together.
    _rpcClient->AddRpcCall("SetMyScore", true, {Value(score), Value(std::int32_t{0})}, nullptr, false, false,
                           HigherScore);
}

std::optional<Array<Ostrane::Messages::RpcArgument>> ServerController::HigherScore(
    const Array<Ostrane::Messages::RpcArgument>& older, const Array<Ostrane::Messages::RpcArgument>& newer) {
    if (older.size() != 2 || newer.size() != 2) return std::nullopt;
    const auto olderScore = older[0].Arg().AsInteger();
    const auto newerScore = newer[0].Arg().AsInteger();
    const auto olderLevel = older[1].Arg().AsInteger();
    // The newer level is compared as an optional, so a missing or non-integer one differs from the
    // older level and also prevents the merge.
    if (!olderScore || !newerScore || !olderLevel || olderLevel != newer[1].Arg().AsInteger())
        return std::nullopt;
    // A score no game can make (a damaged store) would stand for real ones that the server then never
    // sees; it stays a call of its own, for the server to refuse.
    const auto makeable = [](std::int64_t score) {
        return score >= 0 && score <= std::numeric_limits<std::int32_t>::max();
    };
    if (!makeable(*olderScore) || !makeable(*newerScore)) return std::nullopt;
    // With older 900 and newer 700 on level 0, the older arguments are kept whole.
    return *olderScore > *newerScore ? older : newer;
}

Engine::Promise<std::optional<ServerController::LeaderboardRows>> ServerController::GetLeaderboardSlice(
    LeaderboardType type, int startPosition, int count, int level) {
    Engine::Promise<std::optional<LeaderboardRows>> promise;
    // The arguments go out as type, friends, level, start, count, which is not the order of this
    // method's parameters. The callback resolves its own copy of the promise, hence the mutable
    // lambda.
    _rpcClient->AddRpcCall(
        "GetLeaderboardSlice", false,
        {Value(type), Value(GetSocialFriends()), Value(std::int32_t{level}),
         Value(std::int32_t{startPosition}), Value(std::int32_t{count})},
        [promise](bool success, const AnyValue& result) mutable {
            promise.Resolve(SliceResult(success, result));
        },
        false, false);
    return promise;
}

Engine::Promise<std::optional<LeaderboardPlayerData>> ServerController::GetMyLeaderboardData(
    std::int64_t bestLocalScore, LeaderboardType leaderboardType, int level) {
    Engine::Promise<std::optional<LeaderboardPlayerData>> promise;
    _rpcClient->AddRpcCall(
        "GetMyLeaderboardData", false,
        {Value(leaderboardType), Value(GetSocialFriends()), Value(std::int32_t{level}),
         Value(bestLocalScore)},
        [promise](bool, const AnyValue& result) mutable {
            // The success flag is ignored: whatever the outcome, a result that is not a row
            // resolves to none, so callers cannot tell a failed call from an answer without a row.
            const auto* row = result.Get<LeaderboardPlayerData>();
            promise.Resolve(row ? std::optional(*row) : std::nullopt);
        },
        false, false);
    return promise;
}

Engine::Promise<int> ServerController::GetMaxLeaderboardPlace(LeaderboardType type, int level) {
    Engine::Promise<int> promise;
    _rpcClient->AddRpcCall(
        "GetMaxLeaderboardPlace", false, {Value(type), Value(GetSocialFriends()), Value(std::int32_t{level})},
        [promise](bool success, const AnyValue& result) mutable {
            // A failed call or an answer outside 32 bits counts as place 1; an answer of 0 is
            // passed on as it is.
            const auto places = success ? Int32Of(result) : std::nullopt;
            promise.Resolve(places.value_or(1));
        },
        false, false);
    return promise;
}

void ServerController::GetUtcTime(std::function<void(DateTime)> callback) {
    // Only the difference of two readings of this clock is used, so a constant error in it cancels
    // out.
    const std::int64_t requestTime = Time::Now().Ticks();
    _rpcClient->AddRpcCall(
        "GetUtcTimeTicks", false, {},
        [callback = std::move(callback), requestTime](bool success, const AnyValue& result) {
            const auto ticks = result.AsInteger();
            // Unlike the other callback operations, this one stays silent on failure, so a caller
            // must not wait for the callback to go on.
            if (!success || !ticks) return;
            // Assumes the server read its clock midway. Asked at tick 1000 and answered at 1400, a
            // server time of 5000 becomes 5200. Time the call spends waiting to be sent counts as
            // part of the trip.
            const std::int64_t halfTrip = (Time::Now().Ticks() - requestTime) / 2;
            SafeInvoke(callback, DateTime(*ticks + halfTrip, DateTimeKind::Utc));
        },
        false, false);
}

void ServerController::GetFriendProgress(std::function<void(std::optional<FriendProgress>)> callback) {
    _rpcClient->AddRpcCall(
        "GetFriendProgress", false, {},
        [callback = std::move(callback)](bool, const AnyValue& result) {
            // The callback runs even after a failure, with none when the result is not a progress
            // map; an empty map is still a real answer.
            const auto* progress = result.Get<FriendProgress>();
            SafeInvoke(callback, progress ? std::optional(*progress) : std::nullopt);
        },
        false, false);
}

void ServerController::SetOneSignalID(const std::string& id) {
    // No callback is passed, so the caller never learns whether the id arrived.
    _rpcClient->AddRpcCall("SetOneSignalID", false, {Value(id)}, nullptr, false, false);
}

void ServerController::GetLeaderboardSliceTest(std::function<void(std::optional<LeaderboardRows>)> callback,
                                               LeaderboardType type, int startPosition, int count,
                                               int level) {
    // Same argument order and same three outcomes as GetLeaderboardSlice, handed to a callback
    // instead of a promise.
    _rpcClient->AddRpcCall(
        "GetLeaderboardSliceTest", false,
        {Value(type), Value(GetSocialFriends()), Value(std::int32_t{level}),
         Value(std::int32_t{startPosition}), Value(std::int32_t{count})},
        [callback = std::move(callback)](bool success, const AnyValue& result) {
            SafeInvoke(callback, SliceResult(success, result));
        },
        false, false);
}

void ServerController::GetAdInterval(std::function<void(int)> callback) {
    _rpcClient->AddRpcCall(
        "GetAdInterval", false, {},
        [callback = std::move(callback)](bool success, const AnyValue& result) {
            // Falls back to 3 when the call fails or the answer does not fit 32 bits.
            const auto interval = success ? Int32Of(result) : std::nullopt;
            SafeInvoke(callback, interval.value_or(3));
        },
        false, true);
}

Array<std::string> ServerController::GetSocialFriends() {
    std::vector<std::string> ids;
    GetSocialFriends(&SocialNetwork::SocialNetworkManager::PlatformNetwork(), ids);
    return Array<std::string>(std::move(ids));
}

void ServerController::GetSocialFriends(const SocialNetwork::ISocialNetwork* network,
                                        std::vector<std::string>& friendIds) {
    // Without a network or a player the list is left as it was, so leaderboard calls go out with
    // no friends.
    if (!network || !network->Player()) return;
    // Appends without clearing the list. A friend without an id still adds an empty entry, while a
    // null friend is skipped.
    for (const auto& player : network->Player()->Friends())
        if (player) friendIds.push_back(player->SocialNetworkId().value_or(""));
}

bool ServerController::InternetReachable() {
    const std::int64_t now = Engine::Clock::LocalNowTicks();
    if (_lastInternetTestTime == 0 ||
        now - _lastInternetTestTime >
            static_cast<std::int64_t>(InternetTestIntervalSeconds * Engine::TicksPerSecond)) {
        // A probe replaces the whole test, the loopback exception too. That exception exists
        // because DeviceInfo::NetworkReachable skips loopback interfaces, so a server on this
        // machine would otherwise count as unreachable on a device without a network.
        if (_probe)
            _internetReachable = _probe();
        else
            _internetReachable =
                DeviceInfo::NetworkReachable() || (_instance && IsLoopbackAddress(_instance->_serverUrl));
        // A negative answer is kept for the interval as well, so a network that returns may be
        // noticed up to 15 seconds late.
        _lastInternetTestTime = now;
    }
    return _internetReachable;
}

void ServerController::SetReachabilityProbe(std::function<bool()> probe) {
    // The cached answer stays; call ResetInternetTest as well for the new probe to be asked at the
    // next read.
    _probe = std::move(probe);
}

void ServerController::ResetInternetTest() {
    _lastInternetTestTime = 0;
    _internetReachable = false;
}

}  // namespace Denovra::Utility
