#pragma once
// The platform network: sign-in to the platform game service, score publishing and its own views.
// With simulated sign-in (development builds on desktop) Login succeeds after 2 seconds without asking
// the service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/social/platform_game_service.h"
#include "framework/social/social_network.h"

namespace Denovra::SocialNetwork {

class GooglePlayNetwork final : public ISocialNetwork {
  public:
    static constexpr const char* LoginStateKey = "GooglePlayNetwork.LoginState";
    static constexpr float SimulatedLoginSeconds = 2.0f;

    GooglePlayNetwork(std::unique_ptr<IPlatformGameService> service, bool simulateLogin);

    bool AlwaysLogin = true;

    bool IsLoggedIn() const override;
    bool IsLoggingIn() const override { return _isLoggingIn; }
    bool StateRestored() const override { return _stateRestored; }
    const ISocialPlayer* Player() const override { return _player.get(); }
    Engine::Promise<bool> Login(bool publishActions) override;
    Engine::Promise<bool> Logout() override;
    Engine::Promise<bool> RestoreLoginState() override;
    Engine::Promise<bool> ShareImage(std::span<const std::uint8_t>, std::string_view,
                                     std::string_view) override {
        return Engine::Promise<bool>::Resolved(false);
    }
    void ReportProgress(std::string_view achievementId) override;
    void PublishScores(int score) override;
    void ShowLeaderBoardUI() override;
    void ShowAchievementsUI() override;

    static void StoreLoginState(bool state);
    static std::function<void(bool)> ErrorCheck(std::string name);
    Engine::Promise<bool> SimulateLogin();
    void IteratePostLoginActions();

    IPlatformGameService& Service() { return *_service; }

  private:
    void EndLogin(bool success, Engine::Promise<bool> promise);

    std::unique_ptr<IPlatformGameService> _service;
    std::unique_ptr<GooglePlayPlayer> _player;
    std::vector<std::function<void()>> _postLoginActions;
    bool _simulate;
    bool _simulatedLoggedIn = false;
    bool _isLoggingIn = false;
    bool _stateRestored = false;
    // Guards the answers of a sign-in against the network being gone.
    std::shared_ptr<GooglePlayNetwork*> _alive;
};

}  // namespace Denovra::SocialNetwork
