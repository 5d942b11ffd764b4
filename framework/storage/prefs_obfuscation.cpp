#include "framework/storage/prefs_obfuscation.h"

#include <nettle/base64.h>
#include <nettle/pbkdf2.h>
#include <nettle/siv-cmac.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Denovra::Utility {

namespace {
// Fixed inputs of the key derivation and of SIV. Changing any of them makes every stored entry unreadable.
constexpr std::string_view KeySalt = "Maivor preferences v1";
constexpr unsigned KeyIterations = 4096;
// SIV in nettle wants a nonce of at least one byte. A constant one is enough here, because the
// synthetic IV already depends on the value and the entry's key.
constexpr std::uint8_t Nonce[1] = {1};

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::string EncodeBase64(const std::vector<std::uint8_t>& data) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(text.data(), data.size(), data.data());
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    // Nettle's decoder skips blanks and line ends; an entry of ours never holds any, so refuse them.
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || c == '='))
            return std::nullopt;
    base64_decode_ctx context;
    base64_decode_init(&context);
    // This size is an upper bound, so the vector is cut to the decoded count afterwards. For
    // example, 24 characters reserve 18 bytes, but with "==" at the end they hold 16.
    std::vector<std::uint8_t> data(BASE64_DECODE_LENGTH(text.size()));
    std::size_t length = data.size();
    if (!base64_decode_update(&context, &length, data.data(), text.size(), text.data())) return std::nullopt;
    // Refuses text that stops in the middle of a group, which the update step alone accepts.
    if (!base64_decode_final(&context)) return std::nullopt;
    data.resize(length);
    return data;
}
}  // namespace

struct PrefsCipher {
    siv_cmac_aes128_ctx Context;
};

PrefsObfuscation::PrefsObfuscation(std::string_view passPhrase) : _cipher(std::make_unique<PrefsCipher>()) {
    std::uint8_t key[SIV_CMAC_AES128_KEY_SIZE];
    pbkdf2_hmac_sha256(passPhrase.size(), Bytes(passPhrase), KeyIterations, KeySalt.size(), Bytes(KeySalt),
                       sizeof key, key);
    siv_cmac_aes128_set_key(&_cipher->Context, key);
    std::memset(key, 0, sizeof key);
}

// Defined here because unique_ptr can delete PrefsCipher only where that type is complete.
PrefsObfuscation::~PrefsObfuscation() = default;

std::string PrefsObfuscation::Obfuscate(std::string_view key, std::string_view plain) const {
    // The output is the 16-byte IV plus as many bytes as the value has. A 5-byte value gives 21
    // bytes, hence 28 Base64 characters and a 31-character entry.
    std::vector<std::uint8_t> data(plain.size() + SIV_DIGEST_SIZE);
    siv_cmac_aes128_encrypt_message(&_cipher->Context, sizeof Nonce, Nonce, key.size(), Bytes(key),
                                    data.size(), data.data(), Bytes(plain));
    return std::string(Prefix) + EncodeBase64(data);
}

Base::Result<std::string> PrefsObfuscation::Reveal(std::string_view key, std::string_view stored) const {
    if (stored.substr(0, Prefix.size()) != Prefix) {
        return Base::Fail("it is not an obfuscated entry");
    }
    const std::optional<std::vector<std::uint8_t>> data = DecodeBase64(stored.substr(Prefix.size()));
    // The size test must come before the subtraction below, which is unsigned and would wrap
    // around for fewer than 16 bytes. An entry of exactly 16 bytes is a valid empty value.
    if (!data || data->size() < SIV_DIGEST_SIZE) {
        return Base::Fail("its text is damaged");
    }
    std::string plain(data->size() - SIV_DIGEST_SIZE, '\0');
    if (!siv_cmac_aes128_decrypt_message(&_cipher->Context, sizeof Nonce, Nonce, key.size(), Bytes(key),
                                         plain.size(), reinterpret_cast<std::uint8_t*>(plain.data()),
                                         data->data())) {
        return Base::Fail(
            "its check does not match (altered, stored under another key, or written with another pass "
            "phrase)");
    }
    return plain;
}

}  // namespace Denovra::Utility
