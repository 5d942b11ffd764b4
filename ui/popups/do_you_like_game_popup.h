#pragma once
// DoYouLikeGamePopup ("Do You Like Game"): now and then after a game, the question whether the player likes
// the game. Yes leads to the rating screen, no to the feedback form; closing it answers nothing.
//
// The schedule lives in a stored record (LikeStatus): the question is first due after FirstTimeShowDelay
// new games, then SecondTimeShowInterval more, then every OtherTimesShowInterval; the schedule shows it at
// most MaxShows times, never again after a yes, and after a no only once the app has been updated (and
// AfterUpdateShowInterval new games later). The main menu's feedback button asks it at any time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/utility/json_type.h"
#include "ui/popup_base.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

struct Theme;

class DoYouLikeGamePopup : public PopupBase {
  public:
    static constexpr std::string_view YesClickName = "DoYouLikeGamePopup.YesClick";
    static constexpr std::string_view NoClickName = "DoYouLikeGamePopup.NoClick";
    static constexpr std::string_view CloseClickName = "DoYouLikeGamePopup.CloseClick";

    static constexpr const char* StatusKey = "y4623s23vti95mrv56e4196";
    static constexpr int FirstTimeShowDelay = 3;
    static constexpr int SecondTimeShowInterval = 5;
    static constexpr int OtherTimesShowInterval = 10;
    static constexpr int AfterUpdateShowInterval = 3;
    static constexpr int MaxShows = 5;

    struct LikeStatus {
        std::int32_t GamesToShowRemaining = FirstTimeShowDelay;  // new games still to start before it is due
        std::int32_t TotalShows = 0;                             // shown by the schedule so far
        std::optional<bool> Answer;                              // none until answered
        std::optional<std::string> ShownInVersion;               // the app version it was last shown in
        bool operator==(const LikeStatus&) const = default;
    };

    // The stored record ({3, 0, none, none} when nothing is stored or it cannot be read).
    static LikeStatus Status();
    static void SetStatus(const LikeStatus& status);
    // Whether the schedule may still ask: fewer than MaxShows showings, and no answer yet, or a no given in
    // another version of the app.
    static bool AllowShow();
    static bool LikesGame();
    // A new game started: one game nearer to the question.
    static void GameStarted();
    // Asks the question when it is due (the results screen, after a game); true when it was asked.
    static bool TryShow();

    std::string_view Name() const override { return "Do You Like Game"; }

    void YesClick();
    void NoClick();
    void CloseClick();
};

std::unique_ptr<Engine::Object> BuildDoYouLikeGamePopup(const Theme& theme);

}  // namespace Maivor::UI

template <>
struct Denovra::Utility::JsonType<Maivor::UI::DoYouLikeGamePopup::LikeStatus> {
    using T = Maivor::UI::DoYouLikeGamePopup::LikeStatus;
    static constexpr std::string_view Name = "Maivor.UI.DoYouLikeGamePopup+LikeStatus";
    static constexpr std::string_view Module = "Maivor";
    static constexpr bool IsValueType = true;
    static constexpr auto Members = std::make_tuple(
        Field("GamesToShowRemaining", &T::GamesToShowRemaining), Field("TotalShows", &T::TotalShows),
        Field("Answer", &T::Answer), Field("ShownInVersion", &T::ShownInVersion));
};
