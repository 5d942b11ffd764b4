#include "server/message_body.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utility/binary_serializer.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/nrbf_reader.h"
#include "server/json_error_capture.h"
#include "shared/aes_encryptor.h"
#include "shared/codec_buffers.h"
#include "shared/rpc_message_utility.h"
#include "shared/utils.h"

namespace Maivor::Server {

using Ostrane::Messages::RpcMessage;

// Any fault the JSON reader reports refuses the body: the server never acts on a message it read only
// in part.
Base::Result<RpcMessage> ReadMessageBody(std::span<const std::uint8_t> body, const Ostrane::WireKeys& keys,
                                         std::size_t maxInflated, std::size_t maxValues) {
    if (body.empty()) return Base::Fail(std::string(Denovra::Utility::RpcMessageUtility::ZeroLengthError));
    const Ostrane::CodecBuffers::Lease buffers;
    const std::vector<std::uint8_t>& bytes = buffers->Inflated;
    try {
        buffers->Bytes.assign(body.begin(), body.end());
        Ostrane::AesEncryptor::DecryptBytesCS(buffers->Bytes, keys.PassPhrase, keys.ScrambleKey);
        Ostrane::Utils::DecompressGzip(buffers->Bytes, maxInflated, buffers->Inflated);
    } catch (const std::runtime_error& fault) {
        return Base::Fail(fault.what());
    }
    // The binary reader has no bound of its own, so its bodies stay small enough for the memory a
    // message may hold.
    const bool binary = Denovra::Utility::LooksLikeNrbf(bytes);
    if (binary && bytes.size() > MaxBinaryMessageBytes)
        return Base::Fail("a binary message larger than " + std::to_string(MaxBinaryMessageBytes) + " bytes");
    Ostrane::Messages::RegisterWireTypes();
    JsonErrorCapture capture;
    Base::Result<std::optional<RpcMessage>> read =
        binary ? Denovra::Utility::BinarySerializer().DeserializeBytes<RpcMessage>(bytes)
               : Denovra::Utility::JsonSerializer::Instance().DeserializeBytes<RpcMessage>(
                     bytes, buffers->Text, maxValues);
    if (capture.Failed()) return Base::Fail(capture.FirstError());
    if (!read) return Base::Fail(read.Error());
    if (!*read) return Base::Fail("the body holds no message");
    return std::move(**read);
}

}  // namespace Maivor::Server
