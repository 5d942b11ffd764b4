#pragma once
// Standard Base64 (RFC 4648, with padding).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Denovra::Utility {

std::string ToBase64(const std::vector<std::uint8_t>& bytes);
// Nothing when the text is not valid padded Base64 (wrong length, a character outside the alphabet,
// misplaced padding).
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);

}  // namespace Denovra::Utility
