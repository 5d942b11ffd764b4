// A long game on large tables checked click by click against a plain model of the act rules: the model
// walks every cell the slow, obvious way, so the table's own shortcuts (masks, kept counts) must agree
// with it on every removal, replacement, jump and draw, across tables of more than 64 cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/rules/conditions/color_conditions.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Testing;

namespace {

// The model's own copy of a card, so changes to the table's cards can't leak into it.
struct ModelCard {
    const CardIcon* Icon;
    const CardColor* Color;
    int Number;
};

class TableModel {
  public:
    // Takes the generator by value: the model draws from its own copy, starting at the state the
    // table's generator is in. It must therefore be built after generation and before the first
    // act.
    TableModel(const Table& table, SubtractiveRandom random, std::map<const CardIcon*, int> roundsPlayed,
               const CardColor* ruleColor, std::string verb)
        : _width(table.Width()),
          _height(table.Height()),
          _random(random),
          _rounds(std::move(roundsPlayed)),
          _ruleColor(ruleColor),
          _verb(std::move(verb)),
          _replaceChance(table.RandomReplacementChance()),
          _jumpChance(table.JumpChance()) {
        for (int x = 0; x < _width; ++x)
            for (int y = 0; y < _height; ++y) {
                const Card* card = table(x, y);
                // Card ids are handed out in walk order and stay valid, as _cards never shrinks; a
                // removal only sets the cell to -1.
                _cells.push_back(card ? int(_cards.size()) : -1);
                if (card) _cards.push_back({card->Icon, card->Color, card->Number});
            }
    }

    // Plays one click in three stages: remove or turn the clicked card, then random replacements
    // over the grid, then jumps. The order matters, since the stages draw from the same generator
    // and later ones skip what earlier ones changed.
    ActOutcome Click(int cx, int cy, bool alwaysRemove) {
        _modified.assign(_cells.size(), false);
        _modified[Index(cx, cy)] = true;
        _changed.clear();
        ActOutcome outcome;
        const int id = _cells[Index(cx, cy)];
        if (id < 0) return outcome;
        // Read before Remove, which may give the card another icon and colour; a red dog that ends
        // up as a green cat still was a right click.
        const bool satisfied = _cards[std::size_t(id)].Color == _ruleColor;
        if (satisfied || alwaysRemove) {
            Remove(cx, cy);
            outcome.Removed = 1;
        }
        RandomReplacements();
        Jumps(cx, cy);
        outcome.Result = satisfied ? GameActResult::Success : GameActResult::Fail;
        return outcome;
    }

    std::vector<std::string> Layout() const {
        std::vector<std::string> cells;
        for (int id : _cells) cells.push_back(id < 0 ? "." : Text(_cards[std::size_t(id)]));
        return cells;
    }
    const std::vector<std::string>& Events() const { return _events; }
    SubtractiveRandom& Random() { return _random; }

  private:
    // Cells are stored column by column: on a 9x8 table (2, 3) is 2 * 8 + 3 = 19. Loops with x
    // outside and y inside therefore walk them in index order.
    std::size_t Index(int x, int y) const { return std::size_t(x * _height + y); }
    static std::string Text(const ModelCard& card) {
        return "(" + card.Color->Name + " " + card.Icon->Name + " " + std::to_string(card.Number) + ")";
    }
    int Rounds(const CardIcon* icon) const {
        const auto found = _rounds.find(icon);
        return found == _rounds.end() ? 0 : found->second;
    }
    // Goes by card, while _modified goes by cell: a card that jumped sits in a new, unmarked cell
    // and is recognised only by its id.
    bool Changed(int id) const { return std::find(_changed.begin(), _changed.end(), id) != _changed.end(); }
    const CardColor* ReplacementColor(const CardIcon* prev, const CardIcon* next) {
        std::vector<const CardColor*> open;
        // The rounds are those of the old icon, raised to at least 1. A cat with 0 rounds opens
        // colours needing 0 or 1; a dog with 2 rounds that turns into a fox opens red, blue and
        // green.
        for (const auto& unlock : next->ColorUnlocks)
            if (unlock.RoundsToUnlock <= std::max(1, Rounds(prev))) open.push_back(unlock.Color);
        // A draw is made even when one colour is open. With none open, at() throws.
        return open.at(std::size_t(_random.Next(0, int(open.size()))));
    }
    void Turn(int id, const CardIcon* icon) {
        ModelCard& card = _cards[std::size_t(id)];
        const CardIcon* prev = card.Icon;
        card.Icon = icon;
        card.Color = ReplacementColor(prev, icon);
    }

