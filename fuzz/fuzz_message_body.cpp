// The whole path of an HTTP body in the server: unscramble, inflate within the server's bound, read
// (JSON or binary stream), then check each call the way the server does before running it.
//
// The first byte chooses what the rest is, so that the fuzzer reaches past each layer:
//   0      the body as sent (scrambled gzip);
//   1      the gzip stream, scrambled here with the keys;
//   other  the inflated message, gzipped and scrambled here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/json_error_capture.h"
#include "server/message_body.h"
#include "server/remote_functions.h"
#include "shared/aes_encryptor.h"
#include "shared/rpc_message_utility.h"
#include "shared/utils.h"

namespace {
// Keys of the right form; the values do not matter to the reader.
const Ostrane::WireKeys Keys{"FUZZPASSPHRASE0123456789ABCDE", "0123abcd-4567-89ef-0123-456789abcdef"};
// The server's default bounds.
constexpr std::size_t MaxInflated = 1024 * 1024;
constexpr std::size_t MaxValues = 20'000;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Denovra::Utility::RpcMessageUtility::SetErrorSink([](std::string_view) {});
    Maivor::Server::JsonErrorCapture::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> body(data + 1, data + size);
    if (data[0] != 0) {
        if (data[0] != 1) body = Ostrane::Utils::CompressGzip(body);
        Ostrane::AesEncryptor::EncryptBytesCS(body, Keys.PassPhrase, Keys.ScrambleKey);
    }
    const auto message = Maivor::Server::ReadMessageBody(body, Keys, MaxInflated, MaxValues);
    if (!message) return 0;
    const Maivor::Server::FunctionLimits limits;
    for (const auto& call : message->RpcCalls) {
        const Base::Result<Maivor::Server::CheckedCall> checked = Maivor::Server::CheckCall(call, limits);
        if (checked) (void)Maivor::Server::RowsAskedFor(*checked);
    }
    return 0;
}
