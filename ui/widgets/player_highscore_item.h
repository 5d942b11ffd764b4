#pragma once
// PlayerHighscoreItem: one row of a leaderboard: the place, the player's picture and name, the score, and
// a background and highlights in the look of the row's kind (the local player, a friend, the first three
// places, anyone else). Showing the same score, place and name again changes nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Maivor::UI {

class RoundedBox;
struct Theme;

class PlayerHighscoreItem : public Engine::Component {
  public:
    enum class Place { You = 0, Friend = 1, Other = 2, First = 3, Second = 4, Third = 5 };
    // The look of one kind of row: the background's colour and the highlights' (hidden when clear).
    struct PlaceSprites {
        Place Kind;
        Engine::Color Main;
        Engine::Color HighlightColor;
    };
    struct Parts {
        Engine::Text* ScoreLabel = nullptr;
        Engine::Text* PlaceLabel = nullptr;
        Engine::Text* NameLabel = nullptr;  // optional
        Engine::Image* PlayerIcon = nullptr;
        RoundedBox* MainBack = nullptr;
        std::vector<Engine::Image*> Highlights;
        std::vector<PlaceSprites> Looks;
    };
    explicit PlayerHighscoreItem(Parts parts) : _parts(std::move(parts)) {}

    // The kind of row for these data.
    static Place KindOf(int place, bool me, bool friendRow);
    // The score as shown: thousands separated by commas, no decimals.
    static constexpr std::string_view ScoreFormat = "N0";
    static std::string FormatScore(std::int64_t score);

    void SetData(std::int64_t score, int place, const std::string& playerName,
                 const std::string& playerIconUri, bool me, bool friendRow);

    Place ShownKind() const { return _shownKind; }
    const Parts& GetParts() const { return _parts; }

  private:
    void ShowIcon(const std::string& playerIconUri, const std::string& playerName);
    void ShowKind(Place kind);

    Parts _parts;
    std::int64_t _prevScore = -1;
    int _prevPlace = -1;
    std::string _prevPlayerName;
    bool _shown = false;
    Place _shownKind = Place::Other;
};

// A row, dormant: put it in with AddChild and fill it with SetData.
std::unique_ptr<Engine::Object> BuildPlayerHighscoreItem(const Theme& theme);

}  // namespace Maivor::UI
