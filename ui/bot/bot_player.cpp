#include "ui/bot/bot_player.h"

#include <algorithm>
#include <cmath>

#include "core/play/game.h"
#include "core/rules/rule.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/post_level_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/widgets/cell.h"
#include "ui/widgets/cell_grid.h"

namespace Maivor::UI {

namespace {

ScreenType ShownScreen() {
    const ScreenStackElement* screen = ScreenManager::CurrentScreen();
    return screen ? screen->Type : ScreenType::None;
}

// The current screen as a T, when it is one.
template <typename T>
T* ShownScreenAs(ScreenType type) {
    const ScreenStackElement* screen = ScreenManager::CurrentScreen();
    return screen && screen->Type == type ? dynamic_cast<T*>(screen->Screen) : nullptr;
}

// Every cell of the game screen's grid, column by column.
void TakeCells(std::vector<Cell*>& cells) {
    cells.clear();
    const GameScreen* screen = GameScreen::Instance();
    const CellGrid* grid = screen ? screen->Grid() : nullptr;
    if (!grid) return;
    for (int x = 0; x < grid->Width(); ++x)
        for (int y = 0; y < grid->Height(); ++y)
            if (Cell* cell = grid->CellAt(x, y)) cells.push_back(cell);
}

}  // namespace

BotPlayer::BotPlayer(BotSettings settings)
    : _misclickChance(settings.MisclickChance),
      _timeOutChance(settings.TimeOutChance),
      _speed(settings.Speed) {}

BotPlayer::~BotPlayer() {
    if (_instance == this) _instance = nullptr;
}

void BotPlayer::Awake() {
    _instance = this;
}

void BotPlayer::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool BotPlayer::Enabled() const {
    return std::fabs(_speed) > 1e-6f;
}

float BotPlayer::CardClickInterval() const {
    return std::max(MinCardClickInterval, _cardClickInterval / _speed);
}

void BotPlayer::Update() {
    if (!Engine::Application::IsEditor()) return;
    const PopupStackElement* popup = ScreenManager::CurrentPopup();
    const ScreenStackElement* screen = ScreenManager::CurrentScreen();
    const PopupType popupType = popup ? popup->Type : PopupType::None;
    const ScreenType screenType = screen ? screen->Type : ScreenType::None;
    // A popup change and a screen change in the same frame are handled one frame apart.
    if (popupType != _previousPopup) {
        StartPopupTask(popupType);
        _previousPopup = popupType;
    } else if (screenType != _previousScreen) {
        StartScreenTask(screenType);
        _previousScreen = screenType;
    }
}

// The popups' tasks (Ok, YesNo, AskSaveMe) do nothing: a script or a person answers them.
void BotPlayer::StartPopupTask(PopupType) {}

void BotPlayer::StartScreenTask(ScreenType type) {
    switch (type) {
        case ScreenType::MainMenu:
        case ScreenType::Results:
            _rules.clear();
            break;
        case ScreenType::PreLevel:
            StartRoutine(PreLevelTask());
            break;
        case ScreenType::PostLevel:
            StartRoutine(PostLevelTask());
            break;
        case ScreenType::Game:
            StartRoutine(GameTask());
            break;
        default:
            break;  // SaveMe and Pause have tasks that do nothing
    }
}

void BotPlayer::FollowRules(const Core::Game& game) {
    if (game.Rules.size() < _rules.size()) {
        Engine::Log::Info("BotPlayer: Difficulty changed");
        _rules.clear();
    }
    if (game.Rules.size() == _rules.size() + 1) {
        _rules.push_back(std::make_unique<Core::Rule>(*game.Rules.back()));
        return;
    }
    Engine::Log::Info("BotPlayer: Loading game");
    while (_rules.size() < game.Rules.size())
        _rules.push_back(std::make_unique<Core::Rule>(*game.Rules[_rules.size()]));
}

Engine::Routine BotPlayer::PreLevelTask() {
    if (const Core::Game* game = Core::Game::Current(); game && !game->Rules.empty()) FollowRules(*game);
    if (!Enabled()) co_return;
    co_await Seconds(_preLevelScreenDelay);
    if (auto* screen = ShownScreenAs<PreLevelScreen>(ScreenType::PreLevel)) screen->StartClick();
}

Engine::Routine BotPlayer::PostLevelTask() {
    if (!Enabled()) co_return;
    co_await Seconds(_postLevelScreenDelay);
    if (auto* screen = ShownScreenAs<PostLevelScreen>(ScreenType::PostLevel)) screen->NextStageClick();
}

bool BotPlayer::Satisfies(const Cell& cell, const Core::Rule& rule, const Core::Game& game) const {
    if (!cell.CanBeClicked(&rule)) return false;
    const Core::Card* card = game.Table ? game.Table->TryGetCard(cell.X, cell.Y) : nullptr;
    if (!card) {
        Engine::Log::Error("BotPlayer: cell.CanBeClicked && card == null. Cell: { X = " +
                           std::to_string(cell.X) + ", Y = " + std::to_string(cell.Y) + " }");
        return false;
    }
    return rule.IsSatisfying(card);
}

void BotPlayer::TapRandom(const std::vector<Cell*>& cells) {
    if (cells.empty()) return;
    // A tap: the cell's own click handler.
    cells[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(cells.size())))]->OnClick();
}

