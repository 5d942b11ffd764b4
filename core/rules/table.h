#pragma once
// The grid of one round. A table is generated from a seed, keeps the generator it was built with, and draws
// every later random decision from it in a fixed order, so a seed and a list of acts reproduce a round.
#include <cstdint>
#include <iterator>
#include <memory>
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
    // The same into an existing table, reusing its storage (the seed search generates many tables).
    static void GenerateInto(Table& table, std::int32_t seed, int width, int height,
                             const std::vector<GenerationIconInfo>& icons,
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
    std::vector<Card*> GetNearCards(const Card& card) const;
    // The same into a caller's buffer; returns how many were written.
    int GetNearCards(const Card& card, Card* (&out)[4]) const;

    Rule* GetRule() const { return _rule; }
    // Stores the rule and binds its condition tree to this table.
    void SetRule(Rule* rule);

    bool MatchingCardsExist() const;
    GameActResult TryAct(PlayerAction action, int& removedCount, int cardX, int cardY, bool alwaysRemove);
    void RemoveCard(int cardX, int cardY);
    void MakeRandomCardReplacements();
    void MakeJumps(int clickX, int clickY);
    const CardColor* GetReplacementColor(const CardIcon* prevIcon, const CardIcon* newIcon);
    int GetIconRoundsPlayed(const CardIcon* icon) const;
    bool GetFreeCell(int prevX, int prevY, int clickX, int clickY, int& freeX, int& freeY);

    float RandomReplacementChance() const { return _randomReplacementChance; }
    float JumpChance() const { return _jumpChance; }
    SubtractiveRandom& Random() { return _random; }

    Engine::Event<int, int, int, int, Card*> CardMoved;  // prevX, prevY, newX, newY
    Engine::Event<int, int, Card*, const CardIcon*, const CardIcon*> CardReplaced;  // x, y, prev, new icon
    Engine::Event<int, int, Card*> CardRemoved;                                     // x, y

  private:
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
