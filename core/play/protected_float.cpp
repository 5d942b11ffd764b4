/*
 * Creates protected floats with keys from ProtectedInt's source, and formats them from the decoded
 * value.
 */
#include "core/play/protected_float.h"

#include "core/play/protected_int.h"
#include "framework/utility/format.h"

namespace Maivor::Core {

// The key must stay declared before the encrypted word, which reads it during initialisation.
ProtectedFloat::ProtectedFloat(float value)
    : _key(ProtectedInt::DrawKey()), _encrypted(FloatIntConverter::FloatToInt(value) ^ _key) {}

std::string ProtectedFloat::ToString() const {
    return Denovra::Utility::Format(static_cast<float>(*this));
}

std::string ProtectedFloat::ToString(std::string_view format) const {
    return Denovra::Utility::Format(static_cast<float>(*this), format);
}

}  // namespace Maivor::Core
