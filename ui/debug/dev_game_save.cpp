/*
 * Copies the game in progress into numbered slots in the encrypted player preferences and brings a
 * slot's copy back. A slot takes two entries, the log and a small record; the record supplies the
 * label text and decides, through ReadSlot, whether the slot counts as filled. BuildDevGameSave
 * lays out the buttons, then adds the component and binds the clicks to it.
 */
#include "ui/debug/dev_game_save.h"

#include "core/records/saved_game.h"
#include "engine/runtime/log.h"
#include "engine/sdl/text.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/debug/debug_build.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {

using Denovra::Utility::EncryptedPlayerPrefs;

namespace {

constexpr float CaptionWidth = 120;
constexpr float RowHeight = DevGameSaveRowHeight;
constexpr float RowGap = DevGameSaveRowGap;
constexpr float ButtonGap = 12;
constexpr float TextSize = 30;

std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// Slots count from 0 in keys and handlers but from 1 in messages: the key of slot 2 ends in 2,
// while the player reads "Slot 3".
std::string SlotName(int slot) {
    return "Slot " + std::to_string(slot + 1);
}

void ShowMessage(std::string text) {
    (void)ScreenManager::ShowPopup(PopupType::Ok, std::move(text));
}

}  // namespace

void DevGameSave::Awake() {
    if (!DebugToolsPresent()) GetObject().Destroy();
}

// Closed storage, a missing record and a record of another version all read as an empty slot.
std::optional<DevGameSave::SaveInfo> DevGameSave::ReadSlot(int slot) {
    if (!EncryptedPlayerPrefs::IsOpen()) return std::nullopt;
    std::optional<SaveInfo> info =
        EncryptedPlayerPrefs::GetObjectOrEmpty<SaveInfo>(SlotKey(SaveSlotInfoKey, slot));
    if (!info || info->Version != ValidVersion) return std::nullopt;
    return info;
}

void DevGameSave::Refresh() {
    // Runs to the end of the longer list and checks both indexes, so lists of unequal length and
    // null entries are tolerated.
    for (std::size_t i = 0; i < _saveTexts.size() || i < _loadTexts.size(); ++i) {
        const std::optional<SaveInfo> info = ReadSlot(static_cast<int>(i));
        const std::string held = info ? "level " + std::to_string(info->LevelIndex) : std::string("none");
        if (i < _saveTexts.size() && _saveTexts[i]) _saveTexts[i]->SetText("Save to " + held);
        if (i < _loadTexts.size() && _loadTexts[i]) _loadTexts[i]->SetText("Load " + held);
    }
}

void DevGameSave::SaveToSlot(int slot) {
    const Core::SavedGame* game = Core::SavedGame::Current();
    if (!game) return;
    const SaveInfo info{ValidVersion, game->RoundIndex};
    // The log first: a record is only written for a slot whose log is stored.
    Base::Result<void> stored =
        EncryptedPlayerPrefs::SetObject(SlotKey(SaveSlotDataKey, slot), game->GenerateGameSave());
    // After this line, stored holds the result of the last write tried, so the one check below
    // covers both.
    if (stored) stored = EncryptedPlayerPrefs::SetObject(SlotKey(SaveSlotInfoKey, slot), info);
    if (!stored) {
        Engine::Log::Error(SlotName(slot) + " not saved: " + stored.Error());
        ShowMessage("Error saving");
        return;
    }
    ShowMessage(SlotName(slot) + " saved");
    Refresh();
}

void DevGameSave::LoadFromSlot(int slot) {
    std::optional<std::string> text;
    // The record is tested first, so a log saved under another version is not loaded.
    if (ReadSlot(slot))
        text = EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(SlotKey(SaveSlotDataKey, slot));
    // A record without its log is as empty as no record: nothing is changed.
    if (!text || text->empty()) {
        ShowMessage("Error loading");
        return;
    }
    Core::SavedGame::SetGameSave(*text);
    // No Refresh is needed here: loading changes no slot, so the labels still hold.
    ShowMessage(SlotName(slot) + " loaded");
}

std::unique_ptr<Engine::Object> BuildDevGameSave(const Theme& theme, float width) {
    auto root = WindowRoot("Save Slots");
    // For a width of 900: (900 - 120 - 2 * 12) / 3 = 252 per button, so they start at 120, 384 and
    // 648, and the last ends at 900.
    const float buttonWidth =
        (width - CaptionWidth - static_cast<float>(DevGameSaveSlots - 1) * ButtonGap) / DevGameSaveSlots;
    std::vector<Engine::Text*> saveTexts, loadTexts;
    std::vector<std::pair<Engine::Object*, Engine::Object*>> buttons;
    for (int row = 0; row < 2; ++row) {
        const float top = static_cast<float>(row) * (RowHeight + RowGap);
        Engine::Text& caption = TextOf(root->AddChild(
            Label(theme, TextStyle::Caption, Place::TopLeft(0, top, CaptionWidth, RowHeight))));
        caption.SetFontSize(TextSize + 2);
        caption.SetAlignment(Engine::TextAnchor::MiddleLeft);
        caption.SetText(row == 0 ? "Save" : "Load");
        for (int slot = 0; slot < DevGameSaveSlots; ++slot) {
            const float x = CaptionWidth + static_cast<float>(slot) * (buttonWidth + ButtonGap);
            Engine::Object& button = root->AddChild(
                Button(theme, ButtonStyle::Secondary, {}, Place::TopLeft(x, top, buttonWidth, RowHeight)));
            SetTextSize(button, TextSize);
            (row == 0 ? saveTexts : loadTexts).push_back(&TextOf(button));
            // The save row comes first and adds a pair per slot; the load row then fills in the
            // second half by index, so the rows cannot swap order.
            if (row == 0)
                buttons.emplace_back(&button, nullptr);
            else
                buttons[static_cast<std::size_t>(slot)].second = &button;
        }
    }
    auto& saves = root->AddComponent<DevGameSave>(std::move(saveTexts), std::move(loadTexts));
    for (int slot = 0; slot < DevGameSaveSlots; ++slot) {
        const auto& [save, load] = buttons[static_cast<std::size_t>(slot)];
        // The slot is captured by value, since the loop variable is gone when a click comes; the
        // component is captured by reference and lives on the root.
        OnClick(*save, std::string(DevGameSave::SaveToSlotHandler) + " " + std::to_string(slot),
                [&saves, slot] { saves.SaveToSlot(slot); });
        OnClick(*load, std::string(DevGameSave::LoadFromSlotHandler) + " " + std::to_string(slot),
                [&saves, slot] { saves.LoadFromSlot(slot); });
    }
    return root;
}

}  // namespace Maivor::UI
