// The save slots of the debug panel over a real game: saving a round and loading it back as the saved
// progress that the next game rebuilds, empty and foreign slots, and their absence on a production build.
#include "ui/debug/dev_game_save.h"

#include <gtest/gtest.h>

#include "core/records/saved_game.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/ui/debug/debug_fixture.h"
#include "ui/screens/post_level_screen.h"

namespace Maivor::UI::Testing {
namespace {

using Denovra::Utility::EncryptedPlayerPrefs;

std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

std::optional<std::string> SavedProgress() {
    return EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(Core::SavedGame::ActionsKey);
}

std::string SlotHandler(const char* handler, int slot) {
    return std::string(handler) + " " + std::to_string(slot);
}

TEST_F(DebugToolsTest, ARoundSavedToASlotIsTheGameTheNextStartRebuildsAfterLoading) {
    // Into the second round, so the saved round is not where a new game begins.
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    WinRound();
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));
    PlayToGameScreen();
    PauseTheRound();
    Core::Game* game = Core::Game::Current();
    const int round = game->RoundIndex;
    ASSERT_GT(round, 0);
    const std::string level = "level " + std::to_string(round);
    EXPECT_TRUE(Shows(PauseWindow(), "Load none"));

    ASSERT_TRUE(Press(SlotHandler(DevGameSave::SaveToSlotHandler, 1)));
    EXPECT_TRUE(PopupShows("Slot 2 saved"));
    EXPECT_TRUE(Shows(PauseWindow(), "Save to " + level));
    EXPECT_TRUE(Shows(PauseWindow(), "Load " + level));
    EXPECT_TRUE(Shows(PauseWindow(), "Load none"));  // the other slots
    const std::string saved = Core::SavedGame::Current()->GenerateGameSave();

    // The game is left and its stored progress dropped; loading the slot brings the round back.
    ASSERT_TRUE(Press(PauseScreen::ExitHandler));
    ASSERT_TRUE(StepUntilScreen(ScreenType::MainMenu));
    Core::SavedGame::ClearSavedState();
    ScreenManager::ShowScreen(ScreenType::Pause);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Pause));
    ASSERT_TRUE(Press(SlotHandler(DevGameSave::LoadFromSlotHandler, 1)));
    EXPECT_TRUE(PopupShows("Slot 2 loaded"));
    EXPECT_EQ(SavedProgress(), saved);
    EXPECT_TRUE(Core::SavedGame::ProgressSaved());
    const Core::Game& rebuilt = StartGame();
    EXPECT_EQ(static_cast<int>(rebuilt.RoundIndex), round);
}

TEST_F(DebugToolsTest, SlotsWithoutAValidRecordReadAsNoneAndLoadNothing) {
    // Slot 0 is empty; slot 1 holds a log under a record of another version.
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject(SlotKey(DevGameSave::SaveSlotInfoKey, 1),
                                                DevGameSave::SaveInfo{"2", 7}));
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject(SlotKey(DevGameSave::SaveSlotDataKey, 1),
                                                std::string("another log")));
    PauseARound();
    Core::SavedGame::SetGameSave("kept progress");
    EXPECT_FALSE(Shows(PauseWindow(), "Load level 7"));
    EXPECT_FALSE(Shows(PauseWindow(), "Save to level 7"));
    EXPECT_FALSE(DevGameSave::ReadSlot(1));
    for (int slot : {0, 1}) {
        ASSERT_TRUE(Press(SlotHandler(DevGameSave::LoadFromSlotHandler, slot)));
        EXPECT_TRUE(PopupShows("Error loading")) << slot;
        EXPECT_EQ(SavedProgress(), "kept progress") << slot;
    }
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(SlotKey(DevGameSave::SaveSlotInfoKey, 0)));
}

TEST_F(DebugToolsTest, AProductionBuildHasNoSaveSlots) {
    UseProductionProfile();
    PauseARound();
    EXPECT_FALSE(Press(SlotHandler(DevGameSave::SaveToSlotHandler, 0)));
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(SlotKey(DevGameSave::SaveSlotInfoKey, 0)));
}

}  // namespace
}  // namespace Maivor::UI::Testing
