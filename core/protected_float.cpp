/*
 * Keeps a float as its integer bits XORed with a drawn key.
 */
#include "core/protected_float.h"

#include "core/protected_int.h"

namespace Maivor::Core {

ProtectedFloat::ProtectedFloat(float value)
    : _key(ProtectedInt::DrawKey()), _encrypted(FloatIntConverter::FloatToInt(value) ^ _key) {}

}  // namespace Maivor::Core
