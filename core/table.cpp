/*
 * Plays acts on the grid: TryAct asks the rule about the cards, RemoveCard turns a card into
 * another or clears its cell, and a click on a card is followed by random replacements and then
 * jumps. The steps share per-act marks on cells and cards, which stop a card from changing twice
 * and are reset by TryAct. A rule has to be set before acting or looking for matches. All random
 * choices draw from the table's generator, so the order of loops and draws decides how a seed
 * replays. Events are raised after the grid has been updated.
 */
#include "core/table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/rule.h"
#include "engine/runtime/log.h"

namespace Maivor::Core {

// The checked index, which throws outside the grid where TryGetCard gives nullptr. With a height
// of 4, cell [2, 1] is 2 * 4 + 1 = 9.
int Table::CellIndex(int x, int y) const {
    if (!Contains(x, y))
        throw std::out_of_range("cell [" + std::to_string(x) + ", " + std::to_string(y) + "] outside a " +
                                std::to_string(_width) + "x" + std::to_string(_height) + " table");
    return x * _height + y;
}

void Table::SetCell(int x, int y, Card* card) {
    Card*& cell = _cells[static_cast<std::size_t>(CellIndex(x, y))];
    // Reads the old content, so it must come before the write. Clearing a filled cell adds 1,
    // filling an empty one subtracts 1, and replacing like with like adds 0.
    _emptyCells += (cell != nullptr) - (card != nullptr);
    cell = card;
}

Card* Table::TryGetCard(int x, int y) const { return Contains(x, y) ? _cells[static_cast<std::size_t>(x * _height + y)] : nullptr; }

std::vector<Card*> Table::GetNearCards(const Card& card) const {
    Card* near[4];
    const int count = GetNearCards(card, near);
    return {near, near + count};
}

// Writes left, right, row above, row below, skipping empty cells and those outside, so only the
// first count entries are set. A card at [0, 0] can have two neighbours at most, [1, 0] and [0,
// 1].
int Table::GetNearCards(const Card& card, Card* (&out)[4]) const {
    int count = 0;
    for (const auto& [x, y] : {std::pair{card.X - 1, card.Y}, std::pair{card.X + 1, card.Y},
                              std::pair{card.X, card.Y - 1}, std::pair{card.X, card.Y + 1}})
        if (Card* near = TryGetCard(x, y)) out[count++] = near;
    return count;
}

void Table::SetRule(Rule* rule) {
    // Only a raw pointer is kept, so the rule must stay alive while it is set. Null unbinds it.
    _rule = rule;
    if (rule) rule->Condition().Init(this, nullptr);
}

bool Table::MatchingCardsExist() const {
    for (const Card* card : Cards())
        if (_rule->IsSatisfying(card)) return true;
    return false;
}

GameActResult Table::TryAct(PlayerAction action, int& removedCount, int cardX, int cardY, bool alwaysRemove) {
    std::fill(_modified.begin(), _modified.end(), 0);
    // Marks the clicked cell so that neither follow-up walk touches its card. The index is checked
    // for every act, so even a non-click act needs coordinates inside the grid.
    _modified[static_cast<std::size_t>(CellIndex(cardX, cardY))] = 1;
    removedCount = 0;
    const PlayerAction ruleAction = _rule->Action;
    GameActResult result = GameActResult::NoAction;

    if (action == PlayerAction::Click) {
        if (Card* card = (*this)(cardX, cardY)) {
            // Asked before the removal, which may change the icon the answer depends on.
            const bool satisfied = _rule->IsSatisfying(card);
            if (satisfied || alwaysRemove) {
                RemoveCard(card->X, card->Y);
                removedCount = 1;
            }
            // Removal and success are separate: a matching card clicked under a rule with another
            // act is removed, yet the result is Fail. Clicking an empty cell stays NoAction and
            // draws nothing.
            result = satisfied && ruleAction == PlayerAction::Click ? GameActResult::Success : GameActResult::Fail;
            MakeRandomCardReplacements();
            MakeJumps(cardX, cardY);
        }
    } else if (action == ruleAction) {
        _actCards.clear();
        // Matches are gathered before any removal, because removals change the grid that Cards
        // reads lazily and that conditions may look at.
        for (Card* card : Cards())
            if (_rule->IsSatisfying(card)) _actCards.push_back(card);
        for (Card* card : _actCards) RemoveCard(card->X, card->Y);
        removedCount = static_cast<int>(_actCards.size());
        result = GameActResult::Success;
    }
    // The list tells which flags to clear, so it is emptied only afterwards.
    for (const Card* card : _turnChanged) _turnChangedFlags[static_cast<std::size_t>(card - _storage.data())] = 0;
    _turnChanged.clear();
    return result;
}

void Table::RemoveCard(int cardX, int cardY) {
    Card* card = (*this)(cardX, cardY);
    if (!card) {
        Engine::Log::Error("card == null");
        return;
    }
    const std::string_view verb = _rule->ClickVerb();
    const int roundsPlayed = GetIconRoundsPlayed(card->Icon);
    const auto isCandidate = [&](const IconReplacement& replacement) {
        if (!replacement.ReplaceAfterRemove || replacement.RoundsToUnlock > roundsPlayed) return false;
        if (!replacement.OnlySelectedVerbs) return true;
        const auto& verbs = replacement.ReplacementVerbs;
        return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
    };
    const auto& replacements = card->Icon->IconReplacements;
    // Counting first lets a single draw choose evenly among the candidates. If entries 0, 2 and 3
    // qualify and the pick is 1, entry 0 lowers it to 0 and entry 2 is chosen; entries that do not
    // qualify leave it alone.
    const int count = static_cast<int>(std::count_if(replacements.begin(), replacements.end(), isCandidate));
    if (count > 0) {
        int pick = _random.Next(0, count);
        const IconReplacement* chosen = nullptr;
        for (const auto& replacement : replacements)
            if (isCandidate(replacement) && pick-- == 0) chosen = &replacement;
        const CardIcon* oldIcon = card->Icon;
        ChangeIcon(*card, chosen->Replacement);
        CardReplaced.Raise(cardX, cardY, card, oldIcon, card->Icon);
        AddTurnChanged(card);
    } else {
        // Only the cell is cleared; the card object lives on in storage, so the event and the
        // condition can still read it.
        SetCell(cardX, cardY, nullptr);
        CardRemoved.Raise(cardX, cardY, card);
    }
    // The condition is told in both cases; a card that was replaced already carries its new icon
    // and colour here.
    _rule->Condition().CardRemoved(*card);
}

// The number and position stay, but the colour is always drawn anew, which costs a draw.
void Table::ChangeIcon(Card& card, const CardIcon* newIcon) {
    const CardIcon* oldIcon = card.Icon;
    card.Icon = newIcon;
    card.Color = GetReplacementColor(oldIcon, newIcon);
}

const CardColor* Table::GetReplacementColor(const CardIcon* prevIcon, const CardIcon* newIcon) {
    // Openness is judged by the rounds of the icon being replaced, counted as at least 1. With 0
    // rounds played and unlocks at 0, 1 and 3, the first two colours are open.
    const int rounds = std::max(1, GetIconRoundsPlayed(prevIcon));
    int count = 0;
    for (const auto& unlock : newIcon->ColorUnlocks) count += unlock.RoundsToUnlock <= rounds;
    if (count == 0)
        throw std::out_of_range("icon " + newIcon->Name + " has no colour open after " + std::to_string(rounds) +
                                " rounds of " + prevIcon->Name);
    int pick = _random.Next(0, count);
    for (const auto& unlock : newIcon->ColorUnlocks)
        if (unlock.RoundsToUnlock <= rounds && pick-- == 0) return unlock.Color;
    return nullptr;
}

// An icon not in the list counts as played for 0 rounds.
int Table::GetIconRoundsPlayed(const CardIcon* icon) const {
    for (const auto& [known, rounds] : _iconRoundsPlayed)
        if (known == icon) return rounds;
    return 0;
}

// The card must lie in the table's storage, since its offset there is the flag's index. List and
// flag are set together.
void Table::AddTurnChanged(Card* card) {
    _turnChanged.push_back(card);
    _turnChangedFlags[static_cast<std::size_t>(card - _storage.data())] = 1;
}

void Table::MakeRandomCardReplacements() {
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y) {
            Card* card = Cell(x, y);
            if (!card || IsModified(x, y) || IsTurnChanged(card)) continue;
            const int roundsPlayed = GetIconRoundsPlayed(card->Icon);
            const IconReplacement* chosen = nullptr;
            for (const auto& replacement : card->Icon->IconReplacements) {
                if (!replacement.ReplaceAtRandom || replacement.RoundsToUnlock > roundsPlayed) continue;
                // Chance comes first on purpose of order: it is called for each open replacement
                // even after one was chosen, and swapping the operands would shift later draws.
                // The first success wins.
                if (_random.Chance(_randomReplacementChance) && !chosen) chosen = &replacement;
            }
            if (!chosen) continue;
            const CardIcon* oldIcon = card->Icon;
            ChangeIcon(*card, chosen->Replacement);
            AddTurnChanged(card);
            SetModified(x, y);
            CardReplaced.Raise(x, y, card, oldIcon, card->Icon);
        }
}

