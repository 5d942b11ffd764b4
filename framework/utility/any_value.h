#pragma once
// A value of the universal object type: null, or one value of any type the JSON form knows. Plain values
// (numbers, texts, booleans, dates, time spans, enumerations) are written as bare literals; records and
// collections carry their "$type". Reading gives an Integer as std::int64_t, a fraction as double, a text
// as std::string (a text that looks like a date stays a text), and a "$type" object as the registered
// type it names (JsonTypeRegistry); any other object is refused.
//
// The template members are defined in json_codec.h; include json_serializer.h to use them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Denovra::Utility {

class JsonWriter;

class AnyValue {
  public:
    AnyValue() = default;
    AnyValue(const AnyValue& other) : _box(other._box ? other._box->Clone() : nullptr) {}
    AnyValue(AnyValue&&) noexcept = default;
    AnyValue& operator=(const AnyValue& other) {
        if (this != &other) _box = other._box ? other._box->Clone() : nullptr;
        return *this;
    }
    AnyValue& operator=(AnyValue&&) noexcept = default;

    template <class T>
    static AnyValue From(T value);
    static AnyValue From(const char* text);

    bool IsNull() const { return !_box; }
    // The value when it holds exactly a T, else nullptr.
    template <class T>
    const T* Get() const;
    template <class T>
    bool Is() const {
        return Get<T>() != nullptr;
    }
    // The "$type" name of the held value's type ("System.Int64, mscorlib"); empty for null.
    std::string_view TypeName() const;
    // The full name alone ("System.Int64", "System.String[]", "Ostrane.LeaderboardType"); empty for null.
    std::string_view FullTypeName() const;
    // Any integer content (whatever its width or signedness, if it fits), and any numeric content.
    std::optional<std::int64_t> AsInteger() const;
    std::optional<double> AsNumber() const;

    void Write(JsonWriter& writer) const;

  private:
    struct Box {
        virtual ~Box() = default;
        virtual std::unique_ptr<Box> Clone() const = 0;
        virtual void Write(JsonWriter& writer) const = 0;
        virtual const void* Key() const = 0;
        virtual const void* Data() const = 0;
        virtual std::string_view Name() const = 0;
        virtual std::string_view FullName() const = 0;
    };
    template <class T>
    struct TypedBox;
    template <class T>
    static const void* KeyOf() {
        static const char key = 0;
        return &key;
    }

    std::unique_ptr<Box> _box;
};

}  // namespace Denovra::Utility
