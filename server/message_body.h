#pragma once
// The message of one HTTP body: unscramble, inflate (bounded), then read it strictly as JSON or, for a
// body in the binary object stream, as that. Every byte here comes from outside, so each fault is a
// refusal with its reason, never a message read only in part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "shared/rpc_message.h"
#include "shared/wire_keys.h"

namespace Maivor::Server {

// The largest inflated binary-stream message read: that reader builds a record per byte at worst.
inline constexpr std::size_t MaxBinaryMessageBytes = 32 * 1024;

// The message, or why there is none. JsonErrorCapture::Install must have run.
Base::Result<Ostrane::Messages::RpcMessage> ReadMessageBody(std::span<const std::uint8_t> body,
                                                            const Ostrane::WireKeys& keys,
                                                            std::size_t maxInflated, std::size_t maxValues);

}  // namespace Maivor::Server