void Table::MakeJumps(int clickX, int clickY) {
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y) {
            Card* card = Cell(x, y);
            // A card that has jumped is flagged, so it is passed over when the walk reaches its
            // new cell.
            if (!card || IsModified(x, y) || IsTurnChanged(card)) continue;
            if (!card->Icon->CanJump || GetIconRoundsPlayed(card->Icon) < card->Icon->JumpRoundsToUnlock) continue;
            if (!_random.Chance(_jumpChance)) continue;
            int freeX, freeY;
            if (!GetFreeCell(x, y, clickX, clickY, freeX, freeY)) continue;
            // Written without SetCell because one cell empties as another fills, which leaves the
            // empty count right. A later card may jump into the vacated cell.
            Cell(x, y) = nullptr;
            Cell(freeX, freeY) = card;
            card->X = freeX;
            card->Y = freeY;
            AddTurnChanged(card);
            SetModified(x, y);
            CardMoved.Raise(x, y, freeX, freeY, card);
        }
}

bool Table::GetFreeCell(int prevX, int prevY, int clickX, int clickY, int& freeX, int& freeY) {
    // The clicked cell is left out of the count only when it differs from the jumper's, so that no
    // cell is subtracted twice. With 5 empty cells, the clicked one among them, and the jumper
    // still in place, 5 - 0 - 1 = 4 remain.
    const bool clickedEmpty = !Cell(clickX, clickY) && !(clickX == prevX && clickY == prevY);
    const int freeCount = _emptyCells - (Cell(prevX, prevY) ? 0 : 1) - (clickedEmpty ? 1 : 0);
    freeX = freeY = -1;
    // Returns before the draw, so a full table uses no random number here.
    if (freeCount <= 0) return false;
    int pick = _random.Next(0, freeCount);
    // Must skip exactly the cells the count left out, or the pick could run past the last free
    // cell.
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y)
            if (!Cell(x, y) && !(x == prevX && y == prevY) && !(x == clickX && y == clickY) && pick-- == 0) {
                freeX = x;
                freeY = y;
                return true;
            }
    return false;
}

}  // namespace Maivor::Core
