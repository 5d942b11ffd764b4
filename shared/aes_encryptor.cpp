#include "shared/aes_encryptor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "framework/utility/utf16.h"
#include "shared/rpc_message_utility.h"

namespace Ostrane {

std::span<std::uint8_t> AesEncryptor::GetKey(std::span<std::uint8_t> key,
                                             std::span<const std::uint8_t> key2) {
    if (key2.empty()) return key;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] ^= key2[i % key2.size()];
    return key;
}

namespace {

// The UTF-16LE bytes of text: in room when it is ASCII and fits (the keys always do), else in large.
std::span<std::uint8_t> Utf16Of(std::string_view text, std::span<std::uint8_t> room,
                                std::vector<std::uint8_t>& large) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii || 2 * text.size() > room.size()) {
        Denovra::Utility::Utf8ToUtf16Le(text, large);
        return large;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        room[2 * i] = static_cast<std::uint8_t>(text[i]);
        room[2 * i + 1] = 0;
    }
    return room.first(2 * text.size());
}

}  // namespace

std::span<std::uint8_t> AesEncryptor::EncryptBytesCS(std::span<std::uint8_t> value, std::string_view salt,
                                                     std::string_view scrambleKey) {
    if (scrambleKey.empty()) throw CipherError("The scrambling key is not set.");
    // Built anew on every call, on the stack, and never kept.
    std::array<std::uint8_t, 256> keyRoom{}, saltRoom{};
    std::vector<std::uint8_t> longKey, longSalt;
    const std::span<std::uint8_t> keyStream = Utf16Of(scrambleKey, keyRoom, longKey);
    GetKey(keyStream, Utf16Of(salt, saltRoom, longSalt));
    // value byte j ^= key stream byte (j mod its length), a whole key stream at a time.
    const std::size_t period = keyStream.size();
    std::size_t j = 0;
    for (; j + period <= value.size(); j += period)
        for (std::size_t k = 0; k < period; ++k) value[j + k] ^= keyStream[k];
    for (std::size_t k = 0; j < value.size(); ++j, ++k) value[j] ^= keyStream[k];
    return value;
}

std::span<std::uint8_t> AesEncryptor::DecryptBytesCS(std::span<std::uint8_t> value, std::string_view salt,
                                                     std::string_view scrambleKey) {
    return EncryptBytesCS(value, salt, scrambleKey);
}

std::span<std::uint8_t> AesEncryptor::EncryptBytesCS(std::span<std::uint8_t> value, std::string_view salt) {
    return EncryptBytesCS(value, salt, Denovra::Utility::RpcMessageUtility::Keys().ScrambleKey);
}

std::span<std::uint8_t> AesEncryptor::DecryptBytesCS(std::span<std::uint8_t> value, std::string_view salt) {
    return DecryptBytesCS(value, salt, Denovra::Utility::RpcMessageUtility::Keys().ScrambleKey);
}

}  // namespace Ostrane
