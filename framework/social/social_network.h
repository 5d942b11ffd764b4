#pragma once
// A social network the local player can be signed in to.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/promise.h"
#include "framework/social/social_player.h"

namespace Denovra::SocialNetwork {

class ISocialNetwork {
  public:
    virtual ~ISocialNetwork() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoggingIn() const = 0;
    // The sign-in state of the start has been settled.
    virtual bool StateRestored() const = 0;
    // None when no player is known.
    virtual const ISocialPlayer* Player() const = 0;
    virtual Engine::Promise<bool> Login(bool publishActions) = 0;
    virtual Engine::Promise<bool> Logout() = 0;
    virtual Engine::Promise<bool> RestoreLoginState() = 0;
    virtual Engine::Promise<bool> ShareImage(std::span<const std::uint8_t> picture, std::string_view text,
                                             std::string_view url) = 0;
    virtual void ReportProgress(std::string_view achievementId) = 0;
    virtual void PublishScores(int score) = 0;
    virtual void ShowLeaderBoardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace Denovra::SocialNetwork
