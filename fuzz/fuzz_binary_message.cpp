// The binary object stream reader: the plain tree, and the tree mapped onto the wire's message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/utility/binary_serializer.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/nrbf_reader.h"
#include "shared/rpc_message.h"
#include "shared/rpc_message_utility.h"

// libFuzzer calls this once before the first input, so the wire types are registered before any
// message is read. The empty sinks discard the error reports that malformed inputs would cause.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view) {});
    Denovra::Utility::RpcMessageUtility::SetErrorSink([](std::string_view) {});
    Ostrane::Messages::RegisterWireTypes();
    return 0;
}

// Both readings start from the same bytes, and the tree is mapped only if it was read. Results are
// dropped, since only a crash or a sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto tree = Denovra::Utility::ReadNrbf(bytes)) (void)Denovra::Utility::NrbfToJsonNode(*tree);
    (void)Denovra::Utility::BinarySerializer().DeserializeBytes<Ostrane::Messages::RpcMessage>(bytes);
    return 0;
}
