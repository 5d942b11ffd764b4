/*
 * Draws one position of the table and plays what happens to the card there. BuildCell makes the
 * object tree, the animator states and the Cell component, which keeps pointers to the parts it
 * changes. Calls from outside then set or take away the card, and triggers move the animator
 * between its states. A removal effect runs beside the animator as a coroutine, with the picture
 * and number transparent under it. StopActionAnimation ends that coroutine and brings both back,
 * so it has to come before a new card is shown.
 */
#include "ui/widgets/cell.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/rules/card.h"
#include "core/rules/card_color.h"
#include "core/rules/icon_action_animation_map.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"
#include "engine/runtime/log.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/button.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "ui/common/color_blind_mode.h"
#include "ui/common/presentation_random.h"
#include "ui/common/sound_controller.h"
#include "ui/debug/debug_ui.h"
#include "ui/effects/removal_animation.h"
#include "ui/kit/art.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"
#include "ui/widgets/cell_grid.h"
#include "ui/widgets/ui_sprites.h"

namespace Maivor::UI {

namespace {

// The card face is drawn in the card background colour of the characters' art; the number in a near-black
// that reads clearly on it at every table size.
constexpr Engine::Color NumberColor = Engine::Color::Hex(0x141414);
constexpr float PictureSize = 0.68f;                  // of the side
constexpr Engine::Vector2 PictureShift{0.06f, 0.1f};  // of the side, from the middle: clear of the number
constexpr float NumberMargin = 0.07f;                 // of the side: clear of the face's rounded corner
constexpr float NumberBoxWidth = 0.52f;               // of the side: room for two digits
constexpr float NumberFontShare = 0.86f;  // font size, of the number's box height: a line fits in it
constexpr float GlyphSize = 0.2f;         // the colour's mark, of the side
constexpr float HelpSize = 0.27f;         // font size, of the side
constexpr float BreathLength = 2.6f;
constexpr float BreathStretch = 0.035f;
constexpr float ShowLength = 0.28f;
constexpr float HideLength = 0.25f;
constexpr float JumpLength = 0.5f;
constexpr float JumpHeight = 0.22f;  // of the side
// How long a removal animation plays when no map gives its length (one chosen by the debug tools).
constexpr float DefaultRemovalDuration = 2;
constexpr float Pi = std::numbers::pi_v<float>;

// Turns shares of 0 to 1 into bytes, so 0.5 becomes 127.5 and rounds to 128. The clamp comes first
// because a value outside the range would not fit a byte.
Engine::Color ToColor(const Core::Rgba& rgba) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(rgba.R), byte(rgba.G), byte(rgba.B), byte(rgba.A)};
}

}  // namespace

// The bound on opacity is above zero, so a card in the last part of its fade already counts as
// gone. A cell without a group counts as fully opaque.
bool Cell::IsActive() const {
    return GetObject().ActiveInHierarchy() && _card && _table && Opacity() > 0.1f;
}

float Cell::Opacity() const {
    return _parts.Group ? _parts.Group->Alpha() : 1;
}

bool Cell::CanBeClicked(const Core::Rule* rule) const {
    return _card && rule && rule->IsSatisfying(_card);
}

// The rule is not asked here: a card that does not satisfy it still reaches the grid as an
// attempt.
void Cell::OnClick() {
    if (IsActive() && _grid) _grid->TryAct(*this);
}

namespace {

// The number's box at the card's top-left corner: a fixed share of the side high, inside the card by the
// margin, with a font that fits a line of digits in it, so the figure grows and shrinks with the card.
void PlaceNumber(Engine::Text& number, float size) {
    number.SetFontSize(size * Cell::NumberHeight * NumberFontShare);
    Place::TopLeft(size * NumberMargin, size * NumberMargin, size * NumberBoxWidth, size * Cell::NumberHeight)
        .ApplyTo(Engine::RectTransform::Of(number.GetObject()));
}

void PlaceHelp(Engine::Text& help, float size) {
    help.SetFontSize(size * HelpSize);
    Engine::RectTransform::Of(help.GetObject())
        .Stretch(0, size * NumberMargin * 0.6f, size * NumberMargin * 1.4f);
}

}  // namespace

