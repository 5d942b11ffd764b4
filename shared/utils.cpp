#include "shared/utils.h"

#include <zlib.h>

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
    thread_local Inflater inflater;
    if (!inflater.Ready || inflateReset(&inflater.Stream) != Z_OK)
        throw GzipError("Cannot start the gzip decoder.");
    z_stream& s = inflater.Stream;
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    std::vector<std::uint8_t> out;
    std::uint8_t piece[Piece];
    for (;;) {
        s.next_out = piece;
        s.avail_out = Piece;
        const int status = inflate(&s, Z_NO_FLUSH);
        const std::size_t produced = Piece - s.avail_out;
        if (produced > maxOutput - out.size())
            throw GzipError("The message inflates to more than " + std::to_string(maxOutput) + " bytes.");
        out.insert(out.end(), piece, piece + produced);
        if (status == Z_STREAM_END) break;
        if (status == Z_OK) continue;
        if (status == Z_BUF_ERROR && s.avail_in == 0) throw GzipError("The gzip stream ends too early.");
        throw GzipError(std::string("The data is not a valid gzip stream: ") +
                        (s.msg ? s.msg : "unknown fault") + ".");
    }
    if (s.avail_in != 0) throw GzipError("Unexpected bytes after the end of the gzip stream.");
    return out;
}

std::uint32_t Utils::Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), static_cast<z_size_t>(bytes.size())));
}

}  // namespace Ostrane
