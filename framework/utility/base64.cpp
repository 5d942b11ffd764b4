/*
 * Converts bytes to padded Base64 and back, one group of three bytes or four characters at a time.
 * Both directions pack a group into a 24-bit number and cut it up again, and the decode table is
 * computed from the same alphabet that encoding uses. Empty input gives empty output in both
 * directions, which for decoding is a success.
 */
#include "framework/utility/base64.h"

#include <array>

namespace Denovra::Utility {
namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its 6-bit number, or -1 outside the alphabet; '=' is also -1. Lookups
// must cast to unsigned char, or a negative char would index before the table.
constexpr std::array<std::int8_t, 256> DecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto Decode = DecodeTable();
}  // namespace

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes count as zero. The single byte 0x4D gives 0x4D0000, whose first two
        // sextets are 19 and 16, so the text is "TQ==".
        const std::uint32_t chunk =
            static_cast<std::uint32_t>(bytes[i]) << 16 |
            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += Alphabet[chunk >> 18 & 63];
        text += Alphabet[chunk >> 12 & 63];
        text += i + 1 < bytes.size() ? Alphabet[chunk >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? Alphabet[chunk & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is counted only in the last group, so an '=' in an earlier one meets -1 in the
        // table and is refused.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (padding == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is not padding
        std::uint32_t chunk = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + static_cast<std::size_t>(j)];
            const bool pad = j >= 4 - padding;
            const int value = pad ? 0 : Decode[static_cast<unsigned char>(c)];
            if (value < 0 || (!pad && c == '=')) return std::nullopt;
            chunk = chunk << 6 | static_cast<std::uint32_t>(value);
        }
        // Each '=' drops one byte: "TQ==" packs to 0x4D0000 with padding 2 and yields just 0x4D.
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8 & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(chunk & 0xFF));
    }
    return bytes;
}

}  // namespace Denovra::Utility
