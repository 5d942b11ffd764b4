#pragma once
// The grid of one round. A table is generated from a seed, keeps the generator it was built with, and draws
// every later random decision from it in a fixed order, so a seed and a list of acts reproduce a round.
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/rules/card.h"
#include "core/rules/icon_records.h"
#include "core/rules/player_action.h"
#include "core/rules/subtractive_random.h"
#include "engine/runtime/event.h"

namespace Maivor::Core {

class Rule;
struct SingleCardSet;

// What one act did: its result, and how many cards it removed (a card that turned into another counts).
struct ActOutcome {
    GameActResult Result = GameActResult::NoAction;
    int Removed = 0;
};

// Up to four neighbours of a card, held by value so conditions walk them without allocating.
struct NearCards {
    std::array<Card*, 4> Cards{};
    int Count = 0;
    Card* const* begin() const { return Cards.data(); }
    Card* const* end() const { return Cards.data() + Count; }
};

class Table {
  public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Builds a table from a seed. The table has no rule yet.
    static std::unique_ptr<Table> Generate(std::int32_t seed, int width, int height,
                                           const std::vector<GenerationIconInfo>& icons,
                                           const std::vector<std::vector<SingleCardSet>>& singleCardSets,
                                           float randomReplacementChance, float jumpChance);
    // Builds this table again from a seed, as Generate does, reusing its storage (the seed search generates
    // many tables).
    void Regenerate(std::int32_t seed, int width, int height, const std::vector<GenerationIconInfo>& icons,
                    const std::vector<std::vector<SingleCardSet>>& singleCardSets,
                    float randomReplacementChance, float jumpChance);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // The cell [x, y]; coordinates outside the grid are a programming error.
    Card* operator()(int x, int y) const { return _cells[CellIndex(x, y)]; }
    void SetCell(int x, int y, Card* card);
    // The table keeps track of which cards may replace at random or jump. Code that edits a card's icon from
    // outside the table (tools, tests) calls this afterwards; the table's own acts keep it current.
    void RefreshCells();
    // nullptr outside the grid.
    Card* TryGetCard(int x, int y) const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    class CardRange;
    // Every card present, x-major; read lazily, so it sees the grid as it is at each step.
    CardRange Cards() const;
    // Up to four neighbours: left, right, row above (y - 1), row below (y + 1).
    NearCards GetNearCards(const Card& card) const;

    Rule* GetRule() const { return _rule; }
    // Stores the rule and binds its condition tree to this table.
    void SetRule(Rule* rule);

    bool MatchingCardsExist() const;
    // The player's act under the rule. A click acts on the card at [cardX, cardY] (removed when the rule
    // holds for it, or always with alwaysRemove), then cards may replace at random and jump; any other act
    // removes every card the rule holds for when it is the rule's act, and does nothing otherwise.
    ActOutcome TryAct(PlayerAction action, int cardX, int cardY, bool alwaysRemove);
    // Removes the card at a cell as an act does: it turns into another icon when a replacement after removal
    // is open for it, and goes otherwise. An empty cell is logged as an error and left alone.
    void RemoveCard(int cardX, int cardY);
    int GetIconRoundsPlayed(const CardIcon* icon) const;

    float RandomReplacementChance() const { return _randomReplacementChance; }
    float JumpChance() const { return _jumpChance; }
    SubtractiveRandom& Random() { return _random; }

    Engine::Event<int, int, int, int, Card*> CardMoved;  // prevX, prevY, newX, newY
    Engine::Event<int, int, Card*, const CardIcon*, const CardIcon*> CardReplaced;  // x, y, prev, new icon
    Engine::Event<int, int, Card*> CardRemoved;                                     // x, y

  private:
    struct Position {
        int X = 0;
        int Y = 0;
    };
    // The steps of a click after its card: random replacements, then jumps to free cells.
    void MakeRandomCardReplacements();
    void MakeJumps(int clickX, int clickY);
    const CardColor* GetReplacementColor(const CardIcon* prevIcon, const CardIcon* newIcon);
    // A random free cell other than the jumping card's and the clicked one; none when there is no such cell.
    std::optional<Position> GetFreeCell(int prevX, int prevY, int clickX, int clickY);

    int CellIndex(int x, int y) const;
    // Unchecked access for the table's own walks, which stay inside the grid.
    Card*& Cell(int x, int y) { return _cells[static_cast<std::size_t>(x * _height + y)]; }
    bool IsModified(int x, int y) const { return _modified[static_cast<std::size_t>(x * _height + y)] != 0; }
    void SetModified(int x, int y) { _modified[static_cast<std::size_t>(x * _height + y)] = 1; }
    bool IsTurnChanged(const Card* card) const {
        return _turnChangedFlags[static_cast<std::size_t>(card - _storage.data())];
    }
    void AddTurnChanged(Card* card);
    void ChangeIcon(Card& card, const CardIcon* newIcon);

    int _width = 0;
    int _height = 0;
    std::vector<Card> _storage;  // every card ever on the table; cells point into it
    std::vector<Card*> _cells;   // x-major: index x * height + y
    std::vector<std::uint8_t> _modified;
    std::vector<Card*> _turnChanged;
    std::vector<std::uint8_t> _turnChangedFlags;  // by storage index: the same set as _turnChanged
    std::vector<Card*> _actCards;                 // reused by the shake and sing acts
    // Per icon: its rounds played and what its cards may do on their own. Icons a card turns into that
    // generation was not given are added with 0 rounds played.
    struct IconState {
        const CardIcon* Icon;
        int RoundsPlayed;
        bool ReplacesAtRandom;
        bool Jumps;
        // What cards of the icon may do after it has been played for roundsPlayed rounds.
        static IconState For(const CardIcon* icon, int roundsPlayed);
    };
    const IconState& StateOf(const CardIcon* icon);
    // Bit i of a mask is cell index i. The after-click walks visit only the cells whose card may replace
    // at random or jump: the same cards, in the same order, as a walk over every cell.
    void RefreshCell(std::size_t index);
    template <typename Visit>
    void VisitCells(const std::vector<std::uint64_t>& mask, Visit visit);
    std::vector<IconState> _icons;
    std::vector<std::uint64_t> _randomCells;
    std::vector<std::uint64_t> _jumpCells;
    std::vector<std::uint64_t> _walkCells;
    std::vector<std::uint64_t>
        _emptyCellBits;  // kept with every cell write, so a jump finds its cell by counting
    void SetEmptyBit(std::size_t index, bool empty);
    std::vector<std::pair<int, int>> _usedPlantCells;
    Rule* _rule = nullptr;
    float _randomReplacementChance = 0;
    float _jumpChance = 0;
    SubtractiveRandom _random;
};

class Table::CardRange {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Card*;
        using difference_type = std::ptrdiff_t;
        iterator(const Table* table, std::size_t index) : _table(table), _index(index) { Skip(); }
        Card* operator*() const { return _table->_cells[_index]; }
        iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return _index == other._index; }

      private:
        void Skip() {
            while (_index < _table->_cells.size() && !_table->_cells[_index]) ++_index;
        }
        const Table* _table;
        std::size_t _index;
    };
    explicit CardRange(const Table* table) : _table(table) {}
    iterator begin() const { return {_table, 0}; }
    iterator end() const { return {_table, _table->_cells.size()}; }

  private:
    const Table* _table;
};

inline Table::CardRange Table::Cards() const {
    return CardRange(this);
}

}  // namespace Maivor::Core
