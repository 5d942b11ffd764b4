#include "server/message_body.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utility/binary_serializer.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/nrbf_reader.h"
#include "server/json_error_capture.h"
#include "shared/aes_encryptor.h"
#include "shared/rpc_message_utility.h"
#include "shared/utils.h"

namespace Maivor::Server {

using Ostrane::Messages::RpcMessage;

// Any fault the JSON reader reports refuses the body: the server never acts on a message it read only
// in part.
std::optional<RpcMessage> ReadMessageBody(std::span<const std::uint8_t> body, const Ostrane::WireKeys& keys,
                                          std::size_t maxInflated, std::size_t maxValues,
                                          std::string* error) {
    if (body.empty()) {
        *error = std::string(Denovra::Utility::RpcMessageUtility::ZeroLengthError);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    try {
        Ostrane::AesEncryptor::DecryptBytesCS(bytes, keys.PassPhrase, keys.ScrambleKey);
        bytes = Ostrane::Utils::DecompressGzip(bytes, maxInflated);
    } catch (const std::runtime_error& fault) {
        *error = fault.what();
        return std::nullopt;
    }
    // The binary reader has no bound of its own, so its bodies stay small enough for the memory a
    // message may hold.
    const bool binary = Denovra::Utility::LooksLikeNrbf(bytes);
    if (binary && bytes.size() > MaxBinaryMessageBytes) {
        *error = "a binary message larger than " + std::to_string(MaxBinaryMessageBytes) + " bytes";
        return std::nullopt;
    }
    Ostrane::Messages::RegisterWireTypes();
    JsonErrorCapture capture;
    Denovra::Utility::JsonResult<RpcMessage> read =
        binary ? Denovra::Utility::BinarySerializer().DeserializeBytes<RpcMessage>(bytes)
               : Denovra::Utility::JsonSerializer::Instance().DeserializeBytes<RpcMessage>(bytes, maxValues);
    if (!capture.Errors().empty()) {
        *error = capture.Errors().front();
        return std::nullopt;
    }
    if (!read.Value) {
        *error = read.Error.empty() ? "the body holds no message" : read.Error;
        return std::nullopt;
    }
    return std::move(read.Value);
}

}  // namespace Maivor::Server
