#pragma once
// The byte scramble of the wire: a key stream made from the scrambling key and a salt (the message
// pass phrase), XORed over the bytes. Scrambling is its own inverse.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace Ostrane {

// The scramble cannot run (no scrambling key); the only cipher error there is.
struct CipherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AesEncryptor {
  public:
    // With the scrambling key installed through RpcMessageUtility::SetKeys.
    static std::span<std::uint8_t> EncryptBytesCS(std::span<std::uint8_t> value, std::string_view salt);
    static std::span<std::uint8_t> DecryptBytesCS(std::span<std::uint8_t> value, std::string_view salt);

    // Scrambles value in place and returns it: key stream = UTF-16LE(scrambleKey) with UTF-16LE(salt),
    // repeated, XORed into it; value byte j ^= key stream byte (j mod its length). Throws CipherError
    // when scrambleKey is empty.
    static std::span<std::uint8_t> EncryptBytesCS(std::span<std::uint8_t> value, std::string_view salt,
                                                  std::string_view scrambleKey);
    static std::span<std::uint8_t> DecryptBytesCS(std::span<std::uint8_t> value, std::string_view salt,
                                                  std::string_view scrambleKey);

    // XORs key2, repeated, into key in place and returns key (nothing changes when key2 is empty).
    static std::span<std::uint8_t> GetKey(std::span<std::uint8_t> key, std::span<const std::uint8_t> key2);
};

}  // namespace Ostrane
