/*
 * Builds the settings window and keeps its five rows in step with settings that are stored
 * elsewhere. A switch handler flips the stored value and then rereads all the rows, and enabling
 * the screen rereads them too, so the screen holds no copy of a setting. The handlers that leave
 * the screen first have to win the hiding press. A separate layout component on the same root
 * rearranges the rows and the character after the builder has placed them at full height.
 */
#include "ui/screens/options_screen.h"

#include <iterator>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/device/vibrator.h"
#include "framework/localization/localization.h"
#include "ui/common/color_blind_mode.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {
namespace {

using Common::SoundController;
using Denovra::Localization::Localization;

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float RowsTop = 380;
constexpr float RowHeight = 150;
constexpr float RowStep = RowHeight + 30;
constexpr float CloseBottom = 150;
// "About the game" (the info screen, with the help and the credits): a text-only button under Close.
constexpr float AboutBottom = 40;
// The button's top edge is at 40 + 90 = 130, which leaves 20 below the close button at 150.
constexpr float AboutHeight = 90;
// The character in the room left between the rows and the button, and its colour.
constexpr std::string_view SpotIcon = "Frog";
constexpr std::string_view SpotColor = "Green";

// A display where the character would get less room than this under the rows at their full height (a
// 16:9 phone) sets the rows closer and a little lower, so the character keeps a fair size.
constexpr float MinCharacterRoom = 400;
// With five rows the compact set ends at 340 + 5 * 148 = 1080 instead of 380 + 5 * 180 = 1280,
// which gives the character 200 more.
constexpr float CompactRowsTop = 340;
constexpr float CompactRowHeight = 128;
constexpr float CompactRowStep = CompactRowHeight + 20;

// Places the rows and the character's room for the display's height, every frame.
class OptionsLayout final : public Engine::Component {
  public:
    OptionsLayout(std::vector<Engine::Object*> rows, Engine::Object& spot, float gap, float bottom)
        : _rows(std::move(rows)), _spot(spot), _gap(gap), _bottom(bottom) {}

  protected:
    void LateUpdate() override {
        Engine::Object* parent = _spot.Parent();
        const float height = parent ? Engine::RectTransform::Of(*parent).Size().Y : 0;
        const float count = static_cast<float>(_rows.size());
        // The test always uses the full-height numbers, not the rows' present places, so the
        // choice cannot flip back and forth between frames. With five rows it turns compact when
        // the height is below 1680 plus the gap and the bottom room. Without a parent the height
        // is 0, which also gives compact.
        const bool compact = height - _bottom - (RowsTop + count * RowStep + _gap) < MinCharacterRoom;
        const float top = compact ? CompactRowsTop : RowsTop;
        const float step = compact ? CompactRowStep : RowStep;
        for (std::size_t i = 0; i < _rows.size(); ++i) {
            auto& rect = Engine::RectTransform::Of(*_rows[i]);
            rect.AnchoredPosition.Y = top + static_cast<float>(i) * step;
            rect.SizeDelta.Y = compact ? CompactRowHeight : RowHeight;
        }
        auto& room = Engine::RectTransform::Of(_spot);
        room.AnchoredPosition.Y = top + count * step + _gap;
        // The character's area is stretched over its parent, so its size is a difference from the
        // parent's: minus what lies above and below it. Compact rows with a gap of 20 put its top
        // at 1100, and the height becomes the parent's less 1100 and the bottom room.
        room.SizeDelta.Y = -(room.AnchoredPosition.Y + _bottom);
    }

  private:
    // Not owned: the rows and the character's area belong to the same object tree as this
    // component and must stay in it while the layout runs.
    std::vector<Engine::Object*> _rows;
    Engine::Object& _spot;
    float _gap, _bottom;
};

const char* SwitchKey(bool on) {
    return on ? "options_on" : "options_off";
}

}  // namespace

// Stops at the first byte of the character after the last one wanted, so a character of several
// bytes is never cut. With 3 letters of two bytes each, the fourth character starts at byte 6 and
// bytes 0 to 5 are returned. A shorter text comes back whole, and an empty one stays empty.
std::string OptionsScreen::FirstLetters(std::string_view text, int letters) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size(); ++end) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && taken++ == letters) break;
    }
    return std::string(text.substr(0, end));
}

void OptionsScreen::OnEnable() {
    Refresh();
}

