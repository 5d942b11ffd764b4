/*
 * Plays acts on a table: cards are removed or replaced, then others may change icon or jump.
 * TryAct drives a turn and RemoveCard handles a single card. Cells are numbered in x-major order,
 * and bit masks over those numbers mark empty cells, random replacers and jumpers; they have to be
 * updated whenever a cell or its card's icon changes. Random choices come from the table's own
 * generator, so visit order and the number of draws are part of the result. A rule must be set
 * before acting or looking for matches.
 */
#include "core/rules/table.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "core/rules/rule.h"
#include "engine/runtime/log.h"

namespace Maivor::Core {

int Table::CellIndex(int x, int y) const {
    if (!Contains(x, y))
        throw std::out_of_range("cell [" + std::to_string(x) + ", " + std::to_string(y) + "] outside a " +
                                std::to_string(_width) + "x" + std::to_string(_height) + " table");
    // On a table of height 4, cell [2, 1] is 2 * 4 + 1 = 9; dividing 9 by the height gives x back,
    // and the remainder gives y.
    return x * _height + y;
}

void Table::SetCell(int x, int y, Card* card) {
    // Both checks come before the first write, so a rejected call leaves the table as it was.
    const auto index = static_cast<std::size_t>(CellIndex(x, y));
    if (card && (card < _storage.data() || card >= _storage.data() + _storage.size()))
        throw std::invalid_argument("a table holds only its own cards");
    _cells[index] = card;
    SetEmptyBit(index, card == nullptr);
    RefreshCell(index);
}

void Table::SetEmptyBit(std::size_t index, bool empty) {
    // Index 70 lands in word 1, bit 6.
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (empty)
        _emptyCellBits[index / 64] |= bit;
    else
        _emptyCellBits[index / 64] &= ~bit;
}

void Table::RefreshCells() {
    for (std::size_t index = 0; index < _cells.size(); ++index) RefreshCell(index);
}

const Table::IconState& Table::StateOf(const CardIcon* icon) {
    for (const auto& state : _icons)
        if (state.Icon == icon) return state;
    // An icon first met on the table, for instance through a replacement, is recorded with 0
    // rounds played, the same count GetIconRoundsPlayed gives for an unknown icon.
    _icons.push_back(IconState::For(icon, 0));
    return _icons.back();
}

Table::IconState Table::IconState::For(const CardIcon* icon, int roundsPlayed) {
    // Both unlock tests are inclusive: an icon with JumpRoundsToUnlock 3 jumps from 3 rounds
    // played on.
    IconState state{icon, roundsPlayed, false, icon->CanJump && roundsPlayed >= icon->JumpRoundsToUnlock};
    for (const auto& replacement : icon->IconReplacements)
        state.ReplacesAtRandom = state.ReplacesAtRandom ||
                                 (replacement.ReplaceAtRandom && replacement.RoundsToUnlock <= roundsPlayed);
    return state;
}

void Table::RefreshCell(std::size_t index) {
    const Card* card = _cells[index];
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    std::uint64_t& random = _randomCells[index / 64];
    std::uint64_t& jump = _jumpCells[index / 64];
    // Clearing first lets the same code serve an emptied cell, a new card and a changed icon.
    random &= ~bit;
    jump &= ~bit;
    if (!card) return;
    const IconState& state = StateOf(card->Icon);
    if (state.ReplacesAtRandom) random |= bit;
    if (state.Jumps) jump |= bit;
}

template <typename Visit>
void Table::VisitCells(const std::vector<std::uint64_t>& mask, Visit visit) {
    // The copy lives in a shared member, so a visit must not start another walk. Cells come in
    // ascending index order, which fixes the order of the draws made by the visits.
    _walkCells = mask;  // the walk may change the mask; it visits the cells marked when it began
    for (std::size_t word = 0; word < _walkCells.size(); ++word)
        for (std::uint64_t bits = _walkCells[word]; bits != 0; bits &= bits - 1)
            visit(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

Card* Table::TryGetCard(int x, int y) const {
    // Null means either an empty cell or one outside the table, which lets GetNearCards probe past
    // the edges.
    return Contains(x, y) ? _cells[static_cast<std::size_t>(x * _height + y)] : nullptr;
}

NearCards Table::GetNearCards(const Card& card) const {
    NearCards near;
    // The order is x - 1, x + 1, y - 1, y + 1. Neighbours found are packed to the front, so only
    // the first Count entries are filled.
    for (const auto& [x, y] : {std::pair{card.X - 1, card.Y}, std::pair{card.X + 1, card.Y},
                               std::pair{card.X, card.Y - 1}, std::pair{card.X, card.Y + 1}})
        if (Card* found = TryGetCard(x, y)) near.Cards[static_cast<std::size_t>(near.Count++)] = found;
    return near;
}

void Table::SetRule(Rule* rule) {
    _rule = rule;
    // The conditions are bound to this table here, so a rule needs SetRule before its conditions
    // are asked about these cards.
    if (rule) rule->Condition().Init(this, nullptr);
}

bool Table::MatchingCardsExist() const {
    for (const Card* card : Cards())
        if (_rule->IsSatisfying(card)) return true;
    return false;
}

ActOutcome Table::TryAct(PlayerAction action, int cardX, int cardY, bool alwaysRemove) {
    std::fill(_modified.begin(), _modified.end(), 0);
    // The acted cell counts as modified from the start, which keeps its card out of the random
    // replacements and jumps of this turn. A cell outside the table throws here, for any action.
    _modified[static_cast<std::size_t>(CellIndex(cardX, cardY))] = 1;
    const PlayerAction ruleAction = _rule->Action;
    ActOutcome outcome;

    if (action == PlayerAction::Click) {
        if (Card* card = (*this)(cardX, cardY)) {
            // Tested before the removal, since RemoveCard may give this same card another icon.
            const bool satisfied = _rule->IsSatisfying(card);
            if (satisfied || alwaysRemove) {
                RemoveCard(card->X, card->Y);
                outcome.Removed = 1;
            }
            // alwaysRemove affects the removal only: a card that does not satisfy the rule goes,
            // yet the act is still a Fail.
            outcome.Result =
                satisfied && ruleAction == PlayerAction::Click ? GameActResult::Success : GameActResult::Fail;
            // Replacements run before jumps, and a card replaced here is marked as changed, so it
            // cannot also jump in the same turn.
            MakeRandomCardReplacements();
            MakeJumps(cardX, cardY);
        }
    } else if (action == ruleAction) {
        // Matches are gathered before the first removal because removals change the table and
        // notify the conditions, which could alter the answer for later cards.
        _actCards.clear();
        for (Card* card : Cards())
            if (_rule->IsSatisfying(card)) _actCards.push_back(card);
        for (Card* card : _actCards) RemoveCard(card->X, card->Y);
        outcome.Removed = static_cast<int>(_actCards.size());
        // A matching Shake or Sing succeeds even when no card fits; Removed is then 0.
        outcome.Result = GameActResult::Success;
    }
    // Resets only the flags that were set, instead of sweeping the whole storage.
    for (const Card* card : _turnChanged)
        _turnChangedFlags[static_cast<std::size_t>(card - _storage.data())] = 0;
    _turnChanged.clear();
    return outcome;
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
    const int count = static_cast<int>(std::count_if(replacements.begin(), replacements.end(), isCandidate));
    // Without a candidate nothing is drawn, and the cell is emptied instead.
    if (count > 0) {
        int pick = _random.Next(0, count);
        // The pick counts candidates only: if the first and third replacements qualify, pick 1
        // selects the third.
        const IconReplacement* chosen = nullptr;
        for (const auto& replacement : replacements)
            if (isCandidate(replacement) && pick-- == 0) chosen = &replacement;
        const CardIcon* oldIcon = card->Icon;
        ChangeIcon(*card, chosen->Replacement);
        // The card stays in its cell but its icon is new, so the cell's random and jump marks are
        // worked out again before listeners are told.
        RefreshCell(static_cast<std::size_t>(cardX * _height + cardY));
        CardReplaced.Raise(cardX, cardY, card, oldIcon, card->Icon);
        AddTurnChanged(card);
    } else {
        SetCell(cardX, cardY, nullptr);
        CardRemoved.Raise(cardX, cardY, card);
    }
    // The conditions are told in both cases, so a replaced card also counts as removed for them.
    _rule->Condition().CardRemoved(*card);
}

void Table::ChangeIcon(Card& card, const CardIcon* newIcon) {
    const CardIcon* oldIcon = card.Icon;
    card.Icon = newIcon;
    card.Color = GetReplacementColor(oldIcon, newIcon);
}

const CardColor* Table::GetReplacementColor(const CardIcon* prevIcon, const CardIcon* newIcon) {
    // Progress is taken from the icon being replaced, and at least 1, so a colour unlocked at 1 is
    // open even for an icon with no rounds played.
    const int rounds = std::max(1, GetIconRoundsPlayed(prevIcon));
    int count = 0;
    for (const auto& unlock : newIcon->ColorUnlocks) count += unlock.RoundsToUnlock <= rounds;
    if (count == 0)
        throw std::out_of_range("icon " + newIcon->Name + " has no colour open after " +
                                std::to_string(rounds) + " rounds of " + prevIcon->Name);
    int pick = _random.Next(0, count);
    for (const auto& unlock : newIcon->ColorUnlocks)
        if (unlock.RoundsToUnlock <= rounds && pick-- == 0) return unlock.Color;
    return nullptr;
}

int Table::GetIconRoundsPlayed(const CardIcon* icon) const {
    for (const auto& state : _icons)
        if (state.Icon == icon) return state.RoundsPlayed;
    return 0;
}

void Table::AddTurnChanged(Card* card) {
    _turnChanged.push_back(card);
    // The flag is indexed by the card's place in storage, not by cell, so it still holds after the
    // card jumps.
    _turnChangedFlags[static_cast<std::size_t>(card - _storage.data())] = 1;
}

void Table::MakeRandomCardReplacements() {
    VisitCells(_randomCells, [&](std::size_t index) {
        Card* card = _cells[index];
        if (_modified[index] || IsTurnChanged(card)) return;
        const int roundsPlayed = GetIconRoundsPlayed(card->Icon);
        const IconReplacement* chosen = nullptr;
        // One chance is drawn per open replacement, even after one has been chosen: three open
        // ones cost three draws whichever hits. Testing chosen before the chance would shift the
        // later draws.
        for (const auto& replacement : card->Icon->IconReplacements) {
            if (!replacement.ReplaceAtRandom || replacement.RoundsToUnlock > roundsPlayed) continue;
            if (_random.Chance(_randomReplacementChance) && !chosen) chosen = &replacement;
        }
        if (!chosen) return;
        const int x = static_cast<int>(index) / _height, y = static_cast<int>(index) % _height;
        const CardIcon* oldIcon = card->Icon;
        ChangeIcon(*card, chosen->Replacement);
        RefreshCell(index);
        AddTurnChanged(card);
        _modified[index] = 1;
        CardReplaced.Raise(x, y, card, oldIcon, card->Icon);
    });
}

void Table::MakeJumps(int clickX, int clickY) {
    VisitCells(_jumpCells, [&](std::size_t index) {
        Card* card = _cells[index];
        if (_modified[index] || IsTurnChanged(card)) return;
        // An eligible card costs one draw here, and a second in GetFreeCell only if a cell is
        // free.
        if (!_random.Chance(_jumpChance)) return;
        const int x = static_cast<int>(index) / _height, y = static_cast<int>(index) % _height;
        const std::optional<Position> free = GetFreeCell(x, y, clickX, clickY);
        if (!free) return;
        const int freeX = free->X, freeY = free->Y;
        const auto target = static_cast<std::size_t>(freeX * _height + freeY);
        // The cells are written before the refreshes, which read them. The vacated cell counts as
        // empty at once, so a later jumper in this walk may land there.
        _cells[index] = nullptr;
        _cells[target] = card;
        SetEmptyBit(index, true);
        SetEmptyBit(target, false);
        RefreshCell(index);
        RefreshCell(target);
        card->X = freeX;
        card->Y = freeY;
        AddTurnChanged(card);
        _modified[index] = 1;
        CardMoved.Raise(x, y, freeX, freeY, card);
    });
}

std::optional<Table::Position> Table::GetFreeCell(int prevX, int prevY, int clickX, int clickY) {
    const auto prev = static_cast<std::size_t>(prevX * _height + prevY);
    const auto click = static_cast<std::size_t>(clickX * _height + clickY);
    // The clicked cell may have just been emptied by the removal; masking it out keeps cards from
    // jumping into it. The counts rely on bits beyond the last cell being zero.
    const auto freeBits = [&](std::size_t word) {
        std::uint64_t bits = _emptyCellBits[word];
        if (prev / 64 == word) bits &= ~(std::uint64_t{1} << (prev % 64));
        if (click / 64 == word) bits &= ~(std::uint64_t{1} << (click % 64));
        return bits;
    };
    int freeCount = 0;
    for (std::size_t word = 0; word < _emptyCellBits.size(); ++word)
        freeCount += std::popcount(freeBits(word));
    if (freeCount == 0) return std::nullopt;
    // The free cell at a random position of the x-major list of free cells.
    int pick = _random.Next(0, freeCount);
    // With cells 3, 5 and 70 free, pick 2 skips the two in word 0, becomes 0 and finds bit 6 of
    // word 1, which is cell 70.
    for (std::size_t word = 0; word < _emptyCellBits.size(); ++word) {
        std::uint64_t bits = freeBits(word);
        const int count = std::popcount(bits);
        if (pick >= count) {
            pick -= count;
            continue;
        }
        // Drops the lowest set bit once per remaining step, leaving the picked cell as the lowest.
        for (; pick > 0; --pick) bits &= bits - 1;
        const int index = static_cast<int>(word * 64) + std::countr_zero(bits);
        return Position{index / _height, index % _height};
    }
    return std::nullopt;
}

}  // namespace Maivor::Core
