/*
 * Lays the current game's table out as cells and keeps them in step with it. Build deals the cards
 * to pooled cells, fits them to the area and subscribes to the table's events, which then reach
 * the cells at the positions they name. Update refits the cells when the area changes, refreshes
 * the help marks and makes matching cards hop when the player has been idle. Taps come back
 * through TryAct, which passes them to the game screen only while a game is being played.
 */
#include "ui/widgets/cell_grid.h"

#include <algorithm>

#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/table.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/debug/debug_ui.h"
#include "ui/game_assets.h"
#include "ui/kit/theme.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/cell.h"

namespace Maivor::UI {

Cell* CellGrid::CellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
    // Stored column by column: in a table 4 wide and 3 high, (2, 1) is entry 2 * 3 + 1 = 7.
    return _cells[static_cast<std::size_t>(x * _height + y)];
}

Engine::Vector2 CellGrid::CellsSize() const {
    if (!_cellGrid || _width <= 0 || _height <= 0) return {0, 0};
    return Engine::RectTransform::Of(_cellGrid->GetObject()).Size();
}

void CellGrid::TryAct(const Cell& cell) {
    const Core::Game* game = Core::Game::Current();
    if (!game || game->State != Core::GameState::Playing || !game->Table) return;
    // Asks the table rather than the cell, so a tap on a position the table holds empty is
    // dropped.
    if (!game->Table->TryGetCard(cell.X, cell.Y)) return;
    GameScreen::TryAct(Core::PlayerAction::Click, cell.X, cell.Y);
}

// The map set on the grid wins, then the default one, then the first among the assets. The result
// may be null, and cells accept that.
const Core::IconActionAnimationMap* CellGrid::Animations() const {
    if (_actionAnimationMap) return _actionAnimationMap;
    if (_defaultAnimations) return _defaultAnimations;
    const Core::AssetDatabase* assets = GameAssets::Get();
    if (!assets) return nullptr;
    const auto maps = assets->All<Core::IconActionAnimationMap>();
    return maps.empty() ? nullptr : maps.front();
}

void CellGrid::OnEnable() {
    Build();
}

void CellGrid::Build() {
    Core::Game* game = Core::Game::Current();
    Core::Table* table = game ? game->Table.get() : nullptr;
    // Enabled again within the same round: the cells, layout and subscriptions still hold, so only
    // the cards are read afresh.
    if (game && game == _prevGame && game->RoundIndex == _prevGameRound && table == _subscribedTable) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x)
                if (Cell* cell = CellAt(x, y)) cell->OnShow(table ? (*table)(x, y) : nullptr, table);
        return;
    }
    _jumping = false;
    _prevGame = game;
    _prevGameRound = game ? static_cast<int>(game->RoundIndex) : -1;
    _width = table ? table->Width() : 0;
    _height = table ? table->Height() : 0;
    const std::size_t count = static_cast<std::size_t>(_width * _height);
    _cells.assign(count, nullptr);
    if (_cellGrid) _cellGrid->ColumnCount = std::max(_width, 1);
    // The cells are made once, for the largest table, and re-dealt every round: a round's table takes the
    // first cells in layout order (row by row) and the rest stay hidden. Memory then does not depend on
    // how far a run has got, and a new round builds nothing.
    Engine::Object& parent = _cellGrid ? _cellGrid->GetObject() : GetObject();
    while (_pool.size() < std::max(count, PooledCells)) {
        Engine::Object& object = parent.AddChild(_cellTemplate());
        object.SetActive(false);
        Cell* cell = object.GetComponent<Cell>();
        cell->SetGrid(this);
        _pool.push_back(cell);
    }
    for (std::size_t i = 0; i < _pool.size(); ++i) {
        Cell* cell = _pool[i];
        cell->Forget();
        if (i >= count) {
            cell->GetObject().SetActive(false);
            continue;
        }
        // The pool runs row by row, unlike _cells: in a table 4 wide, pool cell 6 is (2, 1).
        const int x = static_cast<int>(i) % _width, y = static_cast<int>(i) / _width;
        _cells[static_cast<std::size_t>(x * _height + y)] = cell;
        // A pooled cell may still be playing a removal from the round before.
        cell->StopActionAnimation();
        cell->SetActionAnimationMap(Animations());
        // Set here because OnShow leaves the position alone when there is no card, and the cell
        // compares it with the positions in events.
        cell->X = x;
        cell->Y = y;
        cell->GetObject().SetActive(true);
        cell->OnShow((*table)(x, y), table);
    }
    // Sized once every cell is there: each new cell takes the side of this table's layout.
    _fittedArea = {-1, -1};
    FitCells();
    // The old handlers go first, since Subscribe overwrites the handles needed to remove them.
    Unsubscribe();
    if (table) Subscribe(*table);
}

