#pragma once
// Gzip streams (RFC 1952) of the wire messages.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace Ostrane {

// The bytes are not one complete gzip stream, or inflate to more than allowed.
struct GzipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Utils {
  public:
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    // One complete gzip stream (header, deflate data, trailer) holding all of bytes, at the fastest
    // level: bodies are a few kilobytes, and the time matters more than a few bytes.
    static std::vector<std::uint8_t> CompressGzip(std::span<const std::uint8_t> bytes);
    // The same into out (its old content replaced, its capacity kept).
    static void CompressGzip(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
    // Inflates one gzip stream to its end. Throws GzipError for anything that is not exactly one valid
    // stream, and as soon as the output would pass maxOutput bytes (so a small body that inflates
    // without end is stopped early).
    static std::vector<std::uint8_t> DecompressGzip(std::span<const std::uint8_t> bytes,
                                                    std::size_t maxOutput = Unlimited);
    // The same into out (its old content replaced, its capacity kept), so a caller can reuse one buffer.
    static void DecompressGzip(std::span<const std::uint8_t> bytes, std::size_t maxOutput,
                               std::vector<std::uint8_t>& out);
    // The CRC-32 of bytes (the one gzip uses).
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace Ostrane
