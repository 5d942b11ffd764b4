#pragma once
// The codec of the wire: message → JSON byte form (UTF-16LE) → gzip → scramble with the message pass
// phrase, and back. Decoding also takes the binary object stream where the JSON reading gives nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/rpc_message.h"
#include "shared/wire_keys.h"

namespace Denovra::Utility {

struct RpcDecodeResult {
    // None when the bytes could not be read (the reason is logged, or in Error).
    std::optional<Ostrane::Messages::RpcMessage> Message;
    // An error that reaches the caller (the body is not gzip, the binary stream is broken); empty when
    // there is none or when it has been logged already (zero length, cipher errors, JSON faults).
    std::string Error;
    std::string InnerError;
    bool Failed() const { return !Error.empty(); }
};

class RpcMessageUtility {
  public:
    static constexpr std::string_view ZeroLengthError = "Trying to deserialize message with zero length";
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    // The keys of Serialize/Deserialize without explicit keys, AesEncryptor's and
    // RpcMessage::EncryptionKey(). Install them once at start-up, before other threads use the codec.
    static void SetKeys(Ostrane::WireKeys keys);
    static Ostrane::WireKeys Keys();

    static std::vector<std::uint8_t> Serialize(const Ostrane::Messages::RpcMessage& message);
    // Empty (with the cipher error logged) when the keys cannot scramble.
    static std::vector<std::uint8_t> Serialize(const Ostrane::Messages::RpcMessage& message,
                                               const Ostrane::WireKeys& keys);

    static RpcDecodeResult Deserialize(std::span<const std::uint8_t> encData);
    // maxInflated bounds the inflated body: a larger one is an Error and is not inflated further.
    static RpcDecodeResult Deserialize(std::span<const std::uint8_t> encData, const Ostrane::WireKeys& keys,
                                       std::size_t maxInflated = Unlimited);

    // Where LogError's lines go: the program's log as an error; an empty sink puts back standard error.
    using ErrorSink = std::function<void(std::string_view error)>;
    static void SetErrorSink(ErrorSink sink);
    static void LogError(std::string_view error);
};

}  // namespace Denovra::Utility
