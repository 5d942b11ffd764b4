#pragma once
// The byte form of wire messages: JSON (UTF-16 little-endian) out, and in JSON first with the binary
// object stream as a fallback.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/utility/binary_serializer.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/nrbf_reader.h"

namespace Denovra::Utility {

class Serializer {
  public:
    template <class T>
    static std::vector<std::uint8_t> SerializeToBytes(const T& value) {
        return JsonSerializer::Instance().SerializeToBytes(value);
    }

    // Fewer than 2 bytes: the empty value of T at once, nothing is read. Otherwise the JSON reading's
    // result, whatever it is. Only when that gave no value and the bytes begin with a binary stream
    // header are they read as a binary stream; that reading's fault reaches the caller. (The JSON
    // reader marks its faults handled, so without the header test the fallback could never be reached
    // for records.)
    template <class T>
    static Base::Result<std::optional<T>> DeserializeBytes(std::span<const std::uint8_t> data) {
        std::string text;
        return DeserializeBytes<T>(data, text);
    }
    // The same with text the buffer of the JSON reading's UTF-8 form (its capacity reused).
    template <class T>
    static Base::Result<std::optional<T>> DeserializeBytes(std::span<const std::uint8_t> data,
                                                           std::string& text) {
        if (data.size() < 2) return JsonSerializer::EmptyValue<T>();
        Base::Result<std::optional<T>> json = JsonSerializer::Instance().DeserializeBytes<T>(data, text);
        if ((json && *json) || !LooksLikeNrbf(data)) return json;
        return BinarySerializer().DeserializeBytes<T>(data);
    }
};

}  // namespace Denovra::Utility