// Only the texts need new sizes, as the face, picture and colour mark are anchored by shares of
// the body and follow it. The side is kept for the height of the hop.
void Cell::Resize(float size) {
    _side = size;
    if (_parts.NumberLabel) PlaceNumber(*_parts.NumberLabel, size);
    if (_parts.TapableLabel) PlaceHelp(*_parts.TapableLabel, size);
}

// The cell turns transparent first, so an empty position stays invisible; with a card, ShowCard
// makes it opaque again. An empty position also keeps the X and Y it had, as there is no card to
// read them from.
void Cell::OnShow(Core::Card* card, Core::Table* table) {
    _card = card;
    _table = table;
    if (_parts.Group) _parts.Group->SetAlpha(0);
    if (!card) return;
    X = card->X;
    Y = card->Y;
    ShowCard(card);
}

void Cell::ShowCard(Core::Card* card) {
    // Must come first: a removal still running would later set the hide trigger and fade out the
    // new card.
    StopActionAnimation();
    _card = card;
    if (_parts.Animator) {
        // Clears a hide that is still waiting, so that it cannot follow the show.
        _parts.Animator->ResetTrigger(HideTrigger);
        _parts.Animator->SetTrigger(ShowTrigger);
    }
    // The hide state ends with the group at zero and the show state changes only the scale, so the
    // opacity has to be restored here.
    if (_parts.Group) _parts.Group->SetAlpha(1);
    if (!card) return;
    if (_parts.Icon) {
        _parts.Icon->SetTint(card->Icon && card->Color ? ToColor(card->Icon->DisplayColor(*card->Color))
                                                       : Engine::Color::White());
        // A card without a picture clears the sprite; otherwise the previous card's picture would
        // stay on this one.
        _parts.Icon->SetSprite(card->Icon && !card->Icon->Sprite.empty() ? &Art::Asset(card->Icon->Sprite)
                                                                         : nullptr);
    }
    if (_parts.NumberLabel) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", card->Number);
        _parts.NumberLabel->SetText(number);
        _parts.NumberLabel->SetTint(NumberColor);
    }
    RefreshGlyph();
}

// The colour's name picks the file, so a colour named Yellow shows glyphs/Yellow.svg. The sprite
// is looked up only when the mark is shown, which also guarantees that there is a card with a
// colour to read.
void Cell::RefreshGlyph() {
    if (!_parts.Glyph) return;
    const bool shown = _card && _card->Color && Common::ColorBlindMode::Enabled();
    if (shown) _parts.Glyph->SetSprite(&Art::Asset("glyphs/" + _card->Color->Name + ".svg"));
    _parts.Glyph->GetObject().SetActive(shown);
}

// The card is let go at once, not when the effect ends, so IsActive is false and taps are refused
// while it plays. An effect left from an earlier card is ended before the new one starts.
void Cell::OnCardRemoved(int x, int y, Core::Card* card) {
    if (x != X || y != Y) return;
    _card = nullptr;
    StopActionAnimation();
    _removal =
        StartRoutine(PlayClickAnimation(card ? card->Icon : nullptr, _table ? _table->GetRule() : nullptr));
}

// The cell may be either end of the move. For a move from (1, 2) to (3, 0), cell (1, 2) drops its
// card and fades, and cell (3, 0) shows the card. If both ends are the same position, ShowCard
// runs last and clears the hide trigger, so the card stays.
void Cell::OnCardMoved(int prevX, int prevY, int newX, int newY, Core::Card* card) {
    if (prevX == X && prevY == Y) {
        _card = nullptr;
        StopActionAnimation();
        if (_parts.Animator) {
            _parts.Animator->ResetTrigger(ShowTrigger);
            _parts.Animator->SetTrigger(HideTrigger);
        }
    }
    if (newX == X && newY == Y) ShowCard(card);
}

void Cell::RefreshHelp(bool enableHelp) {
    if (!_parts.TapableLabel) return;
    const bool mark = enableHelp && _table && CanBeClicked(_table->GetRule());
    _parts.TapableLabel->SetText(mark ? "+" : "");
}

void Cell::Jump() {
    if (_card && _parts.Animator) _parts.Animator->SetTrigger(JumpTrigger);
}

