#pragma once
// Colours, categories, icons, tables and rules built in code for the rules engine tests.
//
// A table is written as rows of blank-separated cells, row 0 first: "R7" is a red cat with 7, "G3d" a green
// dog with 3, "B1o" a blue owl with 1, "." an empty cell. It is generated from a seed with every icon of the
// deck (so the table's generator has made three draws per cell) and then overwritten with the layout.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/rules/card.h"
#include "core/rules/conditions/condition.h"
#include "core/rules/icon_records.h"
#include "core/rules/rule.h"
#include "core/rules/subtractive_random.h"
#include "core/rules/table.h"

namespace Maivor::Core::Testing {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

struct Deck {
    CardColor Red, Green, Blue;
    CardCategory Animal, Bird;
    CardIcon Cat, Dog, Owl;

    Deck() {
        Red.Name = "Red";
        Green.Name = "Green";
        Blue.Name = "Blue";
        Animal.Name = "Animal";
        Bird.Name = "Bird";
        Cat.Name = "Cat";
        Dog.Name = "Dog";
        Owl.Name = "Owl";
        Cat.Categories = {&Animal};
        Dog.Categories = {&Animal};
        Owl.Categories = {&Bird};
        for (CardIcon* icon : {&Cat, &Dog, &Owl}) icon->ColorUnlocks = {{0, &Red}, {0, &Green}, {0, &Blue}};
    }
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    const CardColor* ColorOf(char letter) const {
        switch (letter) {
            case 'R':
                return &Red;
            case 'G':
                return &Green;
            case 'B':
                return &Blue;
        }
        throw std::invalid_argument(std::string("unknown colour letter ") + letter);
    }
    const CardIcon* IconOf(char letter) const {
        switch (letter) {
            case 'c':
                return &Cat;
            case 'd':
                return &Dog;
            case 'o':
                return &Owl;
        }
        throw std::invalid_argument(std::string("unknown icon letter ") + letter);
    }
    // Every icon with one colour and one number: generation draws three times per cell and nothing else.
    std::vector<GenerationIconInfo> GenerationIcons(int roundsPlayed) const {
        std::vector<GenerationIconInfo> icons;
        for (const CardIcon* icon : {&Cat, &Dog, &Owl}) icons.push_back({icon, {&Red}, {1}, roundsPlayed});
        return icons;
    }
};

struct TableOptions {
    int Seed = 1;
    float RandomReplacementChance = 0;
    float JumpChance = 0;
    int RoundsPlayed = 0;
};

inline std::vector<std::vector<std::string>> SplitRows(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
        std::istringstream in(row);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;) tokens.push_back(token);
        if (!cells.empty() && tokens.size() != cells.front().size())
            throw std::invalid_argument("rows of different widths");
        cells.push_back(tokens);
    }
    if (cells.empty() || cells.front().empty()) throw std::invalid_argument("empty layout");
    return cells;
}

inline std::unique_ptr<Table> MakeTable(const Deck& deck, const std::vector<std::string>& rows,
                                        TableOptions options = {}) {
    const auto cells = SplitRows(rows);
    const int width = static_cast<int>(cells.front().size()), height = static_cast<int>(cells.size());
    auto table = Table::Generate(options.Seed, width, height, deck.GenerationIcons(options.RoundsPlayed), {},
                                 options.RandomReplacementChance, options.JumpChance);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::string& token = cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (token == ".") {
                table->SetCell(x, y, nullptr);
                continue;
            }
            Card& card = *(*table)(x, y);
            card.Color = deck.ColorOf(token.front());
            std::size_t digits = 0;
            card.Number = std::stoi(token.substr(1), &digits);
            card.Icon = 1 + digits < token.size() ? deck.IconOf(token[1 + digits]) : &deck.Cat;
        }
    table->RefreshCells();
    return table;
}

// The generator a MakeTable table starts its play with: seeded alike and past the generation draws.
inline SubtractiveRandom GeneratorAfterLayout(int seed, int cellCount) {
    SubtractiveRandom random(seed);
    for (int i = 0; i < 3 * cellCount; ++i) random.NextDouble();
    return random;
}

// True when both generators yield the same next `count` fractions (and so stand at the same place).
inline bool SameNextDraws(SubtractiveRandom a, SubtractiveRandom b, int count = 8) {
    for (int i = 0; i < count; ++i)
        if (a.NextDouble() != b.NextDouble()) return false;
    return true;
}

// The cells, x-major, whose card satisfies the condition evaluated for that card.
inline Cells NamedBy(const Table& table, const Conditions::Condition& condition) {
    Cells named;
    for (const Card* card : table.Cards())
        if (condition.IsSatisfying(*card, *card)) named.emplace_back(card->X, card->Y);
    return named;
}

inline Cells NamedBy(const Table& table, const Rule& rule) {
    Cells named;
    for (const Card* card : table.Cards())
        if (rule.IsSatisfying(card)) named.emplace_back(card->X, card->Y);
    return named;
}

inline Cells AllCells(const Table& table) {
    Cells cells;
    for (const Card* card : table.Cards()) cells.emplace_back(card->X, card->Y);
    return cells;
}

// A rule of one act over the given pairs; its root is built and it is not bound to any table.
inline std::unique_ptr<Rule> MakeRule(PlayerAction action, std::vector<ConditionFilterPair> pairs,
                                      std::string name = "TestRule") {
    auto rule = std::make_unique<Rule>();
    rule->Name = std::move(name);
    rule->Action = action;
    rule->SpecialConditions = std::move(pairs);
    rule->BuildCondition();
    return rule;
}

}  // namespace Maivor::Core::Testing
