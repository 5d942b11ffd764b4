#pragma once
// DevGameSave: save slots for games in progress, on builds that carry the debug tools (it removes its
// object on a production build). Saving copies the current game's action log into a slot with a small
// record of the round it was saved in; loading makes a slot's log the saved progress, which the next game
// start rebuilds (the main menu's continue). Each slot has a save and a load button whose labels say what
// the slot holds ("Save to level 3", "Load none").
//
// Handlers for test scripts: "DevGameSave.SaveToSlot N", "DevGameSave.LoadFromSlot N" (N from 0).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "framework/utility/json_type.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class DevGameSave : public Engine::Component {
  public:
    // The preference keys of slot i: these texts followed by i in decimal.
    static constexpr const char* SaveSlotInfoKey = "m756vhtm5hezcn42ryuemk8q";
    static constexpr const char* SaveSlotDataKey = "r0yss17bkzt5b3omrjt8e8ti";
    static constexpr const char* ValidVersion = "1";
    static constexpr const char* SaveToSlotHandler = "DevGameSave.SaveToSlot";
    static constexpr const char* LoadFromSlotHandler = "DevGameSave.LoadFromSlot";

    // The stored record of a slot.
    struct SaveInfo {
        std::string Version;
        std::int32_t LevelIndex = 0;  // the game's round index when it was saved
    };

    // One save text and one load text per slot: slot i is the i-th of each.
    DevGameSave(std::vector<Engine::Text*> saveTexts, std::vector<Engine::Text*> loadTexts)
        : _saveTexts(std::move(saveTexts)), _loadTexts(std::move(loadTexts)) {}

    // Stores the current saved game's log in slot i; nothing without a saved game.
    void SaveToSlot(int slot);
    // Makes slot i's log the saved progress; "Error loading" for a slot with nothing valid in it.
    void LoadFromSlot(int slot);
    void Refresh();

    // The slot's record when it is valid (stored, of the version "1").
    static std::optional<SaveInfo> ReadSlot(int slot);

  protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

  private:
    std::vector<Engine::Text*> _saveTexts;
    std::vector<Engine::Text*> _loadTexts;
};

constexpr int DevGameSaveSlots = 3;
constexpr float DevGameSaveRowHeight = 72;
constexpr float DevGameSaveRowGap = 14;
// The slots' two rows (save, load) from the top of their place; `width` is the place's width.
std::unique_ptr<Engine::Object> BuildDevGameSave(const Theme& theme, float width);

}  // namespace Maivor::UI

template <>
struct Denovra::Utility::JsonType<Maivor::UI::DevGameSave::SaveInfo> {
    using T = Maivor::UI::DevGameSave::SaveInfo;
    static constexpr std::string_view Name = "Maivor.UI.DevGameSave+SaveInfo";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("Version", &T::Version), Field("LevelIndex", &T::LevelIndex));
};
