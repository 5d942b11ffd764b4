#pragma once
// How a preference value is kept on the disk: obfuscated with the pass phrase, bound to its key.
//
// This is obfuscation, not protection of a secret: the pass phrase ships inside the app, so anyone with
// the app can undo it. It keeps stored values from being read or edited by hand, and it makes every
// entry that was altered, copied under another key or written with another pass phrase read as an
// error instead of as different data.
//
// Built from standard parts (nettle): a 32-byte key derived from the pass phrase with PBKDF2-HMAC-SHA256,
// AES-SIV (RFC 5297) over the value with the entry's key as associated data, and Base64. The stored text
// is "M1:" followed by the Base64 of the 16-byte synthetic IV and the transformed value. SIV needs no
// random numbers: the same value under the same key always gives the same text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace Denovra::Utility {

struct PrefsCipher;  // nettle's context

class PrefsObfuscation {
  public:
    static constexpr std::string_view Prefix = "M1:";

    explicit PrefsObfuscation(std::string_view passPhrase);
    ~PrefsObfuscation();
    PrefsObfuscation(const PrefsObfuscation&) = delete;
    PrefsObfuscation& operator=(const PrefsObfuscation&) = delete;

    std::string Obfuscate(std::string_view key, std::string_view plain) const;
    // The plain text, or why it cannot be revealed (the reason never holds any of the value).
    Base::Result<std::string> Reveal(std::string_view key, std::string_view stored) const;

  private:
    std::unique_ptr<PrefsCipher> _cipher;
};

}  // namespace Denovra::Utility