    void Remove(int x, int y) {
        const int id = _cells[Index(x, y)];
        ModelCard& card = _cards[std::size_t(id)];
        std::vector<const CardIcon*> candidates;
        // Unlike the colours, the entry's own unlock uses the plain rounds played, with no minimum
        // of 1. A dog clicked under "tap" has one candidate, the cat, since its owl entry asks for
        // "shake".
        for (const auto& r : card.Icon->IconReplacements)
            if (r.ReplaceAfterRemove && r.RoundsToUnlock <= Rounds(card.Icon) &&
                (!r.OnlySelectedVerbs || std::find(r.ReplacementVerbs.begin(), r.ReplacementVerbs.end(),
                                                   _verb) != r.ReplacementVerbs.end()))
                candidates.push_back(r.Replacement);
        const std::string at = std::to_string(x) + "," + std::to_string(y) + " ";
        if (candidates.empty()) {
            _cells[Index(x, y)] = -1;
            _events.push_back("removed " + at + Text(card));
            return;
        }
        const CardIcon* prev = card.Icon;
        Turn(id, candidates[std::size_t(_random.Next(0, int(candidates.size())))]);
        _changed.push_back(id);
        _events.push_back("replaced " + at + Text(card) + " " + prev->Name);
    }

    void RandomReplacements() {
        for (int x = 0; x < _width; ++x)
            for (int y = 0; y < _height; ++y) {
                const int id = _cells[Index(x, y)];
                if (id < 0 || _modified[Index(x, y)] || Changed(id)) continue;
                ModelCard& card = _cards[std::size_t(id)];
                const CardIcon* chosen = nullptr;
                for (const auto& r : card.Icon->IconReplacements)
                    if (r.ReplaceAtRandom && r.RoundsToUnlock <= Rounds(card.Icon)) {
                        // The fraction is drawn for each unlocked entry, even after one has hit,
                        // so the number of draws doesn't depend on the outcome; the first hit in
                        // list order wins.
                        const bool hit = _random.NextDouble() < double(_replaceChance);
                        if (hit && !chosen) chosen = r.Replacement;
                    }
                if (!chosen) continue;
                const CardIcon* prev = card.Icon;
                Turn(id, chosen);
                _changed.push_back(id);
                _modified[Index(x, y)] = true;
                _events.push_back("replaced " + std::to_string(x) + "," + std::to_string(y) + " " +
                                  Text(card) + " " + prev->Name);
            }
    }

    void Jumps(int cx, int cy) {
        for (int x = 0; x < _width; ++x)
            for (int y = 0; y < _height; ++y) {
                const int id = _cells[Index(x, y)];
                if (id < 0 || _modified[Index(x, y)] || Changed(id)) continue;
                const CardIcon* icon = _cards[std::size_t(id)].Icon;
                // In the test below dogs pass (2 rounds, 2 needed), owls don't (1 of 3) and foxes
                // don't (0 of 1); a card that fails here draws nothing.
                if (!icon->CanJump || Rounds(icon) < icon->JumpRoundsToUnlock) continue;
                if (!(_random.NextDouble() < double(_jumpChance))) continue;
                // The list is built anew for each jumping card, since an earlier jump fills one
                // cell and frees another. The clicked cell is left out even if the click has just
                // emptied it.
                std::vector<std::pair<int, int>> free;
                for (int fx = 0; fx < _width; ++fx)
                    for (int fy = 0; fy < _height; ++fy)
                        if (_cells[Index(fx, fy)] < 0 && !(fx == x && fy == y) && !(fx == cx && fy == cy))
                            free.emplace_back(fx, fy);
                // The fraction is spent by now, but without a landing cell no second draw follows.
                if (free.empty()) continue;
                const auto [fx, fy] = free[std::size_t(_random.Next(0, int(free.size())))];
                _cells[Index(x, y)] = -1;
                _cells[Index(fx, fy)] = id;
                // The scan may still reach the landing cell; with the id noted, the card isn't
                // moved twice.
                _changed.push_back(id);
                _modified[Index(x, y)] = true;
                _events.push_back("moved " + std::to_string(x) + "," + std::to_string(y) + "->" +
                                  std::to_string(fx) + "," + std::to_string(fy) + " " +
                                  Text(_cards[std::size_t(id)]));
            }
    }

