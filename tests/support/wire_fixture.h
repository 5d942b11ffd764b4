#pragma once
// An encoder of the wire format written apart from the codec: UTF-16 by hand, gzip straight through
// zlib, and the scramble spelled out byte by byte. Bodies made here stand for another implementation.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/wire_keys.h"

namespace WireFixture {

inline const Ostrane::WireKeys TestKeys{"TESTPASSPHRASE0123456789ABCDE",
                                        "0123abcd-4567-89ef-0123-456789abcdef"};

// UTF-8 text of code points below U+10000 to UTF-16 little-endian.
inline std::vector<std::uint8_t> Utf16(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned unit = c;
        int extra = 0;
        if (c >= 0xE0) {
            unit = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            unit = c & 0x1F;
            extra = 1;
        }
        for (int k = 1; k <= extra; ++k)
            unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

inline std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& data, int level = 9) {
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&s, data.size()) + 64);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Key stream: the key's UTF-16 bytes, each XORed with the salt's UTF-16 byte at (i mod salt length).
inline std::vector<std::uint8_t> KeyStream(const Ostrane::WireKeys& keys) {
    std::vector<std::uint8_t> key = Utf16(keys.ScrambleKey);
    const std::vector<std::uint8_t> salt = Utf16(keys.PassPhrase);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(key[i] ^ salt[i % salt.size()]);
    return key;
}

inline std::vector<std::uint8_t> Scramble(std::vector<std::uint8_t> data, const Ostrane::WireKeys& keys) {
    const std::vector<std::uint8_t> stream = KeyStream(keys);
    for (std::size_t j = 0; j < data.size(); ++j)
        data[j] = static_cast<std::uint8_t>(data[j] ^ stream[j % stream.size()]);
    return data;
}

inline std::vector<std::uint8_t> Body(std::string_view json, const Ostrane::WireKeys& keys = TestKeys) {
    return Scramble(Gzip(Utf16(json)), keys);
}

}  // namespace WireFixture
