#pragma once
// The "$type" names that a universal-object value may carry, and how to read each. Only registered
// types are ever made from a text; every other name is refused. Arrays of texts and maps from integer to
// arrays of texts are registered from the start; the wire library registers its record types.
#include <string>
#include <string_view>

#include "framework/utility/json_node.h"
#include "framework/utility/json_read_context.h"
#include "framework/utility/json_shape.h"

namespace Denovra::Utility {

class AnyValue;

class JsonTypeRegistry {
  public:
    using Reader = bool (*)(const JsonNode& node, AnyValue& out, JsonReadContext& context);

    // Makes JsonTypeNameOf<T>() resolvable; registering twice is harmless. Defined in json_codec.h.
    template <class T>
    static void Register();
    static Reader Find(std::string_view typeName);
    // What reading the named type takes (JsonShape), or nullptr when the name is not registered.
    static const JsonShape* FindShape(std::string_view typeName);

  private:
    static void Add(std::string typeName, Reader reader, JsonShape::Ref shape);
};

}  // namespace Denovra::Utility