void Cell::StopActionAnimation() {
    // Stopped before its objects are destroyed, because the routine holds a reference to the
    // effect it plays and would use it on resuming.
    _removal.Stop();
    DestroyTemporaryObjects();
    SetIconAlpha(1);
}

void Cell::OnDisable() {
    DestroyTemporaryObjects();
}

// The list only borrows its objects, which belong to their parent in the tree. One that is already
// being destroyed is left alone.
void Cell::DestroyTemporaryObjects() {
    for (Engine::Object* object : _temporaryObjects)
        if (!object->IsBeingDestroyed()) object->Destroy();
    _temporaryObjects.clear();
}

// Changes only the alpha of the tint and keeps the colour, which PlayClickAnimation reads from the
// picture for its effect. The face and the colour mark are not touched.
void Cell::SetIconAlpha(float alpha) {
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    for (Engine::Graphic* graphic :
         {static_cast<Engine::Graphic*>(_parts.Icon), static_cast<Engine::Graphic*>(_parts.NumberLabel)}) {
        if (!graphic) continue;
        Engine::Color tint = graphic->Tint();
        tint.A = a;
        graphic->SetTint(tint);
    }
}

// Plays the effect, waits, fades the cell out, waits again and destroys the effect. Without a map
// that is 2 seconds, the hide trigger, then 3 more seconds. The icon and rule are plain pointers
// and are used only before the first wait, so keep it that way: the table may change while the
// routine sleeps.
Engine::Routine Cell::PlayClickAnimation(const Core::CardIcon* icon, const Core::Rule* rule) {
    const std::string action = rule ? rule->LoseActionName() : std::string();
    // The debug tools may pick one animation for every removed card.
    const Core::ActionAnimationPair* pair = DebugUI::AnimationOverride ? DebugUI::AnimationOverride
                                            : _actionAnimationMap      ? _actionAnimationMap->Find(action)
                                                                       : nullptr;
    const float side = Engine::RectTransform::Of(GetObject()).Size().X;
    std::unique_ptr<Engine::Object> animation = pair ? BuildRemovalAnimation(pair->Animation, side) : nullptr;
    // The card has to go even without an effect, so the group turns transparent at once, with no
    // sound and no hide state.
    if (!animation) {
        Engine::Log::Warning("No removal animation for the action " + action);
        if (_parts.Group) _parts.Group->SetAlpha(0);
        co_return;
    }
    // Read before SetIconAlpha(0) below, or every piece of the effect would take a transparent
    // tint.
    const Engine::Color color = _parts.Icon ? _parts.Icon->Tint() : Engine::Color::White();
    // Every piece in the character's colour; the character itself also gets its picture.
    std::vector<Engine::Graphic*> graphics;
    // A stack in place of recursion. The order of the visits does not matter, as the pieces are
    // handled independently of each other.
    std::vector<Engine::Object*> pending{animation.get()};
    while (!pending.empty()) {
        Engine::Object* object = pending.back();
        pending.pop_back();
        object->GetComponents(graphics);
        for (std::size_t i = 0; i < object->ChildCount(); ++i) pending.push_back(&object->Child(i));
    }
    for (Engine::Graphic* graphic : graphics) {
        // The pieces lie over the cells and must not catch taps meant for them.
        graphic->SetRaycastTarget(false);
        graphic->SetTint(color);
        graphic->Material().CharacterColor = color;
        if (auto* image = dynamic_cast<Engine::Image*>(graphic);
            image && image->GetObject().Name() == ParticleBirdName && icon)
            image->SetSprite(icon->Sprite.empty() ? nullptr : &Art::Asset(icon->Sprite));
    }
    Engine::Object* parent = _parts.AnimationParent ? _parts.AnimationParent : &GetObject();
    // The parent owns the effect from here on. The cell keeps a pointer so that a new card, or
    // disabling the cell, can remove it early.
    Engine::Object& played = parent->AddChild(std::move(animation));
    _temporaryObjects.push_back(&played);
    // Hides the picture and number under the effect; the card face stays until the hide trigger.
    SetIconAlpha(0);
    // The removed card's click sound: one of the rule's, chosen apart from the game's own draws.
    if (rule && !rule->ClickSounds().empty()) {
        const auto& sounds = rule->ClickSounds();
        // The index relies on Range leaving out its upper end.
        Common::SoundController::PlaySoundEffect(sounds[static_cast<std::size_t>(
            Common::PresentationRandom::Range(0, static_cast<int>(sounds.size())))]);
    }
    co_await Seconds(_actionAnimationMap ? _actionAnimationMap->AnimationDuration : DefaultRemovalDuration);
    if (_parts.Animator) _parts.Animator->SetTrigger(HideTrigger);
    co_await Seconds(RemovalCleanupDelay);
    // Taken off the list before it is destroyed, so DestroyTemporaryObjects never meets a pointer
    // to an object that is gone.
    std::erase(_temporaryObjects, &played);
    played.Destroy();
}

