/*
 * Turns an allowed number of errors and a count of errors made into a row of animated bulbs. A
 * changed count and the enabling of the component both lead to Refresh, which rebuilds the row if
 * its length changed, picks one state per bulb and fires the trigger of that name on the bulb's
 * animator. BuildLifeBulb makes a bulb whose animator answers those triggers, and
 * BuildErrorDisplay hands it to the component as the bulb template.
 */
#include "ui/widgets/error_display.h"

#include "engine/sdl/animator.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"
#include "ui/widgets/ui_sprites.h"

namespace Maivor::UI {

namespace {

constexpr float EmptyAlpha = 0.3f;
constexpr float BurnLength = 0.7f;
constexpr float BurnPeakScale = 1.45f;
constexpr float FlashPeriod = 0.8f;
constexpr float SaveMeShowLength = 0.5f;

// The cast truncates, so the added half rounds to nearest: halfway from 10 to 13 is 11.5, stored
// as 12 and not 11.
Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(Engine::Lerp(x, y, t) + 0.5f);
    };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), channel(a.A, b.A)};
}

}  // namespace

void ErrorDisplay::SetMaxErrors(int maxErrors) {
    if (maxErrors == _maxErrors) return;
    _maxErrors = maxErrors;
    Refresh(false);
}

void ErrorDisplay::SetErrors(int errors) {
    if (errors == _errors) return;
    _errors = errors;
    Refresh(false);
}

std::string_view ErrorDisplay::BulbState(std::size_t i) const {
    return i < _bulbStates.size() ? _bulbStates[i] : std::string_view();
}

// The save-me and flash switches only store their flag, so a change to them shows at the next
// call. wasDisabled picks the plain empty look for lost bulbs instead of the burn.
void ErrorDisplay::Refresh(bool wasDisabled) {
    if (!_container || !_bulbTemplate) return;
    const int count = _maxErrors > 0 ? _maxErrors : 0;
    if (static_cast<int>(_bulbs.size()) != count) {
        for (Engine::Animator* bulb : _bulbs) bulb->GetObject().Destroy();
        _bulbs.clear();
        for (int i = 0; i < count; ++i) {
            Engine::Object& bulb = _container->AddChild(_bulbTemplate());
            auto& place = Engine::RectTransform::Of(bulb);
            // Offsets are symmetric around the row's middle: 3 bulbs 100 apart stand at -100, 0
            // and 100, 2 bulbs at -50 and 50.
            place.AnchoredPosition.X = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * _spacing;
            bulb.SetActive(true);
            _bulbs.push_back(bulb.GetComponent<Engine::Animator>());
        }
    }
    _bulbStates.assign(_bulbs.size(), {});
    for (std::size_t i = 0; i < _bulbs.size(); ++i) {
        Engine::Animator* bulb = _bulbs[i];
        // Drops a trigger left waiting by an earlier refresh, which could otherwise fire besides
        // the one chosen here.
        for (std::string_view trigger :
             {FullTrigger, EmptyTrigger, FlashingTrigger, ShowSaveMeTrigger, BurnTrigger})
            bulb->ResetTrigger(trigger);
        // The order of the tests is the priority: save-me outranks the rest, and flashing outranks
        // empty and burn. With 3 allowed and 1 error, bulbs 0 and 1 are full and bulb 2 is lost;
        // more errors than allowed leave no bulb full.
        std::string_view state;
        if (_insideSaveMe)
            state = ShowSaveMeTrigger;
        else if (static_cast<int>(i) < _maxErrors - _errors)
            state = FullTrigger;
        else if (_flashEmptyLives)
            state = FlashingTrigger;
        else if (wasDisabled)
            state = EmptyTrigger;
        else
            state = BurnTrigger;
        // A bulb already showing that state keeps it: a repeated "burn" would burn a lost life again.
        if (bulb->CurrentState() != state) bulb->SetTrigger(state);
        _bulbStates[i] = state;
    }
}

