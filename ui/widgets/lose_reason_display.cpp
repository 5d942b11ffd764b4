/*
 * Chooses the localisation key for how the current game ended and, on enable, fills the reason,
 * score, round and picture from that game. The key and the picture each make the same test, errors
 * made equal to errors allowed plus a last clicked card with an icon, so that the picture can
 * match the character in the text; change one test and the other must follow. Without a current
 * game the key is empty and the parts keep what they showed.
 */
#include "ui/widgets/lose_reason_display.h"

#include <algorithm>
#include <cmath>

#include "core/play/game.h"
#include "core/rules/card_icon.h"
#include "engine/sdl/image.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "ui/common/presentation_random.h"

namespace Maivor::UI {

namespace {

Engine::Color ToColor(const Core::Rgba& rgba) {
    auto byte = [](float v) {
        // Clamping comes first so that an out-of-range channel cannot wrap in the cast: 1.2 gives
        // 255, and 0.5 gives 127.5, rounded to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(rgba.R), byte(rgba.G), byte(rgba.B), byte(rgba.A)};
}

}  // namespace

using Denovra::Localization::Localization;

std::string LoseReasonDisplay::GetAutoLoseReasonKey() {
    const Core::Game* game = Core::Game::Current();
    if (game == nullptr) return {};
    const bool lostByErrors = game->RoundErrorsMade == game->MaxErrors;
    // A clicked card may have no icon, so both are checked before the dereference; if either is
    // missing, the rule's own text is used.
    if (lostByErrors && game->LastClickedCard && game->LastClickedCard->Icon != nullptr)
        return GetErrorLoseReasonKey(game->RuleLoseTextKey(), *game->LastClickedCard->Icon);
    return game->RuleLoseTextKey();
}

std::string LoseReasonDisplay::GetErrorLoseReasonKey(const std::string& loseKey,
                                                     const Core::CardIcon& lastClickedIcon) {
    return "lose_" + lastClickedIcon.Name + "_" + Core::Rule::GetLoseActionName(loseKey);
}

void LoseReasonDisplay::OnEnable() {
    const Core::Game* game = Core::Game::Current();
    if (game == nullptr) return;
    if (_parts.LoseReasonText) _parts.LoseReasonText->SetText(Localization::Get(GetAutoLoseReasonKey()));
    const std::string score = std::to_string(static_cast<int>(game->Score));
    for (auto* text : _parts.ScoreText) text->SetText(score);
    if (_parts.RoundText) _parts.RoundText->SetText(std::to_string(static_cast<int>(game->RoundIndex)));
    if (_parts.CharacterImage == nullptr) return;
    // The character the reason names (the last one tapped, in its card's colour) when the game was lost
    // by a wrong tap; one of the pictures at random otherwise.
    const bool lostByErrors = game->RoundErrorsMade == game->MaxErrors;
    const Core::Card* card = game->LastClickedCard ? &*game->LastClickedCard : nullptr;
    if (lostByErrors && card && card->Icon && _parts.CharacterOf) {
        // A null sprite does not end the method: it falls through to the random choice below.
        if (const Engine::Sprite* sprite = _parts.CharacterOf(*card->Icon)) {
            _parts.CharacterImage->SetSprite(sprite);
            _parts.CharacterImage->SetTint(card->Color ? ToColor(card->Icon->DisplayColor(*card->Color))
                                                       : Engine::Color::White());
            return;
        }
    }
    if (_parts.CharacterSprites.empty()) return;
    _parts.CharacterImage->SetSprite(_parts.CharacterSprites[static_cast<std::size_t>(
        Common::PresentationRandom::Range(0, static_cast<int>(_parts.CharacterSprites.size())))]);
    // Clears the card colour that an earlier enable may have left on the image.
    _parts.CharacterImage->SetTint(Engine::Color::White());
}

}  // namespace Maivor::UI
