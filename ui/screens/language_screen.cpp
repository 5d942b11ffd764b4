/*
 * Offers a row for each usable language and switches the game to the one chosen. OnEnable makes
 * the rows once and afterwards just refreshes them; a chosen row calls back into SetLanguage,
 * which changes the language and then refreshes every row. The builder counts languages with the
 * same Offered test, so the room it reserves matches the rows OnEnable makes from the same tables.
 */
#include "ui/screens/language_screen.h"

#include "engine/sdl/rect_transform.h"
#include "framework/localization/localization.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/language_container.h"

namespace Maivor::UI {
namespace {

using Denovra::Localization::Localization;

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float LinesTop = 380;
constexpr float LineHeight = 150;
constexpr float LineStep = LineHeight + 30;
constexpr float CloseBottom = 150;
// The character in the room left between the rows and the button, and its colour.
constexpr std::string_view SpotIcon = "Cat";
constexpr std::string_view SpotColor = "LightBlue";

}  // namespace

// The name is looked up in the language being tested, not the current one. Both an empty result
// and the key handed back unchanged count as having no name.
bool LanguageScreen::Offered(const std::string& language) {
    const std::string name = Localization::Get(NameKey, language);
    return !name.empty() && name != NameKey && Localization::IsGoodLanguage(language);
}

void LanguageScreen::OnEnable() {
    // The empty list doubles as the sign that no rows exist yet, so a later showing does not add
    // them twice.
    if (_langContainers.empty()) {
        for (const std::string& language : Localization::KnownLanguages()) {
            if (!Offered(language)) continue;
            // Counts the rows made, not the languages known, so a refused language leaves no gap:
            // if the second of three is refused, the third gets index 1.
            const int index = static_cast<int>(_langContainers.size());
            Engine::Object& line =
                _lines.AddChild(_makeLine(index, std::string(SetLanguageHandler) + " " + language));
            // The line maker must return an object that carries a LanguageContainer, since the
            // result is used without a check.
            auto* container = line.GetComponent<LanguageContainer>();
            container->Init(language, [this](const std::string& chosen) { SetLanguage(chosen); });
            _langContainers.push_back(container);
        }
    }
    RefreshLines();
}

void LanguageScreen::RefreshLines() {
    for (LanguageContainer* line : _langContainers) line->Refresh();
}

// The choice leaves the screen open, so unlike Close it does not call TakeHidingPress. The rows
// are refreshed after the change so that they show the new language.
void LanguageScreen::SetLanguage(const std::string& language) {
    if (IsBeingHidden()) return;
    Localization::SetLanguage(language);
    RefreshLines();
}

void LanguageScreen::Close() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildLanguageScreen(const Theme& theme) {
    auto root = WindowRoot("Language");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "language_title"));
    Engine::Object& lines = safe.AddChild(WindowRoot("Lines"));
    Place::Fill(0, LinesTop, 0, CloseBottom + theme.ButtonHeight + theme.Gap)
        .ApplyTo(Engine::RectTransform::Of(lines));
    auto makeLine = [&theme](int index, std::string handler) {
        return BuildLanguageContainer(theme, static_cast<float>(index) * LineStep, LineHeight,
                                      std::move(handler));
    };
    auto& screen = root->AddComponent<LanguageScreen>(lines, std::move(makeLine));
    // The rows are left to OnEnable, so their height is worked out here from a count. Three
    // languages take 3 * 180 = 540 units, and the character's area starts at 380 + 540 = 920 plus
    // a gap.
    int offered = 0;
    for (const std::string& language : Localization::KnownLanguages())
        offered += LanguageScreen::Offered(language);
    // A character in whatever room is left between the lines and the button; it keeps its aspect.
    Engine::Object& spot = safe.AddChild(WindowRoot("Character"));
    Place::Fill(0, LinesTop + static_cast<float>(offered) * LineStep + theme.Gap, 0,
                CloseBottom + theme.ButtonHeight + 2 * theme.Gap)
        .ApplyTo(Engine::RectTransform::Of(spot));
    Engine::Object& token = spot.AddChild(CharacterToken(theme, Place::Fill()));
    SetTokenCharacter(token, SpotIcon, SpotColor);
    AddBobbing(token, 12, 2.4f);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "back",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            LanguageScreen::CloseHandler, [&screen] { screen.Close(); });
    return root;
}

}  // namespace Maivor::UI