Engine::Routine BotPlayer::GameTask() {
    if (_inGame) co_return;
    _inGame = true;
    co_await Seconds(1);
    while (true) {
        if (ShownScreen() != ScreenType::Game) {
            ScreenType shown = ScreenType::None;
            co_await Until([&shown] {
                shown = ShownScreen();
                return shown == ScreenType::Game || shown == ScreenType::PostLevel ||
                       shown == ScreenType::Results || shown == ScreenType::MainMenu;
            });
            if (shown != ScreenType::Game) {
                EndGameTask();
                co_return;
            }
            co_await Seconds(1);
        }
        Core::Game* game = Core::Game::Current();
        TakeCells(_cells);
        if (!game || _cells.empty()) {
            co_await NextFrame();
            continue;
        }

        // The newest rule of the round with a card to act on; the first rule when none has one.
        const Core::Rule* rule = nullptr;
        for (int i = std::min<int>(game->RuleIndex, static_cast<int>(game->Rules.size()) - 1); i >= 0; --i) {
            rule = game->Rules[static_cast<std::size_t>(i)].get();
            if (std::any_of(_cells.begin(), _cells.end(),
                            [rule](const Cell* cell) { return cell->CanBeClicked(rule); }))
                break;
        }
        const auto firstActive =
            std::find_if(_cells.begin(), _cells.end(), [](const Cell* cell) { return cell->IsActive(); });
        // A round that has ended (won with cards of no rule left on the table, or lost) leaves no rule to
        // follow; that is the end of the round, not a card the bot failed to act on.
        if (firstActive == _cells.end() || game->State != Core::GameState::Playing) {
            Engine::Log::Info("BotPlayer: All cells clicked. Round finished.");
            EndGameTask();
            co_return;
        }
        if (!rule) {
            const Core::Card* card = (*firstActive)->GetCard();
            const Core::Rule* current = game->Rule();
            Engine::Log::Error("BotPlayer: Unable to click on card " + (card ? card->ToString() : "null") +
                               " for rule " + (current ? current->ToString() : "null"));
            EndGameTask();
            co_return;
        }

        if (Enabled()) {
            // The first round's clock starts with its first act: waiting for the time-out before that would
            // wait for ever, so that draw is answered with an act instead.
            const bool clockRuns =
                game->RoundIndex != 1 || game->RoundCorrectActions + game->RoundErrorsMade > 0;
            if (Engine::Random::Value() < _timeOutChance && clockRuns) {
                Engine::Log::Info("BotPlayer: Waiting for timeout");
                co_await Until([game] {
                    return Core::Game::Current() != game || game->State != Core::GameState::Playing;
                });
                co_await Seconds(1);
            } else {
                bool acted = false;
                if (Engine::Random::Value() < _misclickChance) {
                    Engine::Log::Info("BotPlayer: Making misclick");
                    _choices.clear();
                    for (Cell* cell : _cells)
                        if (cell->IsActive() && !Satisfies(*cell, *rule, *game)) _choices.push_back(cell);
                    // With every active card a right one there is no wrong card to tap: the act is a
                    // right one instead.
                    acted = !_choices.empty();
                    TapRandom(_choices);
                }
                if (!acted) {
                    if (rule->Action == Core::PlayerAction::Shake ||
                        rule->Action == Core::PlayerAction::Sing) {
                        GameScreen::TryAct(rule->Action, 0, 0);
                    } else {
                        _choices.clear();
                        for (Cell* cell : _cells)
                            if (Satisfies(*cell, *rule, *game)) _choices.push_back(cell);
                        TapRandom(_choices);
                    }
                }
            }
        }
        const Core::Game* now = Core::Game::Current();
        co_await Seconds(Enabled() && now && now->State == Core::GameState::Playing ? CardClickInterval()
                                                                                    : 0.1f);
    }
}

}  // namespace Maivor::UI
