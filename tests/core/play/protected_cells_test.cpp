/*
 * Checks the cells that keep a number as two words, a random key and the value XORed with that
 * key, and the optional variant that holds such a cell. Storing a value draws one new key from the
 * global generator, while copying a cell takes over both words and draws nothing; several tests
 * pin down this difference. They watch it through the generator's draw count and saved state, so
 * the fixture seeds the generator before each test. Compile-time asserts settle which number types
 * may turn into a cell or be added to one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include "core/play/optional_protected_int.h"
#include "core/play/protected_float.h"
#include "core/play/protected_int.h"
#include "engine/runtime/random.h"

using Maivor::Core::OptionalProtectedInt;
using Maivor::Core::ProtectedFloat;
using Maivor::Core::ProtectedInt;

namespace {
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// Counts the global generator's raw draws made by one operation.
template <typename F>
std::uint64_t DrawsOf(F&& operation) {
    const std::uint64_t before = Engine::Random::DrawCount();
    operation();
    return Engine::Random::DrawCount() - before;
}

// Gives a cell whose bytes were cleared instead of constructed. The cast to void* tells the
// compiler that overwriting a class object with memset is intended.
template <typename Cell>
Cell ZeroFilled() {
    Cell cell;
    std::memset(static_cast<void*>(&cell), 0, sizeof cell);
    return cell;
}

class ProtectedCells : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Random::InitState(20261223); }
};
}  // namespace

TEST_F(ProtectedCells, IntRoundTripsEveryKindOfValue) {
    for (const std::int32_t value : {0, 1, -1, 42, -123456, IntMax, IntMin, IntMax - 1, IntMin + 1}) {
        const ProtectedInt cell(value);
        EXPECT_EQ(static_cast<std::int32_t>(cell), value);
        EXPECT_EQ(cell.RawKey() ^ cell.RawEncrypted(), value);
        // A key without a sign bit leaves the sign bit of the encrypted word equal to that of the
        // value.
        EXPECT_GE(cell.RawKey(), 0);
        EXPECT_EQ(cell.ToString(), std::to_string(value));
    }
}

TEST_F(ProtectedCells, TextUsesTheSharedNumberFormats) {
    EXPECT_EQ(ProtectedInt(1234567).ToString("N0"), "1,234,567");
    // The format has two sections, and the second is used for negative numbers, so -5 takes -0 and
    // gives -5.
    EXPECT_EQ(ProtectedInt(-5).ToString("+0;-0"), "-5");
    EXPECT_EQ(ProtectedFloat(2.5f).ToString("0.00"), "2.50");
    EXPECT_EQ(ProtectedFloat(0.1f).ToString(), "0.1");
}

// No silent float-to-int or double-to-float narrowing into a counter.
static_assert(std::is_convertible_v<std::int32_t, ProtectedInt>);
static_assert(!std::is_convertible_v<float, ProtectedInt>);
static_assert(!std::is_convertible_v<double, ProtectedInt>);
static_assert(std::is_convertible_v<float, ProtectedFloat>);
static_assert(std::is_convertible_v<std::int32_t, ProtectedFloat>);
static_assert(!std::is_convertible_v<double, ProtectedFloat>);
// True when cell += amount compiles; otherwise false instead of a build error, so a refused type
// can be asserted too.
template <typename Cell, typename Amount>
concept CanAdd = requires(Cell cell, Amount amount) {
    cell += amount;
};
static_assert(CanAdd<ProtectedInt, int> && !CanAdd<ProtectedInt, float>);
static_assert(CanAdd<ProtectedFloat, float> && CanAdd<ProtectedFloat, int> &&
              !CanAdd<ProtectedFloat, double>);

TEST_F(ProtectedCells, IncrementAndDecrementWrapAround) {
    ProtectedInt cell = IntMax;
    ++cell;
    EXPECT_EQ(cell, IntMin);
    --cell;
    EXPECT_EQ(cell, IntMax);

    cell = -1;
    const ProtectedInt before = cell++;
    EXPECT_EQ(before, -1);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(cell--, 0);
    EXPECT_EQ(cell, -1);

    cell = IntMax;
    // Past the top the count goes on from the bottom: IntMax + 1 is IntMin, + 2 is IntMin + 1.
    // Taking 3 away walks back over the same edge to IntMax - 1. Plain signed arithmetic would be
    // undefined here.
    cell += 2;
    EXPECT_EQ(cell, IntMin + 1);
    cell -= 3;
    EXPECT_EQ(cell, IntMax - 1);
    cell = 5;
    cell -= IntMin;  // negating the minimum wraps back to the minimum
    EXPECT_EQ(cell, 5 + IntMin);
}

TEST_F(ProtectedCells, ZeroFilledCellsReadZeroAndDefaultConstructionDrawsNothing) {
    EXPECT_EQ(static_cast<std::int32_t>(ZeroFilled<ProtectedInt>()), 0);
    const float zero = ZeroFilled<ProtectedFloat>();
    // Compared as bits, since -0.0f == 0.0f would let the wrong zero pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(zero), 0u);  // +0.0, not -0.0

    // The reads inside the lambda are counted too, so this also shows that reading draws nothing.
    EXPECT_EQ(DrawsOf([] {
                  ProtectedInt i;
                  ProtectedFloat f;
                  OptionalProtectedInt o;
                  EXPECT_EQ(i, 0);
                  EXPECT_EQ(static_cast<float>(f), 0.0f);
                  EXPECT_FALSE(o.has_value());
              }),
              0u);
}

TEST_F(ProtectedCells, EveryAssignmentReKeysAndCopiesKeepTheWords) {
    ProtectedInt cell = 7;
    ProtectedFloat fcell = 0.1f;
    for (int i = 0; i < 8; ++i) {
        // The copy keeps both words, so it remembers the old key while the cell takes the same
        // value again. With an equal value, a new key forces a new encrypted word as well.
        const ProtectedInt previous = cell;
        const ProtectedFloat fprevious = fcell;
        cell = 7;
        fcell = 0.1f;
        EXPECT_EQ(cell, 7);
        EXPECT_EQ(static_cast<float>(fcell), 0.1f);
        EXPECT_NE(cell.RawKey(), previous.RawKey());
        EXPECT_NE(cell.RawEncrypted(), previous.RawEncrypted());
        EXPECT_NE(fcell.RawKey(), fprevious.RawKey());
        EXPECT_NE(fcell.RawEncrypted(), fprevious.RawEncrypted());
    }

    const ProtectedInt copy = cell;
    EXPECT_EQ(copy.RawKey(), cell.RawKey());
    EXPECT_EQ(copy.RawEncrypted(), cell.RawEncrypted());
    const ProtectedFloat fcopy = fcell;
    EXPECT_EQ(fcopy.RawKey(), fcell.RawKey());
    EXPECT_EQ(fcopy.RawEncrypted(), fcell.RawEncrypted());
}

// Plays the same draws again from the saved state, in the order the cells were made. The equal end
// state shows that the constructors drew nothing beyond one number each.
TEST_F(ProtectedCells, KeyIsOneRangeDrawOfTheGlobalGenerator) {
    const Engine::RandomState saved = Engine::Random::State();
    const ProtectedInt cell = 99;
    const ProtectedFloat fcell = 2.5f;
    const Engine::RandomState after = Engine::Random::State();

    Engine::Random::SetState(saved);
    EXPECT_EQ(cell.RawKey(), Engine::Random::Range(0, IntMax));
    EXPECT_EQ(fcell.RawKey(), Engine::Random::Range(0, IntMax));
    EXPECT_EQ(Engine::Random::State(), after);
}

TEST_F(ProtectedCells, DrawsPerOperation) {
    ProtectedInt i = 1;
    ProtectedFloat f = 1.0f;
    ProtectedInt other = 3;
    OptionalProtectedInt watched;
    int sink = 0;

    struct Case {
        const char* operation;
        std::function<void()> run;
        std::uint64_t draws;
    };
    // The rows run in order on the shared cells, so a row sees what the earlier ones left: the
    // reset empties the 12 stored just before.
    const Case cases[] = {
        {"int from value", [&] { i = 5; }, 1},
        {"float from value", [&] { f = 5.5f; }, 1},
        {"prefix ++", [&] { ++i; }, 1},
        {"postfix --", [&] { i--; }, 1},
        {"+=", [&] { i += 4; }, 1},
        {"float -=", [&] { f -= 0.5f; }, 1},
        {"cell from cell", [&] { i = other; }, 0},
        {"read", [&] { sink += i + static_cast<int>(f); }, 0},
        {"optional from cell", [&] { watched = other; }, 0},
        {"optional from value", [&] { watched = 12; }, 1},
        {"optional reset", [&] { watched.reset(); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawsOf(c.run), c.draws) << c.operation;
    (void)sink;
}

TEST_F(ProtectedCells, OptionalCellHoldsTheCopiedWords) {
    const ProtectedInt roundIndex = 4;
    OptionalProtectedInt watched;
    // Assigned from a cell, not a number, so the words are copied and the key stays that of
    // roundIndex.
    watched = roundIndex;
    ASSERT_TRUE(watched.has_value());
    EXPECT_EQ(*watched, 4);
    EXPECT_EQ(watched->RawKey(), roundIndex.RawKey());
    watched.reset();
    EXPECT_FALSE(watched.has_value());
}

// NaN is unequal even to itself and -0 equals +0, so the checks compare bits. Arithmetic on the
// way could also quiet a signalling NaN, turning 0x7F800001 into 0x7FC00001.
TEST_F(ProtectedCells, FloatKeepsEveryBitPattern) {
    const std::uint32_t patterns[] = {
        0x00000000u,  // +0
        0x80000000u,  // -0
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC00001u,  // quiet NaN with a payload
        0x7F800001u,  // signalling NaN
        0xFFC12345u,  // negative quiet NaN with a payload
        0x00000001u,  // smallest subnormal
        0x7F7FFFFFu,  // largest finite
        0x3DCCCCCDu,  // 0.1f
    };
    for (const std::uint32_t bits : patterns) {
        const ProtectedFloat cell = std::bit_cast<float>(bits);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(cell)), bits) << std::hex << bits;
        EXPECT_EQ(static_cast<std::uint32_t>(cell.RawKey() ^ cell.RawEncrypted()), bits) << std::hex << bits;
    }
    EXPECT_EQ(ProtectedFloat::FloatIntConverter::FloatToInt(-0.0f), IntMin);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ProtectedFloat::FloatIntConverter::IntToFloat(0x7FC00001)),
              0x7FC00001u);
}
