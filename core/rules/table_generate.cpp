// Table generation: a pure function of the seed and its inputs. Draw order: per cell (x-major) the icon,
// then its colour, then its number; then for each single-card rule the set, the cell, and the planted
// icon, colour and number.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/rules/rule.h"
#include "core/rules/table.h"

namespace Maivor::Core {
namespace {
// Draws one element with equal chance for each index. One call to Next is made per pick even from
// a one-element list, so every pick holds its place in the draw order. The result refers into the
// list, which must outlive it; what completes the error text.
template <typename List>
const auto& Pick(SubtractiveRandom& random, const List& list, const char* what) {
    const int index = random.Next(0, static_cast<int>(list.size()));
    // An empty list ends here whatever index was drawn. The cast also turns a negative index into
    // a huge one, so a single comparison covers both ends.
    if (static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string("table generation needs at least one ") + what);
    return list[static_cast<std::size_t>(index)];
}
}  // namespace

// Goes through Regenerate, so a new table and a reused one come out alike from the same seed and
// inputs.
std::unique_ptr<Table> Table::Generate(std::int32_t seed, int width, int height,
                                       const std::vector<GenerationIconInfo>& icons,
                                       const std::vector<std::vector<SingleCardSet>>& singleCardSets,
                                       float randomReplacementChance, float jumpChance) {
    auto table = std::make_unique<Table>();
    table->Regenerate(seed, width, height, icons, singleCardSets, randomReplacementChance, jumpChance);
    return table;
}

void Table::Regenerate(std::int32_t seed, int width, int height, const std::vector<GenerationIconInfo>& icons,
                       const std::vector<std::vector<SingleCardSet>>& singleCardSets,
                       float randomReplacementChance, float jumpChance) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("table size " + std::to_string(width) + "x" + std::to_string(height));
    // Seeding has to precede every draw below. The state left after the last plant is where the
    // acts on this table continue drawing.
    _random.Seed(seed);
    _width = width;
    _height = height;
    const auto cellCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Resizing may move the cards, so pointers into the old storage must not be kept; every cell
    // pointer is set again below.
    _storage.resize(cellCount);
    _cells.resize(cellCount);
    _modified.assign(cellCount, 0);
    // A card changes at most once in an act, so the act's lists never grow past the grid while it plays.
    _turnChanged.clear();
    _turnChanged.reserve(cellCount);
    _actCards.reserve(cellCount);
    _turnChangedFlags.assign(cellCount, 0);
    // The rule is dropped with the old grid, so SetRule has to be called again before the table is
    // acted on, as TrySeed does.
    _rule = nullptr;
    _randomReplacementChance = randomReplacementChance;
    _jumpChance = jumpChance;
    _icons.clear();
    for (const auto& info : icons) {
        if (std::any_of(_icons.begin(), _icons.end(),
                        [&](const IconState& state) { return state.Icon == info.Icon; }))
            throw std::invalid_argument("icon " + info.Icon->Name + " given to table generation twice");
        _icons.push_back(IconState::For(info.Icon, info.RoundsPlayed));
    }

    SubtractiveRandom& random = _random;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const GenerationIconInfo& info = Pick(random, icons, "icon");
            Card& card = _storage[static_cast<std::size_t>(x * height + y)];
            card.Icon = info.Icon;
            card.Color = Pick(random, info.Colors, "open colour per icon");
            card.Number = Pick(random, info.Numbers, "open number per icon");
            card.X = x;
            card.Y = y;
            _cells[static_cast<std::size_t>(x * height + y)] = &card;
        }

    auto& used = _usedPlantCells;
    used.clear();
    for (const auto& sets : singleCardSets) {
        const SingleCardSet& set = Pick(random, sets, "single-card set per rule");
        int x, y;
        // Redraws until the cell holds no earlier plant, which would otherwise be overwritten.
        // Once every cell is used the second test lets a repeat through, since the loop could
        // never end: on a 2x2 table the fifth plant finds 4 < 4 false and takes whatever cell it
        // drew.
        do {
            x = random.Next(0, width);
            y = random.Next(0, height);
        } while (std::find(used.begin(), used.end(), std::pair{x, y}) != used.end() &&
                 used.size() < cellCount);
        used.emplace_back(x, y);
        // Only icon, colour and number are overwritten; the card keeps its position and its cell.
        Card& card = *_cells[static_cast<std::size_t>(x * height + y)];
        card.Icon = Pick(random, set.Icons, "icon per single-card set");
        card.Color = Pick(random, set.Colors, "colour per single-card set");
        card.Number = Pick(random, set.Numbers, "number per single-card set");
    }

    // Rounds up to whole 64-bit words: 64 cells need one word, 65 need two.
    const std::size_t words = (cellCount + 63) / 64;
    _randomCells.assign(words, 0);
    _jumpCells.assign(words, 0);
    _emptyCellBits.assign(words, 0);
    _walkCells.assign(words, 0);
    // Has to run last, because planting changes icons and the masks have only now been sized and
    // cleared.
    RefreshCells();
}

}  // namespace Maivor::Core
