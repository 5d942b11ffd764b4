/*
 * Shows the names of the current round box and the game's last rule at the top right of its
 * parent, in the editor and on builds with the debug tools. Awake places the text once; LateUpdate
 * then looks after visibility, stacking, font size and content.
 */
#include "ui/debug/round_name_drawer.h"

#include <cmath>

#include "core/play/game.h"
#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "engine/runtime/application.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "ui/debug/debug_build.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

namespace {
constexpr float EdgeInset = 14;
}  // namespace

bool RoundNameDrawer::Shown() {
    return Engine::Application::IsEditor() || DebugToolsPresent();
}

void RoundNameDrawer::Awake() {
    auto& place = Engine::RectTransform::Of(GetObject());
    place.AnchorMin = {1 - _settings.RectWidth, 1 - _settings.RectHeight};
    place.AnchorMax = {1, 1};
    place.Pivot = {0, 0};
    place.AnchoredPosition = {0, 0};
    // With the pivot at the left edge, the negative width moves the right edge in by 14 and leaves
    // the left one on its anchor.
    place.SizeDelta = {-EdgeInset, 0};  // clear of the display's right edge
    _text.SetTint(_settings.Color);
    _text.SetAlignment(Engine::TextAnchor::MiddleRight);
    _text.SetWrap(false);
    _text.SetRaycastTarget(false);
}

void RoundNameDrawer::LateUpdate() {
    const bool shown = Shown();
    // Checked per frame and applied to the text alone, so a hidden name can come back.
    _text.SetEnabled(shown);
    if (!shown) return;
    // In front of every window, those opened after it included.
    if (Engine::Object* parent = GetObject().Parent();
        parent && &parent->Child(parent->ChildCount() - 1) != &GetObject())
        GetObject().MoveToFront();
    if (Engine::Object* parent = GetObject().Parent()) {
        const float width = Engine::RectTransform::Of(*parent).Size().X;
        // A factor of 0.02 on a parent 1080 wide gives 21.6, rounded to 22.
        _text.SetFontSize(std::round(_settings.FontSizeMul * width));
    }
    const Core::Game* game = Core::Game::Current();
    // Without a game, a box or a rule, the last text stays.
    if (game && game->RoundBox && !game->Rules.empty() && game->Rules.back()) {
        const Core::Rule* rule = game->Rules.back().get();
        // Rewritten only when the round changes, so a steady frame builds no text.
        if (game->RoundBox != _shownBox || rule != _shownRule) {
            _shownBox = game->RoundBox;
            _shownRule = rule;
            _prevText = game->RoundBox->Name + " / " + rule->Name;
        }
    }
    if (_text.Content() != _prevText) _text.SetText(_prevText);
}

std::unique_ptr<Engine::Object> BuildRoundNameDrawer(const Theme& theme) {
    // Filling the parent is just a start: Awake replaces the anchors with those from the settings.
    auto root = Label(theme, TextStyle::Caption, Place::Fill());
    root->SetName("Round Name");
    root->AddComponent<RoundNameDrawer>(TextOf(*root), RoundNameDrawer::Settings{});
    return root;
}

}  // namespace Maivor::UI
