#pragma once
// Reading the binary object stream (MS-NRBF), for message bytes that are not JSON: older peers may still
// send a message in that form. Only reading exists: nothing in this system writes the binary form (the wire
// and the stored values are JSON), so there is no SerializeToBytes here.
//
// The stream's class names never choose what is made: the tree is mapped onto T by the JSON rules,
// where only T's own members and registered "$type" names are filled.
#include <cstdint>
#include <span>
#include <string>

#include "framework/utility/json_serializer.h"
#include "framework/utility/nrbf_reader.h"

namespace Denovra::Utility {

class BinarySerializer {
  public:
    // A null object gives the empty value of T (none, or T{} for a by-value T). A stream that cannot
    // be read, or whose object is not a T, gives an Error for the caller whatever T is.
    // Values that T does not read are checked but not built (ReadNrbf with T's shape); stats, when
    // given, tells what was built.
    template <class T>
    Base::Result<std::optional<T>> DeserializeBytes(std::span<const std::uint8_t> data,
                                                    JsonReadStats* stats = nullptr) const {
        const Base::Result<NrbfNode> root = ReadNrbf(data, JsonShapeOf<T>(), stats);
        if (!root) return Base::Fail("The binary object stream cannot be read: " + root.Error());
        const JsonNode node = NrbfToJsonNode(*root);
        if (node.Type == JsonNode::Kind::Null) return JsonSerializer::EmptyValue<T>();
        const std::string& expected = JsonTypeNameOf<T>();
        if (node.Type == JsonNode::Kind::Object) {
            const JsonNode* type = node.Find("$type");
            if (type != nullptr && type->Text != expected)
                return Base::Fail("Invalid cast: the binary object stream holds '" + type->Text + "', not '" +
                                  expected + "'.");
        }
        Base::Result<std::optional<T>> result = JsonSerializer::Instance().DeserializeNode<T>(node);
        if (result && !*result)
            return Base::Fail("Invalid cast: the binary object stream's object cannot be read as '" +
                              expected + "'.");
        return result;
    }
};

}  // namespace Denovra::Utility
