/*
 * Implements the counter's arithmetic: each change decodes the value, adds with wrap-around and
 * assigns a newly keyed cell, so one change costs one draw.
 */
#include "core/play/protected_int.h"

#include <limits>

#include "engine/runtime/random.h"
#include "framework/utility/format.h"

namespace Maivor::Core {
namespace {
// Adds as unsigned because signed overflow is undefined; 2147483647 plus 1 becomes -2147483648.
std::int32_t WrappingAdd(std::int32_t value, std::int32_t amount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}
}  // namespace

std::int32_t ProtectedInt::DrawKey() {
    return Engine::Random::Range(0, std::numeric_limits<std::int32_t>::max());
}

// Members initialise in declaration order, so the key exists before the XOR uses it.
ProtectedInt::ProtectedInt(std::int32_t value) : _key(DrawKey()), _encrypted(value ^ _key) {}

ProtectedInt& ProtectedInt::operator++() {
    return *this = ProtectedInt(WrappingAdd(*this, 1));
}

ProtectedInt& ProtectedInt::operator--() {
    return *this = ProtectedInt(WrappingAdd(*this, -1));
}

ProtectedInt ProtectedInt::operator++(int) {
    // Copies both words without a draw, so the postfix form costs one draw like the prefix form.
    const ProtectedInt before = *this;
    ++*this;
    return before;
}

ProtectedInt ProtectedInt::operator--(int) {
    const ProtectedInt before = *this;
    --*this;
    return before;
}

ProtectedInt& ProtectedInt::operator+=(std::int32_t amount) {
    return *this = ProtectedInt(WrappingAdd(*this, amount));
}

ProtectedInt& ProtectedInt::operator-=(std::int32_t amount) {
    // Negated as unsigned, since the smallest int has no positive counterpart; it maps to itself,
    // and 5 becomes -5.
    const auto negated = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(amount));
    return *this = ProtectedInt(WrappingAdd(*this, negated));
}

std::string ProtectedInt::ToString() const {
    return Denovra::Utility::Format(static_cast<std::int32_t>(*this));
}

std::string ProtectedInt::ToString(std::string_view format) const {
    return Denovra::Utility::Format(static_cast<std::int32_t>(*this), format);
}

}  // namespace Maivor::Core