std::unique_ptr<Engine::Object> BuildLifeBulb(const Theme& theme, float size) {
    // Full lives in the danger red, a burning one flares in the accent, lost ones are a faint outline.
    const Engine::Color FullColor = theme.Danger;
    const Engine::Color BurnColor = theme.Accent;
    const Engine::Color EmptyColor = theme.TextMuted.WithAlpha(EmptyAlpha);
    auto bulb = Engine::MakeImage("Bulb", {0, 0, size, size}, FullColor, &UiSprites::Bulb());
    auto& image = *bulb->GetComponent<Engine::Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    auto& place = Engine::RectTransform::Of(*bulb);
    place.Center(size, size);
    auto& animator = bulb->AddComponent<Engine::Animator>();
    auto tint = [&image](Engine::Color from, Engine::Color to) {
        return [&image, from, to](float t) { image.SetTint(Mix(from, to, t)); };
    };
    auto scale = [&place](float s) { place.Scale = {s, s}; };
    animator.AddState(Engine::AnimationClip("full", 0.2f)
                          .Tween(0, 0.2f, 0, 1, tint(EmptyColor, FullColor))
                          .Tween(0, 0.2f, 0.8f, 1, scale, Engine::Ease::OutBack));
    // Every state sets both tint and scale, since it can be entered halfway through another one,
    // such as a burn swollen to 1.45.
    animator.AddState(Engine::AnimationClip("empty", 0)
                          .Tween(0, 0, 1, 1, tint(EmptyColor, EmptyColor))
                          .Tween(0, 0, 1, 1, scale));
    // The second half plays the same blend backwards, so the loop's end meets its start without a
    // jump.
    animator.AddState(Engine::AnimationClip("flashing", FlashPeriod, true)
                          .Tween(0, FlashPeriod / 2, 0, 1, tint(EmptyColor, FullColor))
                          .Tween(FlashPeriod / 2, FlashPeriod / 2, 1, 0, tint(EmptyColor, FullColor))
                          .Tween(0, 0, 1, 1, scale));
    animator.AddState(Engine::AnimationClip("save me show", SaveMeShowLength)
                          .Tween(0, SaveMeShowLength, 0, 1, scale, Engine::Ease::OutBack)
                          .Tween(0, 0, 1, 1, tint(FullColor, FullColor)));
    // Flares up bright, then shrinks back to the empty look.
    animator.AddState(
        Engine::AnimationClip("burn", BurnLength)
            .Tween(0, BurnLength * 0.3f, 0, 1, tint(FullColor, BurnColor))
            .Tween(BurnLength * 0.3f, BurnLength * 0.7f, 0, 1, tint(BurnColor, EmptyColor))
            .Tween(0, BurnLength * 0.3f, 1, BurnPeakScale, scale, Engine::Ease::OutQuad)
            .Tween(BurnLength * 0.3f, BurnLength * 0.7f, BurnPeakScale, 1, scale, Engine::Ease::InQuad));
    // Trigger and state share one name, which lets Refresh compare CurrentState with the trigger
    // it is about to set.
    for (std::string_view state :
         {ErrorDisplay::FullTrigger, ErrorDisplay::EmptyTrigger, ErrorDisplay::FlashingTrigger,
          ErrorDisplay::ShowSaveMeTrigger, ErrorDisplay::BurnTrigger})
        animator.AddTransition(std::string(state), std::string(state));
    return bulb;
}

std::unique_ptr<Engine::Object> BuildErrorDisplay(const Theme& theme, const Place& place, float bulbSize,
                                                  float spacing) {
    auto root = Engine::Object::Create("Error Display");
    place.ApplyTo(Engine::RectTransform::Of(*root));
    auto& row = root->AddChild(Engine::MakeRect("Bulbs", {0, 0, place.Size.X, place.Size.Y}));
    Engine::RectTransform::Of(row).Stretch();
    // The theme is captured by value because the template runs at later refreshes, when this
    // call's reference may be gone.
    root->AddComponent<ErrorDisplay>([theme, bulbSize] { return BuildLifeBulb(theme, bulbSize); }, &row,
                                     spacing, false);
    return root;
}

}  // namespace Maivor::UI
