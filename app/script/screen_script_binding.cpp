#include "app/script/screen_script_binding.h"

#include <vector>

#include "app/script/window_names.h"
#include "engine/runtime/object.h"
#include "engine/sdl/button.h"
#include "engine/sdl/input.h"
#include "engine/sdl/text_input.h"
#include "engine/sdl/toggle.h"
#include "ui/popup_base.h"
#include "ui/screen_base.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/cell.h"
#include "ui/widgets/cell_grid.h"
#include "ui/window_catalog.h"

namespace Maivor::App {

namespace {

constexpr int ShakeFrames = 10;
constexpr float ShakeStrength = 3;  // g, well above any shake threshold

// Shakes the phone for a few frames through the accelerometer's override, then lets the sensor be.
class ShakeStandIn final : public Engine::Component {
  public:
    void Shake() { _framesLeft = ShakeFrames; }

  protected:
    void Update() override {
        if (_framesLeft <= 0) return;
        Engine::InputState& input = Engine::InputState::Of(*this);
        if (--_framesLeft == 0) {
            input.ClearAccelerationOverride();
            return;
        }
        input.SetAccelerationOverride({_framesLeft % 2 ? ShakeStrength : -ShakeStrength, 0, -1});
    }

  private:
    int _framesLeft = 0;
};

struct FrontWindow {
    Engine::Object* Root = nullptr;
    UI::AnimatedWindow* Window = nullptr;
    std::string_view Name;
};

FrontWindow Front() {
    if (const UI::PopupStackElement* popup = UI::ScreenManager::CurrentPopup(); popup && popup->Popup) {
        auto* window = popup->Popup->GetComponent<UI::PopupBase>();
        return {popup->Popup, window, window ? window->Name() : std::string_view()};
    }
    if (const UI::ScreenStackElement* screen = UI::ScreenManager::CurrentScreen(); screen && screen->Screen)
        return {&screen->Screen->GetObject(), screen->Screen, screen->Screen->Name()};
    return {};
}

void CollectHandlers(Engine::Object& object, std::string_view handler, std::string_view argument,
                     std::vector<std::string_view>& names) {
    if (const auto* button = object.GetComponent<Engine::Button>())
        button->ForEachHandlerName([&](const std::string& name) {
            if (HandlerAnswers(name, handler, argument)) names.push_back(name);
        });
    if (const auto* toggle = object.GetComponent<Engine::Toggle>())
        for (const std::string& name : toggle->HandlerNames())
            if (HandlerAnswers(name, handler, argument)) names.push_back(name);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectHandlers(object.Child(i), handler, argument, names);
}

Engine::TextInput* FindField(Engine::Object& object, std::string_view name) {
    if (object.Name() == name)
        if (auto* input = object.GetComponent<Engine::TextInput>()) return input;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindField(object.Child(i), name)) return found;
    return nullptr;
}

std::string Quote(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

// Whether this game builds the window (the catalog may leave some out).
bool Built(const WindowName& window) {
    if (window.Screen != UI::ScreenType::None) return UI::HasWindow(window.Screen);
    for (const UI::PopupRow& row : UI::PopupCatalog())
        if (row.Type == window.Popup ||
            (window.Popup == UI::PopupType::YesNo && row.Type == UI::PopupType::Ok))
            return true;
    return false;
}

// The window of a press or type step, once it is in front and not being hidden.
StepOutcome ReachWindow(const ScriptStep& step, FrontWindow& front) {
    const std::optional<WindowName> window = FindWindow(step.Window);
    if (!window) return StepOutcome::Failed("no window is named " + Quote(step.Window));
    if (!Built(*window)) return StepOutcome::Failed("this game has no " + Quote(step.Window) + " window");
    front = Front();
    if (front.Name != step.Window) return StepOutcome::Wait("its window in front");
    // A standing answer is made once a showing: after its press has taken the window away, the window can
    // stay in front for some frames (a screen change waits for the page flip), and every further press
    // would be refused, though its button's other handlers (analytics) would still run.
    if (front.Window &&
        (front.Window->IsBeingHidden() || (step.Standing && front.Window->HidingPressTaken())))
        return StepOutcome::Wait("its window to be shown again");
    return StepOutcome::Done();
}

StepOutcome Press(const ScriptStep& step) {
    FrontWindow front;
    if (StepOutcome reached = ReachWindow(step, front); reached.Result != StepOutcome::Kind::Done)
        return reached;
    // Kept from call to call: a standing answer looks for its button every frame its window is in front.
    static std::vector<std::string_view> names;
    names.clear();
    CollectHandlers(*front.Root, step.Handler, step.Argument, names);
    if (names.empty())
        return StepOutcome::Failed(Quote(step.Window) + " has no button with the handler " + step.Handler +
                                   (step.Argument.empty() ? "" : " " + step.Argument));
    for (const std::string_view name : names)
        if (Engine::Button* button = Engine::Button::Find(*front.Root, name)) {
            button->Click();
            return StepOutcome::Done();
        } else if (Engine::Toggle::Press(*front.Root, name)) {
            // A toggle is tapped as a finger would: it flips (in a group, it turns on).
            return StepOutcome::Done();
        }
    return StepOutcome::Wait("its button to be shown");
}

StepOutcome Type(const ScriptStep& step) {
    FrontWindow front;
    if (StepOutcome reached = ReachWindow(step, front); reached.Result != StepOutcome::Kind::Done)
        return reached;
    Engine::TextInput* field = FindField(*front.Root, step.Handler);
    if (!field) return StepOutcome::Failed(Quote(step.Window) + " has no text input named " + step.Handler);
    if (!field->IsActiveAndEnabled()) return StepOutcome::Wait("its text input to be shown");
    field->SetValue(step.Argument);
    return StepOutcome::Done();
}

StepOutcome Tap(const ScriptStep& step) {
    const FrontWindow front = Front();
    if (front.Name != "Game" || (front.Window && front.Window->IsBeingHidden()))
        return StepOutcome::Wait("the game screen in front");
    const UI::GameScreen* screen = UI::GameScreen::Instance();
    const UI::CellGrid* grid = screen ? screen->Grid() : nullptr;
    if (!grid) return StepOutcome::Wait("the game screen's grid");
    UI::Cell* cell = grid->CellAt(step.X, step.Y);
    if (!cell)
        return StepOutcome::Failed("the grid has no cell there: it is " + std::to_string(grid->Width()) +
                                   " by " + std::to_string(grid->Height()));
    cell->OnClick();  // a tap: ignored by an empty cell, as a player's
    return StepOutcome::Done();
}

}  // namespace

bool HandlerAnswers(std::string_view handlerName, std::string_view handler, std::string_view argument) {
    const std::size_t space = handlerName.find(' ');
    const std::size_t dot = handlerName.substr(0, space).rfind('.');
    std::string_view own = dot == std::string_view::npos ? handlerName : handlerName.substr(dot + 1);
    std::string_view ownArgument;
    if (const std::size_t blank = own.find(' '); blank != std::string_view::npos) {
        ownArgument = own.substr(blank + 1);
        own = own.substr(0, blank);
    }
    return own == handler && ownArgument == argument;
}

StepOutcome PerformScriptStep(const ScriptStep& step, Engine::Component& player) {
    switch (step.Kind) {
        case ScriptStepKind::Press:
            return Press(step);
        case ScriptStepKind::Type:
            return Type(step);
        case ScriptStepKind::Tap:
            return Tap(step);
        case ScriptStepKind::BackKey:
            Engine::InputState::Of(player).PressBackKey();
            return StepOutcome::Done();
        case ScriptStepKind::Shake: {
            Engine::Object& object = player.GetObject();
            auto* shaker = object.GetComponent<ShakeStandIn>();
            if (!shaker) shaker = &object.AddComponent<ShakeStandIn>();
            shaker->Shake();
            return StepOutcome::Done();
        }
    }
    return StepOutcome::Failed("unknown step");
}

}  // namespace Maivor::App