// Uses all five text pointers without a check, so the builder has to supply each of them.
void OptionsScreen::Refresh() {
    _parts.SoundSwitchText->SetText(Localization::Get(SwitchKey(SoundController::EnableSound())));
    _parts.MusicSwitchText->SetText(Localization::Get(SwitchKey(SoundController::EnableMusic())));
    _parts.VibroSwitchText->SetText(Localization::Get(SwitchKey(Denovra::Utility::Vibrator::Enabled())));
    _parts.LanguageSwitchText->SetText(FirstLetters(Localization::Language(), LanguageNameLetters));
    _parts.ColorBlindSwitchText->SetText(Localization::Get(SwitchKey(Common::ColorBlindMode::Enabled())));
}

void OptionsScreen::SoundSwitchClick() {
    // The setting must change before the refresh, which reads it back; the other way round the row
    // would show the old state.
    SoundController::SetEnableSound(!SoundController::EnableSound());
    Refresh();
}

void OptionsScreen::MusicSwitchClick() {
    SoundController::SetEnableMusic(!SoundController::EnableMusic());
    Refresh();
}

void OptionsScreen::VibroSwitchClick() {
    Denovra::Utility::Vibrator::SetEnabled(!Denovra::Utility::Vibrator::Enabled());
    Refresh();
}

void OptionsScreen::ColorblindSwitchClick() {
    Common::ColorBlindMode::SetEnabled(!Common::ColorBlindMode::Enabled());
    Refresh();
}

void OptionsScreen::LanguageSwitchClick() {
    // Taken before anything else, so a refused press neither plays a sound nor opens a screen.
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Language);
}

void OptionsScreen::AboutClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Info);
}

void OptionsScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildOptionsScreen(const Theme& theme) {
    auto root = WindowRoot("Options");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "options_title"));

    struct Row {
        const char* Key;
        const char* Handler;
        void (OptionsScreen::*Click)();
    };
    // The order is the order on the screen and must also match the fields of Parts, which are
    // filled by position below. Swapping two rows here alone would write one setting's state into
    // the other's row.
    const Row rows[] = {
        {"options_sound", OptionsScreen::SoundHandler, &OptionsScreen::SoundSwitchClick},
        {"options_music", OptionsScreen::MusicHandler, &OptionsScreen::MusicSwitchClick},
        {"options_vibration", OptionsScreen::VibroHandler, &OptionsScreen::VibroSwitchClick},
        {"options_language", OptionsScreen::LanguageHandler, &OptionsScreen::LanguageSwitchClick},
        {"options_colorblind", OptionsScreen::ColorblindHandler, &OptionsScreen::ColorblindSwitchClick},
    };
    Engine::Object* made[std::size(rows)];
    Engine::Text* values[std::size(rows)];
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        made[i] = &safe.AddChild(
            ToggleRow(theme, rows[i].Key,
                      Place::TopRow(RowsTop + static_cast<float>(i) * RowStep, RowHeight, theme.Margin)));
        values[i] = &TextOf(*made[i]);
    }
    auto& screen = root->AddComponent<OptionsScreen>(
        OptionsScreen::Parts{values[0], values[1], values[2], values[3], values[4]});
    // The member pointer is copied into the handler because the table is local and gone once the
    // builder returns.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        OnClick(*made[i], rows[i].Handler, [&screen, click = rows[i].Click] { (screen.*click)(); });
    // A character in whatever room is left between the rows and the button; it keeps its aspect.
    Engine::Object& spot = safe.AddChild(WindowRoot("Character"));
    const float spotBottom = CloseBottom + theme.ButtonHeight + 2 * theme.Gap;
    // Fill also sets the stretched anchors that the layout's negative height relies on; the layout
    // itself changes only the vertical position and size.
    Place::Fill(0, RowsTop + static_cast<float>(std::size(rows)) * RowStep + theme.Gap, 0, spotBottom)
        .ApplyTo(Engine::RectTransform::Of(spot));
    root->AddComponent<OptionsLayout>(std::vector<Engine::Object*>(std::begin(made), std::end(made)), spot,
                                      theme.Gap, spotBottom);
    Engine::Object& token = spot.AddChild(CharacterToken(theme, Place::Fill()));
    SetTokenCharacter(token, SpotIcon, SpotColor);
    AddBobbing(token, 12, 2.4f);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "back",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            OptionsScreen::CloseHandler, [&screen] { screen.CloseClick(); });
    // Only where this game builds the info screen.
    if (HasWindow(ScreenType::Info))
        OnClick(safe.AddChild(Button(theme, ButtonStyle::Quiet, "options_about",
                                     Place::Bottom(AboutBottom, theme.ButtonWidth, AboutHeight))),
                OptionsScreen::AboutHandler, [&screen] { screen.AboutClick(); });
    return root;
}

}  // namespace Maivor::UI
