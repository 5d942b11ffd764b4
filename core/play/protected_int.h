#pragma once
// A 32-bit integer counter that never holds its plain value in memory: the value is kept XORed with a key
// drawn from the global generator, and every assignment draws a new key. Reading is one XOR.
//
// Draws: making a cell from an int (constructor, assignment, ++, --, +=, -=) draws exactly one number,
// Engine::Random::Range(0, 2147483647). Copying a cell copies both words and draws nothing; a
// default-constructed (zero-filled) cell reads 0 and draws nothing. The game's determinism depends on
// this count, so keep it exact.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Maivor::Core {

class ProtectedInt {
  public:
    ProtectedInt() = default;
    // Implicit both ways: a counter is assigned and read like an int.
    ProtectedInt(std::int32_t value);  // NOLINT(google-explicit-constructor)
    // A fraction never becomes a counter silently: convert it on purpose.
    template <std::floating_point F>
    ProtectedInt(F) = delete;

    operator std::int32_t() const { return _key ^ _encrypted; }  // NOLINT(google-explicit-constructor)

    // 32-bit wrap-around, then a fresh key.
    ProtectedInt& operator++();
    ProtectedInt& operator--();
    ProtectedInt operator++(int);
    ProtectedInt operator--(int);
    ProtectedInt& operator+=(std::int32_t amount);
    ProtectedInt& operator-=(std::int32_t amount);
    template <std::floating_point F>
    ProtectedInt& operator+=(F) = delete;
    template <std::floating_point F>
    ProtectedInt& operator-=(F) = delete;

    // The text of the value, as the shared number formatting prints it ("0", "N0", ...).
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // The stored words, for tests and diagnostics.
    std::int32_t RawKey() const { return _key; }
    std::int32_t RawEncrypted() const { return _encrypted; }

    // A key as every protected cell draws it: uniform in [0, 2147483646] from the global generator.
    static std::int32_t DrawKey();

  private:
    std::int32_t _key = 0;
    std::int32_t _encrypted = 0;
};

static_assert(sizeof(ProtectedInt) == 8);

}  // namespace Maivor::Core
