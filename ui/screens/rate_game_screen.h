#pragma once
// RateGameScreen ("Rate Game"): reached when the player says they like the game; rate opens the app's store
// page (the profile's StoreUrl, through the platform's UrlOpener) and remembers that the player rated, later
// goes back. The back key does nothing here. A stored record (StatusData) counts the showings and new
// games.
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/utility/json_type.h"
#include "ui/screen_base.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

struct Theme;

class RateGameScreen : public ScreenBase {
  public:
    static constexpr std::string_view RateClickName = "RateGameScreen.RateClick";
    static constexpr std::string_view LaterClickName = "RateGameScreen.LaterClick";

    static constexpr const char* StatusKey = "2w152njt039ekq-2vjunhx94xq0";
    static constexpr int ShowInterval = 5;
    static constexpr int MaxShows = 5;

    struct StatusData {
        std::int32_t GamesToShowRemaining = 0;
        std::int32_t TotalShows = 0;
        bool Rated = false;
        bool operator==(const StatusData&) const = default;
    };

    static StatusData Status();
    static void SetStatus(const StatusData& status);
    // Fewer than MaxShows showings, not rated yet, and the player said they like the game.
    static bool AllowShow();
    static void GameStarted();

    std::string_view Name() const override { return "Rate Game"; }

    void RateClick();
    void LaterClick();

  protected:
    void OnEnable() override;
};

std::unique_ptr<Engine::Object> BuildRateGameScreen(const Theme& theme);

}  // namespace Maivor::UI

template <>
struct Denovra::Utility::JsonType<Maivor::UI::RateGameScreen::StatusData> {
    using T = Maivor::UI::RateGameScreen::StatusData;
    static constexpr std::string_view Name = "Maivor.UI.RateGameScreen+StatusData";
    static constexpr std::string_view Module = "Maivor";
    static constexpr bool IsValueType = true;
    static constexpr auto Members =
        std::make_tuple(Field("GamesToShowRemaining", &T::GamesToShowRemaining),
                        Field("TotalShows", &T::TotalShows), Field("Rated", &T::Rated));
};
