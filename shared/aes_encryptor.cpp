#include "shared/aes_encryptor.h"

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

std::span<std::uint8_t> AesEncryptor::EncryptBytesCS(std::span<std::uint8_t> value, std::string_view salt,
                                                     std::string_view scrambleKey) {
    if (scrambleKey.empty()) throw CipherError("The scrambling key is not set.");
    // Built anew on every call and never kept.
    std::vector<std::uint8_t> keyStream = Denovra::Utility::Utf8ToUtf16Le(scrambleKey);
    const std::vector<std::uint8_t> saltBytes = Denovra::Utility::Utf8ToUtf16Le(salt);
    GetKey(keyStream, saltBytes);
    // value byte j ^= key stream byte (j mod its length), without a division per byte.
    for (std::size_t j = 0, k = 0; j < value.size(); ++j) {
        value[j] ^= keyStream[k];
        if (++k == keyStream.size()) k = 0;
    }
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