std::unique_ptr<Engine::Object> BuildCell(const Theme& theme, float size) {
    auto root = Engine::MakeRect("Cell", {0, 0, size, size});
    auto& group = root->AddComponent<Engine::CanvasGroup>();
    // A layer of its own, so that popping in and hiding can scale the card without touching the
    // root, which the grid's layout places. The pivot in the middle makes it scale about its
    // centre.
    auto& body = root->AddChild(Engine::MakeRect("Body", {0, 0, size, size}));
    auto& bodyPlace = Engine::RectTransform::Of(body);
    bodyPlace.Stretch();
    bodyPlace.Pivot = {0.5f, 0.5f};

    auto& face = body.AddChild(
        Engine::MakeImage("Face", {0, 0, size, size}, Engine::Color::White(), &UiSprites::Card()));
    Engine::RectTransform::Of(face).Stretch();
    face.GetComponent<Engine::Image>()->SetPreserveAspect(true);

    auto& picture = body.AddChild(Engine::MakeImage("Picture", {0, 0, size, size}, Engine::Color::White()));
    auto& picturePlace = Engine::RectTransform::Of(picture);
    // The edge is (1 - 0.68) / 2 = 0.16. With the shift, the picture spans 0.22 to 0.90 of the
    // width and 0.26 to 0.94 of the height, with y growing downwards.
    constexpr float pictureEdge = (1 - PictureSize) / 2;
    picturePlace.AnchorMin = {pictureEdge + PictureShift.X, pictureEdge + PictureShift.Y};
    picturePlace.AnchorMax = {1 - pictureEdge + PictureShift.X, 1 - pictureEdge + PictureShift.Y};
    picturePlace.SizeDelta = {0, 0};
    picturePlace.Pivot = {0.5f, 1};  // breathes and lands on its feet
    auto& icon = *picture.GetComponent<Engine::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);

    auto& number = body.AddChild(Engine::MakeText("Number", {0, 0, size, size}, "", size * Cell::NumberHeight,
                                                  NumberColor, Engine::TextAnchor::UpperLeft));
    // The rounded display face: wide figures that read at a glance on the smallest cards.
    number.GetComponent<Engine::Text>()->SetFontFamily(Engine::FontFamily::Display);
    PlaceNumber(*number.GetComponent<Engine::Text>(), size);
    auto& help = body.AddChild(Engine::MakeText("Help", {0, 0, size, size}, "", size * HelpSize,
                                                theme.SurfaceMuted, Engine::TextAnchor::UpperRight));
    PlaceHelp(*help.GetComponent<Engine::Text>(), size);
    auto& glyph = body.AddChild(Engine::MakeImage("Glyph", {0, 0, size, size}, Engine::Color::White()));
    auto& glyphPlace = Engine::RectTransform::Of(glyph);
    // Spans 0.73 to 0.93 of the side both ways, which leaves the same margin to the corner as the
    // number has.
    glyphPlace.AnchorMin = {1 - NumberMargin - GlyphSize, 1 - NumberMargin - GlyphSize};
    glyphPlace.AnchorMax = {1 - NumberMargin, 1 - NumberMargin};
    glyphPlace.SizeDelta = {0, 0};
    glyph.GetComponent<Engine::Image>()->SetPreserveAspect(true);
    glyph.GetComponent<Engine::Image>()->SetRaycastTarget(false);
    // Hidden until RefreshGlyph finds a coloured card and the colour-blind mode on.
    glyph.SetActive(false);
    auto& animations = body.AddChild(Engine::MakeRect("Animations", {0, 0, size, size}));
    Engine::RectTransform::Of(animations).Stretch();

    auto& animator = root->AddComponent<Engine::Animator>();
    // Filled by position, so the order must match Cell::Parts. The number and the help mark are
    // both texts, and swapping them would still compile.
    Cell::Parts parts{number.GetComponent<Engine::Text>(),
                      &icon,
                      &group,
                      help.GetComponent<Engine::Text>(),
                      &animator,
                      &animations,
                      &body,
                      glyph.GetComponent<Engine::Image>()};
    auto& cell = root->AddComponent<Cell>(parts);
    root->AddComponent<Engine::Button>().OnClick("Cell.OnClick", [&cell] { cell.OnClick(); });

    // At rest: a slow breath, out of step from cell to cell.
    animator.AddState(
        Engine::AnimationClip("shown", BreathLength, true)
            .Tween(0, BreathLength, 0, 1, [&picturePlace, &cell, &bodyPlace](float t) {
                // The phase counts in whole breaths: cell (1, 0) is 0.37 ahead and cell (1, 2) is
                // 1.59 ahead, which the cosine treats as 0.59. X and Y are read on each step
                // because the cell is given its position after it is built.
                const float phase = 0.37f * static_cast<float>(cell.X) + 0.61f * static_cast<float>(cell.Y);
                const float breath = 0.5f - 0.5f * std::cos(2 * Pi * (t + phase));
                // The breath runs from 0 to 1 and back. At its fullest the picture is 1.035 high
                // and 0.9825 wide.
                picturePlace.Scale = {1 - BreathStretch * breath / 2, 1 + BreathStretch * breath};
                // Clears what an interrupted hop or pop may have left in the position and the
                // body's scale.
                picturePlace.AnchoredPosition = {0, 0};
                bodyPlace.Scale = {1, 1};
            }));
    // The ease overshoots full size a little before it settles.
    animator.AddState(Engine::AnimationClip("show", ShowLength)
                          .Tween(
                              0, ShowLength, 0.6f, 1,
                              [&bodyPlace](float s) {
                                  bodyPlace.Scale = {s, s};
                              },
                              Engine::Ease::OutBack)
                          .Then("shown"));
    // Has no following state: the cell stays small and transparent until a show trigger.
    animator.AddState(Engine::AnimationClip("hide", HideLength)
                          .Tween(
                              0, HideLength, 1, 0.7f,
                              [&bodyPlace](float s) {
                                  bodyPlace.Scale = {s, s};
                              },
                              Engine::Ease::InQuad)
                          .Tween(0, HideLength, 1, 0, [&group](float a) { group.SetAlpha(a); }));
    // The hint: a hop with a squash on landing.
    animator.AddState(
        Engine::AnimationClip("jump", JumpLength)
            .Tween(0, JumpLength, 0, 1,
                   [&picturePlace, &cell](float t) {
                       const float size = cell.Side();
                       const float air = 0.7f;
                       if (t < air) {
                           const float u = t / air;
                           // A parabola that is 0 at both ends and 1 in the middle. On a side of
                           // 100 the top is at u = 0.5, 22 units up, negative because y grows
                           // downwards. The side is read now, as the grid may have resized the
                           // cell since it was built.
                           picturePlace.AnchoredPosition = {0, -4 * u * (1 - u) * JumpHeight * size};
                           picturePlace.Scale = {1, 1};
                       } else {
                           const float u = (t - air) / (1 - air);
                           // The last 0.3 of the hop. The sine starts and ends at zero, so the
                           // picture leaves and regains its normal shape smoothly; halfway it is
                           // 1.12 wide and 0.88 high.
                           const float squash = 0.12f * std::sin(u * Pi);
                           picturePlace.AnchoredPosition = {0, 0};
                           picturePlace.Scale = {1 + squash, 1 - squash};
                       }
                   })
            .Then("shown"));
    animator.AddTransition(std::string(Cell::ShowTrigger), "show");
    animator.AddTransition(std::string(Cell::HideTrigger), "hide");
    animator.AddTransition(std::string(Cell::JumpTrigger), "jump");
    return root;
}

}  // namespace Maivor::UI
