#include "shared/utils.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace Ostrane {

namespace {
constexpr int GzipWindowBits = 15 + 16;  // zlib's way of asking for the gzip wrapper
constexpr std::size_t Piece = 4096;

// Each thread keeps one decoder and one encoder (the encoder's state is a quarter of a megabyte) and
// resets them for every stream. The encoder works at the fastest level: bodies are a few kilobytes, and on
// the server the time matters more than a few bytes.
struct Inflater {
    z_stream Stream{};
    bool Ready = false;
    Inflater() { Ready = inflateInit2(&Stream, GzipWindowBits) == Z_OK; }
    ~Inflater() {
        if (Ready) inflateEnd(&Stream);
    }
};

struct Deflater {
    z_stream Stream{};
    bool Ready = false;
    Deflater() {
        Ready =
            deflateInit2(&Stream, Z_BEST_SPEED, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (Ready) deflateEnd(&Stream);
    }
};
}  // namespace

std::vector<std::uint8_t> Utils::CompressGzip(std::span<const std::uint8_t> bytes) {
    thread_local Deflater deflater;
    if (!deflater.Ready || deflateReset(&deflater.Stream) != Z_OK)
        throw GzipError("Cannot start the gzip encoder.");
    z_stream& s = deflater.Stream;
    std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(bytes.size())) + 32);
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw GzipError("The gzip encoder did not finish.");
    out.resize(s.total_out);
    return out;
}

std::vector<std::uint8_t> Utils::DecompressGzip(std::span<const std::uint8_t> bytes, std::size_t maxOutput) {
    std::vector<std::uint8_t> out;
    DecompressGzip(bytes, maxOutput, out);
    return out;
}

void Utils::DecompressGzip(std::span<const std::uint8_t> bytes, std::size_t maxOutput,
                           std::vector<std::uint8_t>& out) {
    thread_local Inflater inflater;
    if (!inflater.Ready || inflateReset(&inflater.Stream) != Z_OK)
        throw GzipError("Cannot start the gzip decoder.");
    z_stream& s = inflater.Stream;
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    // Inflated straight into out, which grows while the stream goes on but never past maxOutput + 1
    // bytes: one byte more than allowed shows that the stream inflates too far.
    const std::size_t limit = maxOutput == Unlimited ? Unlimited : maxOutput + 1;
    std::size_t produced = 0;
    out.resize(std::min(out.capacity(), limit));
    for (;;) {
        if (produced == out.size())
            out.resize(produced + std::min(limit - produced, std::max(Piece, produced)));
        const std::size_t room = std::min<std::size_t>(out.size() - produced, std::size_t{1} << 30);
        s.next_out = out.data() + produced;
        s.avail_out = static_cast<uInt>(room);
        const int status = inflate(&s, Z_NO_FLUSH);
        produced += room - s.avail_out;
        if (produced > maxOutput)
            throw GzipError("The message inflates to more than " + std::to_string(maxOutput) + " bytes.");
        if (status == Z_STREAM_END) {
            if (s.avail_in != 0) throw GzipError("Unexpected bytes after the end of the gzip stream.");
            out.resize(produced);
            return;
        }
        if (status == Z_OK || (status == Z_BUF_ERROR && s.avail_out == 0)) continue;  // more room
        if (status == Z_BUF_ERROR && s.avail_in == 0) throw GzipError("The gzip stream ends too early.");
        throw GzipError(std::string("The data is not a valid gzip stream: ") +
                        (s.msg ? s.msg : "unknown fault") + ".");
    }
}

std::uint32_t Utils::Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), static_cast<z_size_t>(bytes.size())));
}

}  // namespace Ostrane
