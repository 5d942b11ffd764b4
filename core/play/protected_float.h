#pragma once
// A 32-bit float counter kept like ProtectedInt: its IEEE-754 bit pattern XORed with a key drawn from the
// global generator at every assignment. Works on the bits, so every pattern (negative zero, NaN payloads,
// infinities, subnormals) reads back unchanged.
//
// Draws: making a cell from a float (constructor, assignment, +=, -=) draws exactly one number,
// Engine::Random::Range(0, 2147483647); copying or default construction (reads 0.0) draws nothing.
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Maivor::Core {

template <typename F>
concept WiderThanFloat = std::floating_point<F> && !std::same_as<F, float>;

class ProtectedFloat {
  public:
    // Reinterprets the four bytes of a float as an int and back; nothing else.
    struct FloatIntConverter {
        static std::int32_t FloatToInt(float value) { return std::bit_cast<std::int32_t>(value); }
        static float IntToFloat(std::int32_t value) { return std::bit_cast<float>(value); }
    };

    ProtectedFloat() = default;
    // Implicit both ways: a counter is assigned and read like a float.
    ProtectedFloat(float value);  // NOLINT
    // Counters are single precision; a double is narrowed on purpose, not by accident.
    template <WiderThanFloat F>
    ProtectedFloat(F) = delete;

    operator float() const { return FloatIntConverter::IntToFloat(_key ^ _encrypted); }  // NOLINT

    ProtectedFloat& operator+=(float amount) {
        return *this = ProtectedFloat(static_cast<float>(*this) + amount);
    }
    ProtectedFloat& operator-=(float amount) {
        return *this = ProtectedFloat(static_cast<float>(*this) - amount);
    }
    template <WiderThanFloat F>
    ProtectedFloat& operator+=(F) = delete;
    template <WiderThanFloat F>
    ProtectedFloat& operator-=(F) = delete;

    // The text of the value, as the shared number formatting prints it ("0.00", "+0;-0", ...).
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // The stored words, for tests and diagnostics.
    std::int32_t RawKey() const { return _key; }
    std::int32_t RawEncrypted() const { return _encrypted; }

  private:
    std::int32_t _key = 0;
    std::int32_t _encrypted = 0;
};

static_assert(sizeof(ProtectedFloat) == 8);

}  // namespace Maivor::Core
