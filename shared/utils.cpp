#include "shared/utils.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <string>

namespace Ostrane {

namespace {
constexpr int GzipWindowBits = 15 + 16;  // zlib's way of asking for the gzip wrapper
constexpr std::size_t Piece = 4096;

// Each thread keeps its own whole-buffer compressor and decompressor (made once, as their state is
// too large to make per message) and a streaming decoder for the streams the whole-buffer one refuses.
struct Compressor {
    libdeflate_compressor* Handle = libdeflate_alloc_compressor(1);
    ~Compressor() { libdeflate_free_compressor(Handle); }
};
struct Decompressor {
    libdeflate_decompressor* Handle = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(Handle); }
};

struct Inflater {
    z_stream Stream{};
    bool Ready = false;
    Inflater() { Ready = inflateInit2(&Stream, GzipWindowBits) == Z_OK; }
    ~Inflater() {
        if (Ready) inflateEnd(&Stream);
    }
};

constexpr std::size_t GzipFraming = 10 + 8;  // the shortest header, and the trailer
constexpr std::size_t MaxDeflateRatio = 1032;
}  // namespace

std::vector<std::uint8_t> Utils::CompressGzip(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    CompressGzip(bytes, out);
    return out;
}

void Utils::CompressGzip(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
    thread_local Compressor compressor;
    if (compressor.Handle == nullptr) throw GzipError("Cannot start the gzip encoder.");
    out.resize(libdeflate_gzip_compress_bound(compressor.Handle, bytes.size()));
    const std::size_t written =
        libdeflate_gzip_compress(compressor.Handle, bytes.data(), bytes.size(), out.data(), out.size());
    if (written == 0) throw GzipError("The gzip encoder did not finish.");
    out.resize(written);
}

std::vector<std::uint8_t> Utils::DecompressGzip(std::span<const std::uint8_t> bytes, std::size_t maxOutput) {
    std::vector<std::uint8_t> out;
    DecompressGzip(bytes, maxOutput, out);
    return out;
}

void Utils::DecompressGzip(std::span<const std::uint8_t> bytes, std::size_t maxOutput,
                           std::vector<std::uint8_t>& out) {
    // A sound stream within the limit inflates in one pass into a buffer of the size its trailer
    // states (the decompressor checks that size and the CRC). Anything else goes through the streaming
    // decoder, which names the fault and stops at the limit however small a size the trailer states.
    thread_local Decompressor decompressor;
    if (decompressor.Handle != nullptr && bytes.size() >= GzipFraming) {
        const std::uint8_t* trailer = bytes.data() + bytes.size() - 4;
        const std::size_t stated = std::size_t{trailer[0]} | (std::size_t{trailer[1]} << 8) |
                                   (std::size_t{trailer[2]} << 16) | (std::size_t{trailer[3]} << 24);
        // Deflate cannot inflate more than 1032 bytes from one, so a larger stated size is false and
        // not worth the memory.
        if (stated <= maxOutput && stated <= MaxDeflateRatio * bytes.size()) {
            out.resize(stated);
            std::size_t read = 0, produced = 0;
            const libdeflate_result result = libdeflate_gzip_decompress_ex(
                decompressor.Handle, bytes.data(), bytes.size(), out.data(), out.size(), &read, &produced);
            if (result == LIBDEFLATE_SUCCESS && read == bytes.size() && produced == stated) return;
        }
    }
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
