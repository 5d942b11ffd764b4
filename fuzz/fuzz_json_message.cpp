// The JSON reader into the wire's message: the input as UTF-8 text and as the UTF-16LE byte form.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/utility/json_serializer.h"
#include "shared/rpc_message.h"
#include "shared/rpc_message_utility.h"

namespace {
// The server's bound on the values of one message.
constexpr std::size_t MaxValues = 20'000;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view) {});
    Denovra::Utility::RpcMessageUtility::SetErrorSink([](std::string_view) {});
    Ostrane::Messages::RegisterWireTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Ostrane::Messages::RpcMessage;
    const auto& json = Denovra::Utility::JsonSerializer::Instance();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)json.DeserializeText<RpcMessage>(text, MaxValues);
    (void)json.DeserializeBytes<RpcMessage>(std::span(data, size), MaxValues);
    return 0;
}
