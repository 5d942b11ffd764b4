#pragma once
// UTF-8 (our strings) to and from UTF-16 little-endian (the byte form of the wire), without byte-order mark.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Denovra::Utility {

// A malformed UTF-8 sequence becomes U+FFFD.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text);
// The same, into out (its old content replaced, its capacity kept), so a caller can reuse one buffer.
void Utf8ToUtf16Le(std::string_view text, std::vector<std::uint8_t>& out);
// A lone surrogate or a trailing odd byte becomes U+FFFD.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
void Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out);
bool IsValidUtf8(std::string_view text);
// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace Denovra::Utility
