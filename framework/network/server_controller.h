#pragma once
// The one object through which the game talks to its server: it picks the address from the profile,
// owns the remote call client and flushes it every frame, offers one operation per remote function with
// the callers' result types, and answers whether the internet is reachable.
//
// A screen asks and gets a promise (resolved, never rejected, with the table's default on failure):
//   ServerController::Instance()->GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0)
//       .Then([this](int places) { ShowPlaces(places); });
// or passes a callback (GetUtcTime, GetFriendProgress, GetAdInterval, GetLeaderboardSliceTest).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/promise.h"
#include "framework/network/rpc_client.h"
#include "framework/social/client_profile.h"
#include "framework/social/social_network.h"
#include "framework/utility/date_time.h"
#include "framework/utility/json_type.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"

namespace Denovra::Utility {

class ServerController final : public Engine::Component {
  public:
    using ServerType = Denovra::Utility::ServerType;
    using LeaderboardRows = Array<Ostrane::LeaderboardPlayerData>;
    using FriendProgress = std::map<std::int32_t, Array<std::string>>;

    static constexpr const char* RpcCallsKey = "RpcClient.RpcCalls";
    static constexpr double InternetTestIntervalSeconds = 15.0;

    static ServerController* Instance() { return _instance; }

    // The address of a server type and index; `configured` for a type outside the table; empty (no server,
    // the game stays offline) for a production or development server without a host.
    static std::string ServerAddress(ServerType type, std::int32_t index, const std::string& host,
                                     const std::string& configured);

    const std::string& ServerUrl() const { return _serverUrl; }
    // Before the object awakes: the address for a server type outside the table.
    void SetServerUrl(std::string url) { _serverUrl = std::move(url); }
    RpcClient& Client() { return *_rpcClient; }

    // Stored until a message carrying it is answered, folded with the stored and pending scores into one
    // call of the highest (HigherScore).
    void SetMyScore(std::int64_t score);
    // The SetMyScore merge: the arguments of the call with the higher score (the newer one on a tie); none
    // unless both are a score a game can make (0 to the 32-bit maximum) and the same level. The server keeps
    // each board's best and all stored calls go out together, so the highest score alone leaves it with the
    // same boards.
    static std::optional<Array<Ostrane::Messages::RpcArgument>> HigherScore(
        const Array<Ostrane::Messages::RpcArgument>& older,
        const Array<Ostrane::Messages::RpcArgument>& newer);
    Engine::Promise<std::optional<LeaderboardRows>> GetLeaderboardSlice(Ostrane::LeaderboardType type,
                                                                        int startPosition, int count,
                                                                        int level);
    Engine::Promise<std::optional<Ostrane::LeaderboardPlayerData>> GetMyLeaderboardData(
        std::int64_t bestLocalScore, Ostrane::LeaderboardType leaderboardType, int level);
    Engine::Promise<int> GetMaxLeaderboardPlace(Ostrane::LeaderboardType type, int level);
    void GetUtcTime(std::function<void(DateTime)> callback);
    void GetFriendProgress(std::function<void(std::optional<FriendProgress>)> callback);
    void SetOneSignalID(const std::string& id);
    void GetLeaderboardSliceTest(std::function<void(std::optional<LeaderboardRows>)> callback,
                                 Ostrane::LeaderboardType type, int startPosition, int count, int level);
    void GetAdInterval(std::function<void(int)> callback);

    // Operations the server has no function for: they send nothing.
    void RateGame() {}
    void ResetProgress() {}
    void SetNameAndIcon(const std::string&, const std::string&) {}
    void SendFeedback(const std::string&, const std::string&) {}

    static Array<std::string> GetSocialFriends();
    static void GetSocialFriends(const SocialNetwork::ISocialNetwork* network,
                                 std::vector<std::string>& friendIds);

    // Tested again when more than 15 seconds have passed since the last test.
    static bool InternetReachable();
    // The platform's answer to "is any network reachable" (tests put in their own); none: the device's.
    static void SetReachabilityProbe(std::function<bool()> probe);
    // Forgets the last test, so the next read tests again.
    static void ResetInternetTest();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    inline static ServerController* _instance = nullptr;
    inline static std::int64_t _lastInternetTestTime = 0;  // local ticks; 0 is the minimum date
    inline static bool _internetReachable = false;
    inline static std::function<bool()> _probe;

    std::string _serverUrl;
    std::unique_ptr<RpcClient> _rpcClient;
};

}  // namespace Denovra::Utility
