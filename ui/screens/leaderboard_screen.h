#pragma once
// LeaderboardScreen ("Leaderboard"): the online boards of the game server, all players and the player's
// friends, each a LeaderboardDataViewer over the same list area; the all-players board is the one shown.
// Showing the screen reloads both boards afresh (their caches emptied) and brings the player's own place
// to the middle. While the shown board loads it says so; when the server cannot be reached it says that
// instead of waiting. Close and the back key go back to the window that opened it; the platform button
// opens the platform game service's own leaderboard.
#include <memory>
#include <string_view>

#include "shared/leaderboard_type.h"
#include "ui/screen_base.h"

namespace Engine {
class Object;
class ScrollView;
}  // namespace Engine

namespace Denovra::SocialNetwork {
class ISocialNetwork;
}

namespace Maivor::UI {

class LeaderboardDataViewer;
struct Theme;

class LeaderboardScreen : public ScreenBase {
  public:
    static constexpr const char* CloseHandler = "LeaderboardScreen.CloseClick";
    static constexpr const char* PlatformLeaderboardHandler = "LeaderboardScreen.PlatformLeaderboardClick";
    // The language whose players also know the second social network.
    static constexpr std::string_view BothNetworksLanguage = "russian";

    struct Parts {
        Engine::Object* LoadingLabel = nullptr;
        Engine::Object* ErrorLabel = nullptr;
        Engine::Object* FacebookOnlyContainer = nullptr;
        Engine::Object* FacebookAndVkContainer = nullptr;
        LeaderboardDataViewer* FriendsViewer = nullptr;
        LeaderboardDataViewer* AllTimeViewer = nullptr;
        Engine::ScrollView* ScrollRect = nullptr;
    };
    explicit LeaderboardScreen(Parts parts) : _parts(parts) {}

    std::string_view Name() const override { return "Leaderboard"; }
    void Back() override;
    void CloseClick();
    void PlatformLeaderboardClick();
    void SocialLogin(Denovra::SocialNetwork::ISocialNetwork& network);

    LeaderboardDataViewer& ActiveLeaderboardViewer() const;
    Engine::Object& SocialContainer() const;
    const Parts& GetParts() const { return _parts; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    Parts _parts;
    Ostrane::LeaderboardType _selectedLeaderboard = Ostrane::LeaderboardType::AllTime;
    // While a social sign-in runs, the labels are the sign-in's.
    bool _signingIn = false;
};

std::unique_ptr<Engine::Object> BuildLeaderboardScreen(const Theme& theme);

}  // namespace Maivor::UI