void CellGrid::Subscribe(Core::Table& table) {
    _subscribedTable = &table;
    // Tells later whether the table still exists; the plain pointer beside it cannot.
    _subscribedEvents = table.CardRemoved.Lifetime();
    _removedHandle = table.CardRemoved.Add([this](int x, int y, Core::Card* card) {
        if (Cell* cell = CellAt(x, y)) cell->OnCardRemoved(x, y, card);
    });
    _replacedHandle = table.CardReplaced.Add(
        [this](int x, int y, Core::Card* card, const Core::CardIcon*, const Core::CardIcon*) {
            Cell* cell = CellAt(x, y);
            if (cell && cell->X == x && cell->Y == y) cell->ShowCard(card);
        });
    _movedHandle = table.CardMoved.Add([this](int prevX, int prevY, int newX, int newY, Core::Card* card) {
        // Both cells get the whole move and act on their own end. An end outside the grid has no
        // cell, and the other still plays.
        if (Cell* from = CellAt(prevX, prevY)) from->OnCardMoved(prevX, prevY, newX, newY, card);
        if (Cell* to = CellAt(newX, newY)) to->OnCardMoved(prevX, prevY, newX, newY, card);
    });
}

void CellGrid::Unsubscribe() {
    // The table of an earlier round may be gone with its events; then there is nothing to remove.
    if (_subscribedTable && _subscribedEvents.Alive()) {
        _subscribedTable->CardRemoved.Remove(_removedHandle);
        _subscribedTable->CardReplaced.Remove(_replacedHandle);
        _subscribedTable->CardMoved.Remove(_movedHandle);
    }
    _subscribedTable = nullptr;
    _subscribedEvents = {};
}

void CellGrid::OnDestroy() {
    // The handlers capture this grid, so they must not outlive it.
    Unsubscribe();
}

void CellGrid::FitCells() {
    if (!_cellGrid || _width <= 0 || _height <= 0) return;
    const Engine::Vector2 area = Engine::RectTransform::Of(GetObject()).Size();
    if (area == _fittedArea) return;
    _fittedArea = area;
    const float columns = static_cast<float>(_width), rows = static_cast<float>(_height);
    // A row of n cells takes side * (n + (n - 1) * spacing). Were the spacing 0.1, 4 columns and 3
    // rows in 430 by 430 would allow 430 / 4.3 = 100 and 430 / 3.2 = 134, so the side is 100. The
    // floor of 1 keeps it positive in an empty area.
    const float side = std::max(1.0f, std::min(area.X / (columns + (columns - 1) * CellSpacing),
                                               area.Y / (rows + (rows - 1) * CellSpacing)));
    const float gap = side * CellSpacing;
    _cellGrid->CellSize = {side, side};
    _cellGrid->Spacing = {gap, gap};
    auto& place = Engine::RectTransform::Of(_cellGrid->GetObject());
    place.Center(columns * side + (columns - 1) * gap, rows * side + (rows - 1) * gap);
    for (Cell* cell : _cells)
        if (cell) cell->Resize(side);
}

void CellGrid::Update() {
    FitCells();
    const Core::Game* game = Core::Game::Current();
    // The lifetime is checked before the pointer is used, as the table can go before the next
    // Build.
    const Core::Table* table = _subscribedEvents.Alive() ? _subscribedTable : nullptr;
    if (!table) {
        _jumping = false;
        return;
    }
    for (Cell* cell : _cells)
        if (cell) cell->RefreshHelp(_enableHelp || DebugUI::EnableHelp);
    if (!game) {
        _jumping = false;
        return;
    }
    const float wasted = game->RoundTimeWasted;
    if (wasted - game->LastSuccessfullActionTime > _jumpDelay) {
        if (!_jumping) {
            _jumping = true;
            // Brings the first hop forward. With a delay of 5 and an interval of 3, say, an idle
            // time of 5.1 from the round's start gives 10.1, so the cards hop at once and again
            // after 8.1.
            _lastJumpTime = -_jumpDelay;
        }
        if (wasted - _lastJumpTime > _jumpInterval) {
            _lastJumpTime = wasted;
            for (Cell* cell : _cells)
                if (cell && cell->IsActive() && cell->CanBeClicked(table->GetRule())) cell->Jump();
        }
    } else {
        _jumping = false;
    }
}

std::unique_ptr<Engine::Object> BuildCellGrid(const Theme& theme,
                                              const Core::IconActionAnimationMap* animations) {
    auto root = Engine::MakeRect("Cell Grid", {0, 0, 100, 100});
    Engine::RectTransform::Of(*root).Stretch();
    // A separate object, because FitCells shrinks it to the block of cells while it measures the
    // full area on the root.
    auto& cells = root->AddChild(Engine::MakeRect("Cells", {0, 0, 100, 100}));
    auto& layout = cells.AddComponent<Engine::GridLayout>();
    // The theme is captured by value since Build calls the template later, when the caller's theme
    // may be gone. The side of 100 only lasts until FitCells.
    root->AddComponent<CellGrid>([theme] { return BuildCell(theme, 100); }, &layout, animations);
    return root;
}

}  // namespace Maivor::UI
