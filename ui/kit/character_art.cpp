/*
 * Builds character pictures and round tokens from the kit's elements, and tints them with card
 * colours converted to bytes. A token is made once with an empty character image;
 * SetTokenCharacter later finds that child by name and swaps its sprite and tint, so one token can
 * show different characters in turn. The name overload resolves its assets and passes the pointers
 * on, leaving the null cases to the pointer overload.
 */
#include "ui/kit/character_art.h"

#include <cmath>

#include "core/rules/assets/asset_database.h"
#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

Engine::Color ToColor(const Core::CardColor& color) {
    // Clamps before scaling so the cast cannot wrap: 1.2 gives 255, -0.1 gives 0, and 0.5 becomes
    // 127.5, which lround takes to 128.
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(v < 0 ? 0 : v > 1 ? 255 : v * 255));
    };
    return {byte(color.Color.R), byte(color.Color.G), byte(color.Color.B), byte(color.Color.A)};
}

std::unique_ptr<Engine::Object> CharacterPicture(const Core::CardIcon& icon, const Core::CardColor* color,
                                                 const Place& place) {
    auto picture = Picture(Art::Asset(icon.Sprite), place);
    picture->SetName(icon.Name);
    // The art is drawn in white and greys under dark outlines: the tint colours it as a card does.
    if (color) picture->GetComponent<Engine::Image>()->SetTint(ToColor(*color));
    return picture;
}

std::unique_ptr<Engine::Object> CharacterToken(const Theme& theme, const Place& place, float insetShare) {
    auto token = WindowRoot("Character Token");
    place.ApplyTo(Engine::RectTransform::Of(*token));
    // Equal and opposite insets shift the shadow disc by the offset without changing its size.
    token->AddChild(Picture(Art::Circle(), Place::Fill(0, theme.ShadowOffset, 0, -theme.ShadowOffset)))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Shadow);
    token->AddChild(Picture(Art::Circle(), Place::Fill()))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Surface);
    // The inset follows the token's size, so a token stretched over a free area keeps its proportions.
    Engine::Object& character = token->AddChild(WindowRoot("Character"));
    auto& rect = Engine::RectTransform::Of(character);
    // With an inset of 0.12 the anchors run from 0.12 to 0.88, so on a token 200 units wide the
    // character gets 152. The zero SizeDelta adds nothing to that span.
    rect.AnchorMin = {insetShare, insetShare};
    rect.AnchorMax = {1 - insetShare, 1 - insetShare};
    rect.SizeDelta = {0, 0};
    auto& image = character.AddComponent<Engine::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return token;
}

void SetTokenCharacter(Engine::Object& token, const Core::CardIcon* icon, const Core::CardColor* color) {
    const bool shown = icon && !icon->Sprite.empty();
    token.SetActive(shown);
    // A hidden token keeps its last sprite and tint; the next call with a usable icon replaces
    // both.
    if (!shown) return;
    for (std::size_t i = 0; i < token.ChildCount(); ++i) {
        Engine::Object& child = token.Child(i);
        if (child.Name() != "Character") continue;
        auto* image = child.GetComponent<Engine::Image>();
        image->SetSprite(&Art::Asset(icon->Sprite));
        // White is set explicitly because the image may still carry the tint of the character
        // shown before.
        image->SetTint(color ? ToColor(*color) : Engine::Color::White());
    }
}

void SetTokenCharacter(Engine::Object& token, std::string_view iconName, std::string_view colorName) {
    const Core::AssetDatabase* assets = GameAssets::Get();
    SetTokenCharacter(token, assets ? assets->Find<Core::CardIcon>(iconName) : nullptr,
                      assets ? assets->Find<Core::CardColor>(colorName) : nullptr);
}

void AddBobbing(Engine::Object& picture, float height, float period) {
    auto& rect = Engine::RectTransform::Of(picture);
    // The rest height is read once, here, so the picture must already be placed when bobbing is
    // added.
    const float rest = rect.AnchoredPosition.Y;
    auto& animator = picture.AddComponent<Engine::Animator>();
    animator.SetUnscaledTime(true);
    Engine::AnimationClip bob("bob", period, true);
    const float half = period / 2;
    // With rest 0, height 10 and period 2, Y goes from 0 to -10 in the first second and back in
    // the next. The lambdas hold the rect by reference, so it must outlive the animator on the
    // same object.
    bob.Tween(
        0, half, rest, rest - height, [&rect](float y) { rect.AnchoredPosition.Y = y; },
        Engine::Ease::InOutQuad);
    bob.Tween(
        half, half, rest - height, rest, [&rect](float y) { rect.AnchoredPosition.Y = y; },
        Engine::Ease::InOutQuad);
    animator.AddState(std::move(bob));
}

}  // namespace Maivor::UI
