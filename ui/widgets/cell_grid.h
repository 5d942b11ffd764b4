#pragma once
// CellGrid: the cells of the current round's table, one per position, laid out as the table (column x,
// row y), as large as the grid's area allows. Its cells are re-dealt when the game or its round changes
// and kept as they are when the same round is shown again (back from the pause screen). It passes the
// table's events to the cells, taps to the game screen, and hints at playable cards when the player
// hesitates: after JumpDelay seconds of round time without a correct act, every cell the current rule names
// hops, every JumpInterval seconds.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/lifetime.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class GridLayout;
}

namespace Maivor::Core {
struct Card;
class CardIcon;
class Game;
class IconActionAnimationMap;
class Table;
}  // namespace Maivor::Core

namespace Maivor::UI {

struct Theme;
class Cell;

class CellGrid : public Engine::Component {
  public:
    static constexpr float DefaultJumpDelay = 7;
    static constexpr float DefaultJumpInterval = 2;
    static constexpr float CellSpacing = 0.09f;  // of a cell's side
    // Cells made up front: as many as the largest table holds (a larger one adds the cells it lacks).
    static constexpr std::size_t PooledCells = 48;

    using CellTemplate = std::function<std::unique_ptr<Engine::Object>()>;

    // Cells from cellTemplate go into `layout`'s object, which the grid centres in its own area.
    CellGrid(CellTemplate cellTemplate, Engine::GridLayout* layout,
             const Core::IconActionAnimationMap* animations)
        : _cellTemplate(std::move(cellTemplate)), _cellGrid(layout), _actionAnimationMap(animations) {}

    void SetEnableHelp(bool on) { _enableHelp = on; }
    void SetActionAnimationMap(const Core::IconActionAnimationMap* map) { _actionAnimationMap = map; }
    // The removal animations for grids built without a map of their own (tests); unset, the grid takes the
    // game's configuration (GameAssets).
    static void SetDefaultActionAnimationMap(const Core::IconActionAnimationMap* map) {
        _defaultAnimations = map;
    }
    static const Core::IconActionAnimationMap* DefaultActionAnimationMap() { return _defaultAnimations; }

    // The cell at table position (x, y), or nullptr outside the table.
    Cell* CellAt(int x, int y) const;
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The size the current table's cells take, centred in the grid's area (zero before a table is dealt).
    Engine::Vector2 CellsSize() const;
    bool Jumping() const { return _jumping; }
    const Core::Table* SubscribedTable() const { return _subscribedTable; }

    // A tap on a cell: acts on the card there while the round is being played.
    void TryAct(const Cell& cell);

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    const Core::IconActionAnimationMap* Animations() const;
    void Build();
    void Subscribe(Core::Table& table);
    void Unsubscribe();
    void FitCells();

    static inline const Core::IconActionAnimationMap* _defaultAnimations = nullptr;
    CellTemplate _cellTemplate;
    Engine::GridLayout* _cellGrid;
    const Core::IconActionAnimationMap* _actionAnimationMap;
    float _jumpDelay = DefaultJumpDelay;
    float _jumpInterval = DefaultJumpInterval;
    bool _enableHelp = false;

    const Core::Game* _prevGame = nullptr;
    int _prevGameRound = -1;
    Core::Table* _subscribedTable = nullptr;
    Engine::LifeWatch _subscribedEvents;  // the subscribed table's events still exist
    Engine::EventHandle _removedHandle, _replacedHandle, _movedHandle;
    bool _jumping = false;
    float _lastJumpTime = 0;
    std::vector<Cell*> _cells;  // x-major: x * height + y
    std::vector<Cell*> _pool;   // every cell made, in layout order; the first _cells.size() are dealt
    int _width = 0;
    int _height = 0;
    Engine::Vector2 _fittedArea{-1, -1};
};

// The grid inside `rect` (stretched over its parent by the caller as it needs); `animations` is the
// configuration's removal animation map, not owned.
std::unique_ptr<Engine::Object> BuildCellGrid(const Theme& theme,
                                              const Core::IconActionAnimationMap* animations);

}  // namespace Maivor::UI
