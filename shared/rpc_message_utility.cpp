/*
 * Turns messages into wire bodies and back, and holds the keys and the error sink that the whole
 * process shares under one mutex. Sending runs JSON bytes, gzip, then the cipher; receiving undoes
 * these in reverse order, in buffers leased for the call. The overloads without keys copy the
 * installed ones first, so a later SetKeys does not alter a call under way. Cipher faults are
 * logged and give an empty result, while gzip faults met on receiving go back to the caller as
 * failures.
 */
#include "shared/rpc_message_utility.h"

#include <cstdio>
#include <mutex>

#include "framework/utility/serializer.h"
#include "shared/aes_encryptor.h"
#include "shared/codec_buffers.h"
#include "shared/utils.h"

namespace Denovra::Utility {

using Ostrane::Messages::RpcMessage;

namespace {
std::mutex g_mutex;
Ostrane::WireKeys g_keys;
RpcMessageUtility::ErrorSink g_sink;
}  // namespace

void RpcMessageUtility::SetKeys(Ostrane::WireKeys keys) {
    const std::lock_guard lock(g_mutex);
    g_keys = std::move(keys);
}

Ostrane::WireKeys RpcMessageUtility::Keys() {
    const std::lock_guard lock(g_mutex);
    return g_keys;
}

void RpcMessageUtility::SetErrorSink(ErrorSink sink) {
    const std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void RpcMessageUtility::LogError(std::string_view error) {
    // The sink is copied under the lock and called after its release, so it may itself call
    // LogError or SetErrorSink; g_mutex is not recursive and must not be locked twice by one
    // thread. A sink that has just been replaced may therefore still get a line.
    ErrorSink sink;
    {
        const std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        sink(error);
    else
        std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(error.size()), error.data());
}

std::vector<std::uint8_t> RpcMessageUtility::Serialize(const RpcMessage& message) {
    return Serialize(message, Keys());
}

std::vector<std::uint8_t> RpcMessageUtility::Serialize(const RpcMessage& message,
                                                       const Ostrane::WireKeys& keys) {
    const Ostrane::CodecBuffers::Lease buffers;
    JsonSerializer::Instance().SerializeToBytes(message, buffers->Text, buffers->Bytes);
    // Deflated into a buffer of the thread and copied out at its size, so the body takes the memory it
    // needs and not the bound the encoder asks for.
    Ostrane::Utils::CompressGzip(buffers->Bytes, buffers->Inflated);
    // On this path Inflated holds the compressed bytes; Deserialize uses the same buffer for the
    // inflated ones.
    std::vector<std::uint8_t> body(buffers->Inflated.begin(), buffers->Inflated.end());
    try {
        Ostrane::AesEncryptor::EncryptBytesCS(body, keys.PassPhrase, keys.ScrambleKey);
    } catch (const Ostrane::CipherError& error) {
        LogError(error.what());
        return {};
    }
    return body;
}

Base::Result<std::optional<RpcMessage>> RpcMessageUtility::Deserialize(
    std::span<const std::uint8_t> encData) {
    return Deserialize(encData, Keys());
}

Base::Result<std::optional<RpcMessage>> RpcMessageUtility::Deserialize(std::span<const std::uint8_t> encData,
                                                                       const Ostrane::WireKeys& keys,
                                                                       std::size_t maxInflated) {
    const std::optional<RpcMessage> logged;  // no message, the reason already logged
    if (encData.empty()) {
        LogError(ZeroLengthError);
        // This is a successful result around an empty optional, so a caller has to test both
        // levels before using the message.
        return logged;
    }
    Ostrane::Messages::RegisterWireTypes();
    const Ostrane::CodecBuffers::Lease buffers;
    std::vector<std::uint8_t>& bytes = buffers->Bytes;
    // The cipher works in place and encData is read-only, so it gets a copy.
    bytes.assign(encData.begin(), encData.end());
    try {
        Ostrane::AesEncryptor::DecryptBytesCS(bytes, keys.PassPhrase, keys.ScrambleKey);
    } catch (const Ostrane::CipherError& error) {
        LogError(error.what());
        return logged;
    }
    try {
        // With maxInflated at 1000, a body that inflates to 1001 bytes fails here, before any of
        // it is parsed.
        Ostrane::Utils::DecompressGzip(bytes, maxInflated, buffers->Inflated);
    } catch (const Ostrane::GzipError& error) {
        return Base::Fail(error.what());
    }
    return Serializer::DeserializeBytes<RpcMessage>(buffers->Inflated, buffers->Text);
}

}  // namespace Denovra::Utility
