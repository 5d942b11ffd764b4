#pragma once
// The device's own identity: a stable player id that every server message carries.
#include <memory>

#include "framework/social/social_network.h"

namespace Denovra::SocialNetwork {

class InternalSocialNetwork final : public ISocialNetwork {
  public:
    static constexpr const char* DeviceIDKey = "InternalSocialNetwork.DeviceID";

    // The id stored under DeviceIDKey; on first use the device's unique identifier, stored there.
    static std::string PlayerId();

    bool IsLoggedIn() const override;
    bool IsLoggingIn() const override { return false; }
    bool StateRestored() const override { return _stateRestored; }
    const ISocialPlayer* Player() const override { return _player.get(); }
    Engine::Promise<bool> Login(bool publishActions) override;
    Engine::Promise<bool> Logout() override;
    Engine::Promise<bool> RestoreLoginState() override { return Login(false); }
    Engine::Promise<bool> ShareImage(std::span<const std::uint8_t>, std::string_view,
                                     std::string_view) override {
        return Engine::Promise<bool>::Resolved(false);
    }
    void ReportProgress(std::string_view) override {}
    void PublishScores(int) override {}
    void ShowLeaderBoardUI() override {}
    void ShowAchievementsUI() override {}

  private:
    std::unique_ptr<InternalPlayer> _player;
    bool _stateRestored = false;
};

}  // namespace Denovra::SocialNetwork