    int _width, _height;
    SubtractiveRandom _random;
    std::map<const CardIcon*, int> _rounds;
    const CardColor* _ruleColor;
    std::string _verb;
    float _replaceChance, _jumpChance;
    std::vector<int> _cells;  // card id or -1, x-major
    std::vector<ModelCard> _cards;
    std::vector<bool> _modified;
    std::vector<int> _changed;
    std::vector<std::string> _events;
};

// Same walk and same text as TableModel::Layout, so the two lists can be compared directly. On the
// way it checks that each card's own X and Y agree with its cell.
std::vector<std::string> Layout(const Table& table) {
    std::vector<std::string> cells;
    for (int x = 0; x < table.Width(); ++x)
        for (int y = 0; y < table.Height(); ++y) {
            const Card* card = table(x, y);
            if (card && (card->X != x || card->Y != y))
                ADD_FAILURE() << "card in " << x << "," << y << " thinks otherwise";
            cells.push_back(card ? card->ToString() : ".");
        }
    return cells;
}

TEST(TablePlay, LargeTablesPlayAsTheActRulesSay) {
    Deck deck;
    CardIcon fox;  // not given to generation: its rounds played are 0, so it never jumps
    fox.Name = "Fox";
    fox.CanJump = true;
    fox.JumpRoundsToUnlock = 1;
    fox.ColorUnlocks = {{0, &deck.Red}, {1, &deck.Blue}, {2, &deck.Green}};
    fox.IconReplacements = {{&deck.Cat, 0, false, true, true, {"tap"}}};
    // The owl entry needs 1 round and cats have played 0, so it must be refused and draw nothing.
    deck.Cat.IconReplacements = {{&deck.Dog, 0, true, false, false, {}},
                                 {&deck.Owl, 1, true, false, false, {}}};
    deck.Dog.IconReplacements = {{&deck.Cat, 0, false, true, false, {}},
                                 {&fox, 0, true, false, false, {}},
                                 {&deck.Owl, 0, false, true, true, {"shake"}}};
    deck.Dog.CanJump = true;
    deck.Dog.JumpRoundsToUnlock = 2;
    deck.Owl.CanJump = true;
    deck.Owl.JumpRoundsToUnlock = 3;  // never: owls have played 1 round
    deck.Owl.IconReplacements = {{&fox, 0, true, false, false, {}}, {&deck.Dog, 0, false, true, false, {}}};
    deck.Owl.ColorUnlocks = {{0, &deck.Blue}, {1, &deck.Green}, {5, &deck.Red}};

    const std::vector<GenerationIconInfo> icons = {
        {&deck.Cat, {&deck.Red, &deck.Green}, {1, 2, 3}, 0},
        {&deck.Dog, {&deck.Red, &deck.Blue}, {4, 5}, 2},
        {&deck.Owl, {&deck.Green, &deck.Blue}, {6}, 1},
    };
    // Must repeat the last number of each entry above; the fox is absent and so counts as 0.
    const std::map<const CardIcon*, int> rounds = {{&deck.Cat, 0}, {&deck.Dog, 2}, {&deck.Owl, 1}};
    Conditions::IncludesColorCondition red;
    red.Color = &deck.Red;
    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    rule->Descriptions = {{"rule_red_tap", "", {}}};

    struct Size {
        int Width, Height;
    };
    int events = 0;
    // 72, 143, 70 and 65 cells go past 64, the 1x70 and 65x1 tables with a single column or row;
    // 4x4 stays below.
    for (const Size size : {Size{9, 8}, Size{13, 11}, Size{1, 70}, Size{65, 1}, Size{4, 4}}) {
        for (int seed : {3, 1234}) {
            SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height) + " seed " +
                         std::to_string(seed));
            auto table = Table::Generate(seed, size.Width, size.Height, icons, {}, 0.2f, 0.3f);
            table->SetRule(rule.get());
            TableModel model(*table, table->Random(), rounds, &deck.Red, "tap");
            std::vector<std::string> tableEvents;
            table->CardMoved.Add([&](int px, int py, int nx, int ny, Card* card) {
                tableEvents.push_back("moved " + std::to_string(px) + "," + std::to_string(py) + "->" +
                                      std::to_string(nx) + "," + std::to_string(ny) + " " + card->ToString());
            });
            table->CardReplaced.Add([&](int x, int y, Card* card, const CardIcon* prev, const CardIcon*) {
                tableEvents.push_back("replaced " + std::to_string(x) + "," + std::to_string(y) + " " +
                                      card->ToString() + " " + prev->Name);
            });
            table->CardRemoved.Add([&](int x, int y, Card* card) {
                tableEvents.push_back("removed " + std::to_string(x) + "," + std::to_string(y) + " " +
                                      card->ToString());
            });

            // The clicks have a generator of their own, so choosing them takes no draws from the
            // table's.
            SubtractiveRandom clicks(seed + 1);
            const int cellCount = size.Width * size.Height;
            for (int act = 0; act < 3 * cellCount; ++act) {
                const int x = clicks.Next(0, size.Width), y = clicks.Next(0, size.Height);
                const bool alwaysRemove = clicks.Next(0, 4) != 0;
                const ActOutcome played = table->TryAct(PlayerAction::Click, x, y, alwaysRemove);
                const ActOutcome modelled = model.Click(x, y, alwaysRemove);
                ASSERT_EQ(played.Result, modelled.Result) << "act " << act;
                ASSERT_EQ(played.Removed, modelled.Removed) << "act " << act;
                // Both lists grow over the whole game and are compared from its start. The asserts
                // stop at the first act that differs, since a split between table and model would
                // carry on into the acts after it.
                ASSERT_EQ(tableEvents, model.Events()) << "act " << act;
                ASSERT_EQ(Layout(*table), model.Layout()) << "act " << act;
                // Catches a draw too many or too few even when events and layout happen to agree.
                ASSERT_TRUE(SameNextDraws(table->Random(), model.Random(), 3)) << "act " << act;
            }
            events += int(tableEvents.size());
            // Without a jump and a fox among the events, the comparison would pass without having
            // tried those rules.
            EXPECT_TRUE(std::any_of(tableEvents.begin(), tableEvents.end(),
                                    [](const std::string& e) { return e.starts_with("moved"); }));
            EXPECT_TRUE(std::any_of(tableEvents.begin(), tableEvents.end(),
                                    [](const std::string& e) { return e.find("Fox") != std::string::npos; }));
        }
    }
    EXPECT_GT(events, 1000);
}

}  // namespace
