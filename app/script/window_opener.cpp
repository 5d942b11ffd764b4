#include "app/script/window_opener.h"

#include "app/script/screen_script_binding.h"
#include "core/play/game.h"
#include "core/rules/rule.h"
#include "engine/runtime/log.h"
#include "engine/runtime/promise.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"

namespace Maivor::App {

using UI::PopupType;
using UI::ScreenManager;
using UI::ScreenType;

namespace {

bool Settled(ScreenType type) {
    const UI::ScreenStackElement* current = ScreenManager::CurrentScreen();
    return current && current->Type == type && !ScreenManager::IsChangingScreen();
}

bool ShowsARound(ScreenType type) {
    return type == ScreenType::Game || type == ScreenType::PostLevel || type == ScreenType::Results ||
           type == ScreenType::SaveMe || type == ScreenType::Pause;
}

// A text for each popup that shows one, so its picture shows a real message.
const char* SampleTextKey(PopupType type) {
    switch (type) {
        case PopupType::YesNo:
            return "continue_previous_game";
        case PopupType::Wait:
            return "generating";
        default:
            return nullptr;
    }
}

// One correct act on the round in play, through the game screen as a tap or a button would.
void ActRight() {
    const Core::Game* game = Core::Game::Current();
    const Core::Rule* rule = game && game->Table ? game->Table->GetRule() : nullptr;
    if (rule == nullptr) return;
    if (rule->Action != Core::PlayerAction::Click) {
        (void)UI::GameScreen::TryAct(rule->Action, 0, 0);
        return;
    }
    for (const Core::Card* card : game->Table->Cards())
        if (rule->IsSatisfying(card)) {
            (void)UI::GameScreen::TryAct(Core::PlayerAction::Click, card->X, card->Y);
            return;
        }
}

// One wrong act: a tap on a card the rule in force does not name.
void ActWrong() {
    const Core::Game* game = Core::Game::Current();
    const Core::Rule* rule = game && game->Table ? game->Table->GetRule() : nullptr;
    if (rule == nullptr) return;
    for (const Core::Card* card : game->Table->Cards())
        if (!rule->IsSatisfying(card)) {
            (void)UI::GameScreen::TryAct(Core::PlayerAction::Click, card->X, card->Y);
            return;
        }
}

bool Playing() {
    return UI::GameScreen::Instance() != nullptr && Core::Game::Current() &&
           Core::Game::Current()->State == Core::GameState::Playing;
}

}  // namespace

void WindowOpener::Start() {
    StartRoutine(Open());
}

Engine::Routine WindowOpener::Open() {
    co_await Until([] { return Settled(ScreenType::MainMenu); });
    // The continue offer speaks of the round just lost: it is shown over a round.
    const bool overARound = ShowsARound(_window.Screen) || _window.Popup == PopupType::AskSaveMe;
    if (overARound) {
        ScreenManager::ShowScreen(ScreenType::PreLevel);
        ScriptStep start;
        start.Kind = ScriptStepKind::Press;
        start.Window = "Pre Level";
        start.Handler = "StartClick";
        while (true) {
            co_await NextFrame();
            // The first pre-level screen of a new player brings the how-to-play screen over it.
            if (Settled(ScreenType::HowToPlay)) ScreenManager::ShowPreviousScreen();
            if (!Settled(ScreenType::PreLevel)) continue;
            const StepOutcome pressed = PerformScriptStep(start, *this);
            if (pressed.Result == StepOutcome::Kind::Failed) {
                Engine::Log::Error("--screen: cannot start a round: " + pressed.Reason);
                co_return;
            }
            if (pressed.Result == StepOutcome::Kind::Done) break;
        }
        co_await Until([] { return Settled(ScreenType::Game); });
        if (_window.Screen == ScreenType::PostLevel) {
            // The post-level screen shows what a round earned: a short round is won first, a few
            // seconds long, and the game screen moves on to it as after any won round.
            co_await Seconds(2);
            for (int acts = 0; acts < 200 && Core::Game::Current() &&
                               Core::Game::Current()->State == Core::GameState::Playing;
                 ++acts) {
                if (UI::GameScreen::Instance() == nullptr) break;
                ActRight();
                co_await Seconds(0.3f);
            }
            co_await Until([] { return Settled(ScreenType::PostLevel); });
            _opened = true;
            co_return;
        }
        if (_window.Screen == ScreenType::Results || _window.Popup == PopupType::AskSaveMe) {
            // A round with some play in it: two right acts a second apart (the clock runs from the first),
            // then wrong ones. The results screen follows a round lost that way, through the crash, as
            // after any loss that is not continued; the continue offer comes after two lives lost.
            for (int acts = 0; acts < 2 && Playing(); ++acts) {
                ActRight();
                co_await Seconds(1);
            }
            const int wrongActs = _window.Screen == ScreenType::Results ? 50 : 2;
            for (int acts = 0; acts < wrongActs && Playing(); ++acts) {
                ActWrong();
                co_await Seconds(0.3f);
            }
            if (_window.Screen == ScreenType::Results) {
                co_await Until([] { return Settled(ScreenType::Results); });
                _opened = true;
                co_return;
            }
        }
    }
    if (_window.Popup != PopupType::None) {
        const char* key = SampleTextKey(_window.Popup);
        if (_window.Popup == PopupType::Wait)
            (void)ScreenManager::ShowWaitPopup(key, Engine::Promise<bool>());
        else
            (void)ScreenManager::ShowPopup(_window.Popup,
                                           key ? std::optional<std::string>(key) : std::nullopt);
    } else if (_window.Screen != ScreenType::Game || !overARound) {
        ScreenManager::ShowScreen(_window.Screen);
    }
    _opened = true;
}

}  // namespace Maivor::App
