#pragma once
// The JSON form of stored values and wire messages: the text form (indented) and the byte form
// (compact, UTF-16 little-endian, no byte-order mark). Every record, list, array and dictionary carries
// its "$type"; records write their public fields in declaration order (json_type.h tells how a record
// lists them); enumerations are numbers; dates are round-trip texts with their kind.
//
// Reading never throws. Each fault is logged through JsonErrorHandler and reading goes on: a faulty
// member keeps its default, a faulty list element is left out, a text that cannot be read gives no
// value. Where T is held by value (numbers, booleans, enumerations, dates, time spans, value records),
// getting no value is itself an error that the caller must handle. So a reading gives a Result: the value,
// or none when the text held null or nothing could be read (the fault was logged); it fails only when T
// is held by value and no value came out.
//
// Its operations are templates over T, which cannot be virtual, so JsonSerializer is a plain class with one
// shared instance rather than an interface.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "framework/utility/json_codec.h"
#include "framework/utility/json_node.h"
#include "framework/utility/json_shape.h"
#include "framework/utility/json_type.h"
#include "framework/utility/json_type_registry.h"
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

class JsonSerializer {
  public:
    static constexpr std::string_view ErrorPrefix = "Json error in RpcMessageUtility: ";
    // Receives each complete error line; the program routes it to its log as an error.
    using ErrorSink = std::function<void(std::string_view line)>;

    static JsonSerializer& Instance();

    // Where error lines go; an empty sink puts back the default (standard error).
    static void SetErrorSink(ErrorSink sink);
    // The error hook: sends "Json error in RpcMessageUtility: " + errorText to the sink.
    static void JsonErrorHandler(std::string_view errorText);

    template <class T>
    std::string SerializeText(const T& value) const {
        JsonWriter writer(true);
        JsonCodec<T>::Write(writer, value);
        return writer.Take();
    }

    template <class T>
    std::vector<std::uint8_t> SerializeToBytes(const T& value) const {
        JsonWriter writer(false);
        JsonCodec<T>::Write(writer, value);
        return Utf8ToUtf16Le(writer.Text());
    }
    // The same into bytes, with text the buffer of the UTF-8 form: both keep their capacity, so a caller
    // that reuses them writes without allocating.
    template <class T>
    void SerializeToBytes(const T& value, std::string& text, std::vector<std::uint8_t>& bytes) const {
        JsonWriter writer(false, std::move(text));
        JsonCodec<T>::Write(writer, value);
        text = writer.Take();
        Utf8ToUtf16Le(text, bytes);
    }

    // maxValues: at most this many JSON values are read (ParseJson); more is a fault. Members that T
    // does not have are read through and left out (JsonShape), so they cost no memory; stats, when
    // given, tells what was built.
    template <class T>
    Base::Result<std::optional<T>> DeserializeText(std::string_view text,
                                                   std::size_t maxValues = static_cast<std::size_t>(-1),
                                                   JsonReadStats* stats = nullptr) const {
        const Base::Result<JsonNode> root = ParseJson(text, JsonShapeOf<T>(), maxValues, stats);
        if (!root) {
            JsonErrorHandler(root.Error());
            return NoValue<T>(root.Error());
        }
        return DeserializeNode<T>(*root, text);
    }

    template <class T>
    Base::Result<std::optional<T>> DeserializeBytes(std::span<const std::uint8_t> data,
                                                    std::size_t maxValues = static_cast<std::size_t>(-1),
                                                    JsonReadStats* stats = nullptr) const {
        std::string text;
        return DeserializeBytes<T>(data, text, maxValues, stats);
    }
    // The same with text the buffer of the UTF-8 form (its capacity reused).
    template <class T>
    Base::Result<std::optional<T>> DeserializeBytes(std::span<const std::uint8_t> data, std::string& text,
                                                    std::size_t maxValues = static_cast<std::size_t>(-1),
                                                    JsonReadStats* stats = nullptr) const {
        Utf16LeToUtf8(data, text);
        return DeserializeText<T>(text, maxValues, stats);
    }

    // Reads T from a tree that another reader built (the binary object stream's), with the same rules.
    template <class T>
    Base::Result<std::optional<T>> DeserializeNode(const JsonNode& root, std::string_view text = {}) const {
        JsonReadContext context(text, &JsonErrorHandler);
        if (root.Type == JsonNode::Kind::Null) {
            if (!JsonIsValueType<T>()) return std::optional<T>();
            context.Error(root,
                          "Error converting value {null} to type '" + JsonTypeName<T>::FullName() + "'.");
            return NoValue<T>(context.FirstError());
        }
        T value{};
        if (!JsonCodec<T>::Read(root, value, context)) return NoValue<T>(context.FirstError());
        return std::optional<T>(std::move(value));
    }

    // What "nothing" is for T: none for records, lists and texts; T{} (0, false, ...) for by-value types.
    template <class T>
    static Base::Result<std::optional<T>> EmptyValue() {
        if constexpr (JsonIsValueType<T>())
            return std::optional<T>(T{});
        else
            return std::optional<T>();
    }

  private:
    template <class T>
    static Base::Result<std::optional<T>> NoValue(const std::string& fault) {
        if (!JsonIsValueType<T>()) return std::optional<T>();
        return Base::Fail("No value of type " + JsonTypeName<T>::FullName() + " could be read: " + fault);
    }
};

}  // namespace Denovra::Utility
