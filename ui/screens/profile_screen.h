#pragma once
// ProfileScreen ("Personalization"): before the first game a new player picks a name and a picture (one
// of the characters). Done checks the name (blanks around it do not count; 3 to 30 characters), hands
// name and picture to the server controller, records that the profile is set (NameSet) and goes on to
// the game. The back key does nothing here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "ui/screen_base.h"

namespace Engine {
class Image;
class Text;
class TextInput;
struct Sprite;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

// One picture a player may choose: the character's asset name (what the server and the leaderboard know
// it by), its art and the colour it is shown in.
struct ProfileIcon {
    std::string Name;
    const Engine::Sprite* Sprite = nullptr;
    Engine::Color Color;
};

class ProfileScreen : public ScreenBase {
  public:
    static constexpr std::string_view NameSetKey = "t-54093rnq8f37777j4-pi74s816n3";
    static constexpr const char* ShiftLeftHandler = "ProfileScreen.ShiftIconClick -1";
    static constexpr const char* ShiftRightHandler = "ProfileScreen.ShiftIconClick 1";
    static constexpr const char* DoneHandler = "ProfileScreen.Done";

    struct Parts {
        Engine::TextInput* NameInput;
        Engine::Image* Icon;
        Engine::Text* IconName;
    };
    ProfileScreen(Parts parts, int minNameLength, int maxNameLength);

    std::string_view Name() const override { return "Personalization"; }

    // Whether the player has completed the profile (stored; false until then).
    static bool NameSet();
    static void SetNameSet(bool set);
    // The pictures to choose from, in order; the leaderboard finds a player's picture here by its name.
    static const std::vector<ProfileIcon>& IconSprites();

    void ShiftIconClick(int shift);
    void Done();

    // The picture shown now (an index into IconSprites), and the name typed.
    int IconIndex() const { return _iconIndex; }
    std::string EnteredName() const;

  protected:
    void OnEnable() override;

  private:
    void ShowIcon();

    Parts _parts;
    int _minNameLength;
    int _maxNameLength;
    int _iconIndex = 0;
};

std::unique_ptr<Engine::Object> BuildProfileScreen(const Theme& theme);

}  // namespace Maivor::UI
