/*
 * Reads a binary object stream into a tree of NrbfNode in two passes. The first walks the records
 * front to back and files libraries, class layouts and objects by id, keeping values as raw bits
 * or text positions. The second starts at the root id and follows references to build nodes,
 * keeping what the given JsonShape reads and merely walking the rest. Building waits for the end
 * of the stream because a reference may name an object that comes later. Limits on depth, stored
 * values and visited nodes apply along the way, and the first failure ends the read with its
 * message.
 */
#include "framework/utility/nrbf_reader.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "framework/utility/json_type_registry.h"
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

namespace {

using Primitive = NrbfNode::Primitive;

// Bounds two recursions: records nested inside one another while reading, and references followed
// while building. Both start at 0 and fail above 64.
constexpr int MaxDepth = 64;
// Far above any message of this system (a leaderboard slice is under a thousand values), and low
// enough that a hostile stream cannot make the reader hold more than a few megabytes.
constexpr std::size_t MaxArrayLength = 1u << 16;
// A total over the whole stream, so many small arrays are held to the same limit as one large one.
constexpr std::size_t MaxSlots = 1u << 16;
// Counts nodes as the tree is walked, where an object referred to from two places is visited
// twice. It can therefore be reached by a stream that holds few values.
constexpr std::size_t MaxTreeNodes = 1u << 16;

// The values are the type bytes of the stream. A byte is cast to this without a check, and one
// that Record has no case for ends in its default branch.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Stream bytes are cast to this only after a check that they are at most 7, so a new enumerator
// needs those checks changed too.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Which fields are filled depends on Type: PrimitiveType for Primitive and PrimitiveArray,
// ClassName for SystemClass and Class, LibraryId for Class alone. The others keep their defaults.
struct MemberType {
    BinaryType Type = BinaryType::Object;
    Primitive PrimitiveType = Primitive::None;
    std::string ClassName;
    std::int32_t LibraryId = 0;
};

// Filed under the id of the class record that spelled it out; later ClassWithId records name that
// id and bring just their values. Types is either empty or as long as Members, and both run in
// stream order.
struct Layout {
    std::string Name;
    std::string Library;
    std::vector<std::string> Members;
    std::vector<MemberType> Types;  // empty when the stream gives no member types
};

// A value in a member or an array element: inline, a reference, or null. An inline value keeps its
// raw bits and, for texts, where they stand in the stream: nothing is made of it until it is built.
struct Slot {
    enum class Kind : std::uint8_t { Null, Value, Reference } Type = Kind::Null;
    Primitive PrimitiveType = Primitive::None;
    std::uint64_t Bits = 0;  // the value's bits (integers sign-extended)
    std::uint32_t TextAt = 0, TextLength = 0;
    // The object a Reference points to. It is not looked up while reading, as that object may
    // still be ahead in the stream; Build reports one that is missing.
    std::int32_t Id = 0;
};

// One object of the stream as read. Slots holds a class's members in the order of its layout, or
// an array's elements; a string leaves it empty and keeps its position in the stream.
struct Stored {
    NrbfNode::Kind Type = NrbfNode::Kind::Null;
    std::int32_t LayoutId = 0;                 // classes
    std::uint32_t TextAt = 0, TextLength = 0;  // strings, where they stand in the stream
    std::string ElementName;                   // arrays
    std::string ElementLibrary;
    std::vector<Slot> Slots;
};

// Keeps the part before the first comma: "Maivor, Culture=neutral" gives "Maivor". With no comma,
// find returns npos and substr keeps the whole name.
std::string SimpleLibraryName(std::string_view library) {
    return std::string(library.substr(0, library.find(',')));
}

// A class that merely wraps one value: an enumeration keeps it in "value__", a boxed primitive in
// "m_value". A second member of whatever name makes it an ordinary class.
bool IsBoxed(const Layout& layout) {
    return layout.Members.size() == 1 && (layout.Members[0] == "value__" || layout.Members[0] == "m_value");
}

// The 17 is the length of "<" and ">k__BackingField" together, so "<Score>k__BackingField", 22
// characters, gives the 5 characters from index 1, "Score". The size test refuses an empty name
// between the brackets.
std::string JsonMemberName(const std::string& name) {
    // An auto-property's field "<Name>k__BackingField" stands for the property Name.
    if (name.size() > 17 && name[0] == '<' && name.ends_with(">k__BackingField"))
        return name.substr(1, name.size() - 17);
    return name;
}

// Also takes codes that came straight from the stream and were not checked, which the default
// branch names "System.Object".
std::string_view PrimitiveName(Primitive p) {
    switch (p) {
        case Primitive::Boolean:
            return "System.Boolean";
        case Primitive::Byte:
            return "System.Byte";
        case Primitive::Char:
            return "System.Char";
        case Primitive::Decimal:
            return "System.Decimal";
        case Primitive::Double:
            return "System.Double";
        case Primitive::Int16:
            return "System.Int16";
        case Primitive::Int32:
            return "System.Int32";
        case Primitive::Int64:
            return "System.Int64";
        case Primitive::SByte:
            return "System.SByte";
        case Primitive::Single:
            return "System.Single";
        case Primitive::TimeSpan:
            return "System.TimeSpan";
        case Primitive::DateTime:
            return "System.DateTime";
        case Primitive::UInt16:
            return "System.UInt16";
        case Primitive::UInt32:
            return "System.UInt32";
        case Primitive::UInt64:
            return "System.UInt64";
        case Primitive::String:
            return "System.String";
        default:
            return "System.Object";
    }
}

// Serves one Run: positions, tables and counters are not reset afterwards. It holds a view of the
// bytes and bare pointers to the shape and the stats, so all three must outlive it.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> data, const JsonShape* shape, JsonReadStats* stats)
        : _data(data), _shape(shape), _stats(stats) {}

    // The error text is set only on failure and only when the caller gave a place for it.
    std::optional<NrbfNode> Run(std::string* error) {
        std::optional<NrbfNode> root = ReadAll();
        if (!root && error) *error = _error.empty() ? "unreadable stream" : _error;
        return root;
    }

  private:
    // Returns false so that a caller can fail and return in one statement. Only the first message
    // is kept, since it is closest to the cause. During building the position is that of the end
    // of the stream, as reading is over by then.
    bool Fail(const std::string& what) {
        if (_error.empty()) _error = what + " (at byte " + std::to_string(_at) + ")";
        return false;
    }

    // Comparing with what is left, instead of adding count to _at, cannot overflow. It relies on
    // _at never passing the size, which holds because _at moves only after this check.
    bool Need(std::size_t count) {
        if (_data.size() - _at < count) return Fail("unexpected end of the stream");
        return true;
    }
    bool Byte(std::uint8_t* value) {
        if (!Need(1)) return false;
        *value = _data[_at++];
        return true;
    }
    template <class T>
    bool Raw(T* value) {
        if (!Need(sizeof(T))) return false;
        // Put together byte by byte, lowest first, so the result does not depend on the machine's
        // own byte order: 2C 01 00 00 gives 0x12C, which is 300.
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(_data[_at + i]) << (8 * i);
        _at += sizeof(T);
        if constexpr (std::is_floating_point_v<T>) {
            if constexpr (sizeof(T) == 4) {
                const auto bits = static_cast<std::uint32_t>(v);
                std::memcpy(value, &bits, 4);
            } else {
                std::memcpy(value, &v, 8);
            }
        } else {
            *value = static_cast<T>(v);
        }
        return true;
    }
    // A length-prefixed text: where it stands, checked to be within the stream.
    bool TextSpan(std::uint32_t* at, std::uint32_t* length) {
        *length = 0;
        // Seven bits a byte, lowest first, with the top bit saying that another byte follows: AC
        // 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(&b)) return false;
            // The fifth byte may add just three bits, which keeps the length within 31 bits. The
            // mask also covers the continuation bit, so the loop ends here at the latest.
            if (shift == 28 && (b & 0xF8) != 0) return Fail("bad string length");
            *length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (!Need(*length)) return false;
        *at = static_cast<std::uint32_t>(_at);
        _at += *length;
        return true;
    }
    // Makes the text from its place in the stream. Names go through here while reading, values
    // only when their node is built, so a text that is left out is never copied.
    std::string TextAt(std::uint32_t at, std::uint32_t length) const {
        return ValidUtf8(std::string(reinterpret_cast<const char*>(_data.data() + at), length));
    }
    bool Text(std::string* out) {
        std::uint32_t at = 0, length = 0;
        if (!TextSpan(&at, &length)) return false;
        *out = TextAt(at, length);
        return true;
    }
    // Reads a count and refuses a negative one or one above the limit; the limit itself is
    // allowed. Callers size vectors with the result, so this has to come first.
    bool Count(std::int32_t* value, std::size_t limit, const char* what) {
        if (!Raw(value)) return false;
        if (*value < 0 || static_cast<std::size_t>(*value) > limit) return Fail(std::string("bad ") + what);
        return true;
    }
    // Called before the slots are allocated. Two arrays of 40,000 elements each pass the length
    // limit, yet the second brings the total to 80,000 and fails here.
    bool Budget(std::size_t slots) {
        _slots += slots;
        if (_slots > MaxSlots) return Fail("too many values in the stream");
        return true;
    }

    // Reads one value whose type is already known, without a type byte of its own. An unknown type
    // has to fail: its length is unknown as well, so nothing after it could be found.
    bool PrimitiveValue(Primitive type, Slot* slot) {
        slot->Type = Slot::Kind::Value;
        slot->PrimitiveType = type;
        switch (type) {
            case Primitive::Boolean:
            case Primitive::Byte:
                return Bits<std::uint8_t>(slot);
            case Primitive::SByte:
                return Bits<std::int8_t>(slot);
            case Primitive::Int16:
                return Bits<std::int16_t>(slot);
            case Primitive::UInt16:
                return Bits<std::uint16_t>(slot);
            case Primitive::Int32:
                return Bits<std::int32_t>(slot);
            case Primitive::UInt32:
            // Single, Double and DateTime are taken as raw bits and turned into their own types in
            // Materialise.
            case Primitive::Single:
                return Bits<std::uint32_t>(slot);
            case Primitive::Int64:
            case Primitive::TimeSpan:
                return Bits<std::int64_t>(slot);
            case Primitive::UInt64:
            case Primitive::Double:
            case Primitive::DateTime:
                return Bits<std::uint64_t>(slot);
            case Primitive::Char: {
                if (!Need(1)) return false;
                const std::uint8_t lead = _data[_at];
                // A character has no length in front of it; its first UTF-8 byte tells how many
                // bytes it takes. 0x41 stands alone, 0xC3 starts two, 0xE2 three and 0xF0 four.
                const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                if (!Need(length)) return false;
                slot->TextAt = static_cast<std::uint32_t>(_at);
                slot->TextLength = static_cast<std::uint32_t>(length);
                _at += length;
                return true;
            }
            case Primitive::Decimal:
            case Primitive::String:
                return TextSpan(&slot->TextAt, &slot->TextLength);
            case Primitive::Null:
                // Overrides the Value kind set above. Nothing is read, as a null has no bytes
                // after its type.
                slot->Type = Slot::Kind::Null;
                return true;
            default:
                return Fail("unknown primitive type " + std::to_string(static_cast<int>(type)));
        }
    }
    template <class T>
    bool Bits(Slot* slot) {
        T v{};
        if (!Raw(&v)) return false;
        // Widening through int64 keeps the sign. An Int16 stored as FE FF is -2, becomes
        // 0xFFFFFFFFFFFFFFFE in Bits and is -2 again when Materialise casts it back.
        if constexpr (std::is_signed_v<T>)
            slot->Bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        else
            slot->Bits = static_cast<std::uint64_t>(v);
        return true;
    }

    // The node of an inline value.
    NrbfNode Materialise(const Slot& slot) const {
        NrbfNode node;
        node.Type = NrbfNode::Kind::Primitive;
        node.PrimitiveType = slot.PrimitiveType;
        switch (slot.PrimitiveType) {
            case Primitive::Boolean:
                node.Boolean = slot.Bits != 0;
                break;
            // Has a field of its own because values above 9223372036854775807 do not fit in
            // Integer.
            case Primitive::UInt64:
                node.Unsigned = slot.Bits;
                break;
            case Primitive::Single: {
                const auto bits = static_cast<std::uint32_t>(slot.Bits);
                float f = 0;
                std::memcpy(&f, &bits, 4);
                node.Number = f;
                break;
            }
            case Primitive::Double:
                std::memcpy(&node.Number, &slot.Bits, 8);
                break;
            case Primitive::TimeSpan:
                node.Span = TimeSpan(static_cast<std::int64_t>(slot.Bits));
                break;
            case Primitive::DateTime:
                node.Date = NrbfDateTime(slot.Bits);
                break;
            case Primitive::Char:
            case Primitive::Decimal:
            case Primitive::String:
                node.Text = TextAt(slot.TextAt, slot.TextLength);
                break;
            // Takes the integers other than UInt64. The smaller unsigned ones were widened with
            // zeros, so they come out positive.
            default:
                node.Integer = static_cast<std::int64_t>(slot.Bits);
                break;
        }
        return node;
    }

    // Reads the id, the class name and the member names. A name takes at least one byte for its
    // length, so a member count above the bytes left cannot be true and is refused before the
    // vector grows to it.
    bool ClassInfo(std::int32_t* id, Layout* layout) {
        std::int32_t count = 0;
        if (!Raw(id) || !Text(&layout->Name) || !Count(&count, _data.size() - _at, "member count"))
            return false;
        layout->Members.resize(count);
        for (std::string& name : layout->Members)
            if (!Text(&name)) return false;
        return true;
    }

    // Two passes, because the stream gives the type bytes of all members first and the details
    // after them. For an Int32 member followed by a class member that is two type bytes, then the
    // primitive code, then the class name and library id. One mixed pass would take details for
    // types.
    bool MemberTypes(Layout* layout) {
        layout->Types.resize(layout->Members.size());
        for (MemberType& t : layout->Types) {
            std::uint8_t b = 0;
            if (!Byte(&b)) return false;
            if (b > 7) return Fail("unknown member type " + std::to_string(b));
            t.Type = static_cast<BinaryType>(b);
        }
        for (MemberType& t : layout->Types) {
            std::uint8_t b = 0;
            switch (t.Type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    if (!Byte(&b)) return false;
                    t.PrimitiveType = static_cast<Primitive>(b);
                    break;
                case BinaryType::SystemClass:
                    if (!Text(&t.ClassName)) return false;
                    break;
                case BinaryType::Class:
                    if (!Text(&t.ClassName) || !Raw(&t.LibraryId)) return false;
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // A library must have been announced by a BinaryLibrary record before a class record names it.
    bool Library(std::int32_t id, std::string* name) {
        const auto found = _libraries.find(id);
        if (found == _libraries.end()) return Fail("unknown library " + std::to_string(id));
        *name = found->second;
        return true;
    }

    // An id may be stored once. Without the check emplace would silently keep the first object and
    // drop the second.
    bool Store(std::int32_t id, Stored stored) {
        if (!_objects.emplace(id, std::move(stored)).second)
            return Fail("object " + std::to_string(id) + " defined twice");
        return true;
    }

    // Values of a class's members, right after its record.
    bool MemberValues(const Layout& layout, std::vector<Slot>* slots, int depth) {
        if (!Budget(layout.Members.size())) return false;
        slots->resize(layout.Members.size());
        std::size_t pendingNulls = 0;
        for (std::size_t i = 0; i < slots->size(); ++i) {
            Slot& slot = (*slots)[i];
            // A null run covers this member too. With a run of 3 read at member 1, pendingNulls
            // becomes 2 and members 2 and 3 are passed over, keeping the Null they were created
            // with.
            if (pendingNulls > 0) {
                --pendingNulls;
                continue;
            }
            // Values of a known primitive type stand in the stream without a record byte. Other
            // types, and layouts that give no types at all, need a full record for each member.
            if (!layout.Types.empty() && layout.Types[i].Type == BinaryType::Primitive) {
                if (!PrimitiveValue(layout.Types[i].PrimitiveType, &slot)) return false;
                continue;
            }
            std::size_t nulls = 0;
            if (!Record(&slot, &nulls, depth + 1)) return false;
            if (nulls > 0) pendingNulls = nulls - 1;
        }
        return true;
    }

    // Array elements that are records (objects, strings, classes), with runs of nulls.
    bool ElementRecords(std::size_t length, std::vector<Slot>* slots, int depth) {
        slots->resize(length);
        for (std::size_t i = 0; i < length;) {
            std::size_t nulls = 0;
            if (!Record(&(*slots)[i], &nulls, depth + 1)) return false;
            // With 5 elements and 3 filled, a run of 3 is more than the 2 left and fails. The
            // check also keeps i from passing length.
            if (nulls > length - i) return Fail("null run past the end of an array");
            // Record leaves nulls at 0 for anything that is not null, which counts as one element.
            // Slots skipped by a run are already Null.
            i += nulls > 0 ? nulls : 1;
        }
        return true;
    }

    // The budget is charged here once for both kinds of array, before either of them allocates.
    bool Elements(std::size_t length, const MemberType& type, std::vector<Slot>* slots, int depth) {
        if (!Budget(length)) return false;
        if (type.Type != BinaryType::Primitive) return ElementRecords(length, slots, depth);
        slots->resize(length);
        for (Slot& slot : *slots)
            if (!PrimitiveValue(type.PrimitiveType, &slot)) return false;
        return true;
    }

    // Works out the element type's name and library, which become the array node's ClassName and
    // Library. Must run after the type's details are read.
    void ElementName(const MemberType& type, Stored* array) {
        array->ElementLibrary = "mscorlib";
        switch (type.Type) {
            case BinaryType::Primitive:
                array->ElementName = PrimitiveName(type.PrimitiveType);
                break;
            case BinaryType::String:
                array->ElementName = "System.String";
                break;
            case BinaryType::SystemClass:
                array->ElementName = type.ClassName;
                break;
            case BinaryType::Class: {
                array->ElementName = type.ClassName;
                const auto found = _libraries.find(type.LibraryId);
                // An id not found keeps "mscorlib" and is no failure, unlike in a class record,
                // where Library refuses it.
                if (found != _libraries.end()) array->ElementLibrary = found->second;
                break;
            }
            case BinaryType::ObjectArray:
                array->ElementName = "System.Object[]";
                break;
            case BinaryType::StringArray:
                array->ElementName = "System.String[]";
                break;
            case BinaryType::PrimitiveArray:
                array->ElementName = std::string(PrimitiveName(type.PrimitiveType)) + "[]";
                break;
            default:
                array->ElementName = "System.Object";
                break;
        }
    }

    // Reads a class in one of two forms: ClassWithId brings an id and the id of a layout read
    // before, the others spell the layout out. Either way the values follow at once, the object is
    // stored, and the slot becomes a reference to it, just as if the stream had held a reference.
    bool ClassRecord(RecordType type, Slot* slot, int depth) {
        std::int32_t id = 0;
        Layout layout;
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!Raw(&id) || !Raw(&metadataId)) return false;
            const auto found = _layouts.find(metadataId);
            if (found == _layouts.end()) return Fail("unknown class layout " + std::to_string(metadataId));
            Stored stored;
            stored.Type = NrbfNode::Kind::Class;
            stored.LayoutId = metadataId;
            // Nested records may add layouts during this call. The reference stays good, as
            // unordered_map does not move its elements when it grows.
            if (!MemberValues(found->second, &stored.Slots, depth)) return false;
            slot->Type = Slot::Kind::Reference;
            slot->Id = id;
            return Store(id, std::move(stored));
        }
        if (!ClassInfo(&id, &layout)) return false;
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        if (typed && !MemberTypes(&layout)) return false;
        // The library id stands after the member types, so it can be read only now. The system
        // forms carry none.
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            std::int32_t libraryId = 0;
            if (!Raw(&libraryId) || !Library(libraryId, &layout.Library)) return false;
        } else {
            layout.Library = "mscorlib";
        }
        if (_layouts.count(id) != 0) return Fail("object " + std::to_string(id) + " defined twice");
        // Filed before the values are read, since a member may hold another object of the same
        // class that refers to this layout by id.
        const Layout& kept = _layouts.emplace(id, std::move(layout)).first->second;
        Stored stored;
        stored.Type = NrbfNode::Kind::Class;
        stored.LayoutId = id;
        if (!MemberValues(kept, &stored.Slots, depth)) return false;
        slot->Type = Slot::Kind::Reference;
        slot->Id = id;
        // Stored after its values, so objects nested inside come first in the table. References
        // are resolved later, so the order does not matter to them.
        return Store(id, std::move(stored));
    }

    // Reads both the general array record and the three short forms into one element type, then
    // shares the naming and the reading of elements. The result goes into the slot as a reference,
    // as with classes.
    bool ArrayRecord(RecordType type, Slot* slot, int depth) {
        std::int32_t id = 0, length = 0;
        Stored stored;
        stored.Type = NrbfNode::Kind::Array;
        MemberType element;
        if (type == RecordType::BinaryArray) {
            std::uint8_t shape = 0, elementType = 0;
            std::int32_t rank = 0;
            if (!Raw(&id) || !Byte(&shape) || !Raw(&rank)) return false;
            // With the rank fixed at 1, one length follows, and at most one lower bound; more
            // dimensions would put more numbers here and shift all that comes after.
            if (rank != 1 || (shape != 0 && shape != 1 && shape != 3 && shape != 4))
                return Fail("only single-dimension arrays are supported");
            if (!Count(&length, MaxArrayLength, "array length")) return false;
            if (shape >= 3) {
                // Read to get past it and then dropped: elements count from 0 here whatever the
                // stream says.
                std::int32_t lowerBound = 0;
                if (!Raw(&lowerBound)) return false;
            }
            if (!Byte(&elementType) || elementType > 7) return Fail("bad array element type");
            element.Type = static_cast<BinaryType>(elementType);
            std::uint8_t b = 0;
            switch (element.Type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    if (!Byte(&b)) return false;
                    element.PrimitiveType = static_cast<Primitive>(b);
                    break;
                case BinaryType::SystemClass:
                    if (!Text(&element.ClassName)) return false;
                    break;
                case BinaryType::Class:
                    if (!Text(&element.ClassName) || !Raw(&element.LibraryId)) return false;
                    break;
                default:
                    break;
            }
        } else {
            if (!Raw(&id) || !Count(&length, MaxArrayLength, "array length")) return false;
            if (type == RecordType::ArraySinglePrimitive) {
                std::uint8_t b = 0;
                if (!Byte(&b)) return false;
                element.Type = BinaryType::Primitive;
                element.PrimitiveType = static_cast<Primitive>(b);
            } else {
                // The elements of both kinds come as records of their own; the difference matters
                // only for the element name.
                element.Type =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        ElementName(element, &stored);
        if (!Elements(static_cast<std::size_t>(length), element, &stored.Slots, depth)) return false;
        slot->Type = Slot::Kind::Reference;
        slot->Id = id;
        return Store(id, std::move(stored));
    }

    // One record at a value position; `nulls` tells how many values a null run covers.
    bool Record(Slot* slot, std::size_t* nulls, int depth) {
        if (depth > MaxDepth) return Fail("the stream nests too deeply");
        *nulls = 0;
        // Loops because a library record may stand in front of the value it belongs to. It is
        // filed and the next record is read for the same slot; the other cases return.
        for (;;) {
            std::uint8_t b = 0;
            if (!Byte(&b)) return false;
            const auto type = static_cast<RecordType>(b);
            switch (type) {
                case RecordType::BinaryLibrary: {
                    std::int32_t id = 0;
                    std::string name;
                    if (!Raw(&id) || !Text(&name)) return false;
                    _libraries[id] = name;
                    continue;
                }
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    return ClassRecord(type, slot, depth);
                case RecordType::BinaryObjectString: {
                    std::int32_t id = 0;
                    Stored stored;
                    stored.Type = NrbfNode::Kind::String;
                    if (!Raw(&id) || !TextSpan(&stored.TextAt, &stored.TextLength)) return false;
                    slot->Type = Slot::Kind::Reference;
                    slot->Id = id;
                    return Store(id, std::move(stored));
                }
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    return ArrayRecord(type, slot, depth);
                case RecordType::MemberPrimitiveTyped: {
                    std::uint8_t p = 0;
                    if (!Byte(&p)) return false;
                    return PrimitiveValue(static_cast<Primitive>(p), slot);
                }
                case RecordType::MemberReference:
                    slot->Type = Slot::Kind::Reference;
                    // The id is taken as it is; Build finds out whether the object exists.
                    return Raw(&slot->Id);
                case RecordType::ObjectNull:
                    slot->Type = Slot::Kind::Null;
                    *nulls = 1;
                    return true;
                case RecordType::ObjectNullMultiple256: {
                    std::uint8_t count = 0;
                    if (!Byte(&count)) return false;
                    slot->Type = Slot::Kind::Null;
                    *nulls = count;
                    // A run of 0 would leave nulls at 0, which the callers take for a value that
                    // is not null, so it is refused.
                    return count > 0 || Fail("empty null run");
                }
                case RecordType::ObjectNullMultiple: {
                    std::int32_t count = 0;
                    if (!Count(&count, MaxArrayLength, "null run")) return false;
                    slot->Type = Slot::Kind::Null;
                    *nulls = static_cast<std::size_t>(count);
                    return count > 0 || Fail("empty null run");
                }
                default:
                    return Fail("unsupported record type " + std::to_string(b));
            }
        }
    }

    std::optional<NrbfNode> ReadAll() {
        std::uint8_t b = 0;
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        // The comma keeps Fail's message and gives the caller an empty optional in place of its
        // bool.
        if (!Byte(&b) || b != 0) return Fail("not a binary object stream"), std::nullopt;
        if (!Raw(&rootId) || !Raw(&headerId) || !Raw(&major) || !Raw(&minor)) return std::nullopt;
        if (major != 1 || minor != 0) return Fail("unsupported stream version"), std::nullopt;
        for (;;) {
            // Looks at the type byte without taking it, as Record reads it again. The end mark is
            // accepted only here, between records at the top; inside a class or an array it is an
            // unsupported record.
            if (!Need(1)) return std::nullopt;
            if (_data[_at] == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                ++_at;
                break;
            }
            // The slot is thrown away. What a record at the top leaves behind is its entry in the
            // tables.
            Slot slot;
            std::size_t nulls = 0;
            if (!Record(&slot, &nulls, 0)) return std::nullopt;
        }
        if (_objects.count(rootId) == 0) return NrbfNode();  // a null root
        std::unordered_set<std::int32_t> open;
        NrbfNode root;
        if (!Build(rootId, &root, _shape, open, 0)) return std::nullopt;
        return root;
    }

    // Builds the value of a slot into `node` as far as `shape` reads it (nullptr: all of it); with `node`
    // nullptr only walks it: every value is checked and counted the same whether it is built or not,
    // so what a stream is refused for does not depend on what is kept.
    bool BuildSlot(const Slot& slot, NrbfNode* node, const JsonShape* shape,
                   std::unordered_set<std::int32_t>& open, int depth) {
        switch (slot.Type) {
            case Slot::Kind::Null:
                if (node) *node = NrbfNode();
                return true;
            case Slot::Kind::Value:
                if (node) {
                    *node = Materialise(slot);
                    // Counts values and text bytes that are really made, so the stats show what
                    // the shape saved. The walk without a node skips it.
                    Built(node->Text.size());
                }
                return Counted();
            case Slot::Kind::Reference:
                // Only a reference adds depth, since it is what makes Build call itself.
                return Build(slot.Id, node, shape, open, depth + 1);
        }
        return false;
    }
    // Let arrays refer twice to the next one down: levels 0 to 15 make 65,535 visits, and level 16
    // passes the limit, although the stream holds just 17 arrays.
    bool Counted() {
        if (++_treeNodes > MaxTreeNodes) return Fail("the object graph is too large");
        return true;
    }
    void Built(std::size_t textBytes) {
        if (!_stats) return;
        ++_stats->ValuesBuilt;
        _stats->TextBytesBuilt += textBytes;
    }

    // The shape a member of a class takes, or none when the class's reading does not use it. Classes
    // that stand for a value (enumerations, boxed primitives, dates) are read whatever the shape.
    struct MemberRule {
        // Keep with a null Shape means the value is built whole, and so is all below it. Keep
        // false means it is only walked.
        bool Keep = true;
        const JsonShape* Shape = nullptr;
    };
    // Decides for member i whether a node is made for it and which shape goes down with it. Lists,
    // dictionaries and their pairs are told apart by the start of the class name, as their type
    // arguments follow in the brackets.
    static MemberRule ClassMember(const Layout& layout, std::size_t i, const JsonShape* shape) {
        // Any type with a Plain shape would do; text is simply one of them.
        static const JsonShape& plain = JsonShapeOf<std::string>();
        using Kind = JsonShape::Kind;
        if (shape == nullptr || shape->Type == Kind::Whole) return {};
        // The shape is passed on unchanged and has no effect on an inline value, which BuildSlot
        // makes in full.
        if (IsBoxed(layout)) return {true, shape};
        if (layout.Name == "System.DateTime") return {true, &plain};
        const std::string& name = layout.Members[i];
        const bool list = layout.Name.starts_with("System.Collections.Generic.List`1[[");
        const bool dictionary = layout.Name.starts_with("System.Collections.Generic.Dictionary`2[[");
        const bool pair = layout.Name.starts_with("System.Collections.Generic.KeyValuePair`2[[");
        switch (shape->Type) {
            case Kind::Record:
                // A collection where a record is expected leaves a node with its class name and no
                // members.
                if (list || dictionary) return {false, nullptr};
                if (const JsonShape* member = shape->Member(JsonMemberName(name))) return {true, member};
                return {false, nullptr};
            case Kind::Sequence:
                // The list's own shape goes to its array, where ArrayElements turns it into the
                // element shape. The array may be longer than the list, so "_size" is needed to
                // tell how many elements count.
                if (list && name == "_items") return {true, shape};
                if (list && name == "_size") return {true, &plain};
                return {false, nullptr};
            case Kind::Map:
                // The map shape travels down unchanged from the dictionary to its array of pairs
                // and on to each pair; the "value" member is where it gives way to Element.
                if (dictionary && name == "KeyValuePairs") return {true, shape};
                if (pair && name == "key") return {true, &plain};
                if (pair && name == "value") return {true, &shape->Element()};
                return {false, nullptr};
            // A Plain or Universal shape that meets an ordinary class keeps none of its members.
            default:
                return {false, nullptr};
        }
    }
    // The shape of an array's elements, or none when its reading does not use them.
    static MemberRule ArrayElements(const JsonShape* shape) {
        using Kind = JsonShape::Kind;
        // Whole, or no shape at all: the elements are built without a shape as well.
        if (shape == nullptr || shape->Type == Kind::Whole) return {};
        if (shape->Type == Kind::Sequence) return {true, &shape->Element()};
        if (shape->Type == Kind::Map) return {true, shape};  // a dictionary's pairs
        return {false, nullptr};
    }
    // A universal-object value reads as the type its name names; an unknown name reads nothing more.
    const JsonShape* Named(const Stored& stored, const JsonShape* shape) const {
        static const JsonShape typeOnly{JsonShape::Kind::Record, {}, nullptr};
        if (shape == nullptr || shape->Type != JsonShape::Kind::Universal) return shape;
        std::string name;
        if (stored.Type == NrbfNode::Kind::Class) {
            const Layout& layout = _layouts.at(stored.LayoutId);
            // These stand for a value, not a named object. ClassMember keeps their members under a
            // universal shape too, so no lookup is needed.
            if (IsBoxed(layout) || layout.Name == "System.DateTime") return shape;
            // Put together like JsonTypeNameOf: full name, comma, blank, module. The registry is
            // searched by that text, so a change to one form has to be made to the other.
            name = NrbfSimpleTypeName(layout.Name) + ", " + SimpleLibraryName(layout.Library);
        } else if (stored.Type == NrbfNode::Kind::Array) {
            name = NrbfSimpleTypeName(stored.ElementName) + "[], " + SimpleLibraryName(stored.ElementLibrary);
        } else {
            return shape;
        }
        const JsonShape* named = JsonTypeRegistry::FindShape(name);
        return named ? named : &typeOnly;
    }

    // Builds object `id` into `node`, or walks it when `node` is null. The visit is counted before
    // the lookup, and the checks up to the one for cycles run in both cases.
    bool Build(std::int32_t id, NrbfNode* node, const JsonShape* shape,
               std::unordered_set<std::int32_t>& open, int depth) {
        if (depth > MaxDepth) return Fail("the object graph nests too deeply");
        if (!Counted()) return false;
        const auto found = _objects.find(id);
        if (found == _objects.end()) return Fail("reference to missing object " + std::to_string(id));
        // `open` holds the objects on the path from the root to here. Meeting one again is a
        // cycle, which a tree cannot hold and which would otherwise recurse up to the depth limit.
        if (!open.insert(id).second) return Fail("object " + std::to_string(id) + " refers back to itself");
        const Stored& stored = found->second;
        if (node) {
            // Needed only for a node that is kept; a walk looks at no shape.
            shape = Named(stored, shape);
            node->Type = stored.Type;
        }
        bool ok = true;
        if (stored.Type == NrbfNode::Kind::String) {
            if (node) {
                node->Text = TextAt(stored.TextAt, stored.TextLength);
                Built(node->Text.size());
            }
        } else if (stored.Type == NrbfNode::Kind::Class) {
            const Layout& layout = _layouts.at(stored.LayoutId);
            if (node) {
                node->ClassName = layout.Name;
                node->Library = layout.Library;
                Built(0);
            }
            for (std::size_t i = 0; ok && i < stored.Slots.size(); ++i) {
                // Once an object is walked without a node, all below it is too, as the rule for
                // its members has Keep false.
                const MemberRule rule = node ? ClassMember(layout, i, shape) : MemberRule{false, nullptr};
                NrbfNode* member = nullptr;
                // The pointer is good until the next emplace_back. BuildSlot fills the member
                // before the loop adds another, so it is not used after that.
                if (rule.Keep) member = &node->Members.emplace_back(layout.Members[i], NrbfNode()).second;
                ok = BuildSlot(stored.Slots[i], member, rule.Shape, open, depth);
            }
        } else {
            const MemberRule rule = node ? ArrayElements(shape) : MemberRule{false, nullptr};
            if (node) {
                node->ClassName = stored.ElementName;
                node->Library = stored.ElementLibrary;
                Built(0);
                // Sized once before the loop, so the addresses of the items do not change while
                // they are filled. If the elements are not kept, Items stays empty and gives no
                // hint of the length.
                if (rule.Keep) node->Items.resize(stored.Slots.size());
            }
            for (std::size_t i = 0; ok && i < stored.Slots.size(); ++i)
                ok = BuildSlot(stored.Slots[i], rule.Keep ? &node->Items[i] : nullptr, rule.Shape, open,
                               depth);
        }
        // Off the path again, so a second reference from elsewhere builds the object anew instead
        // of failing as a cycle.
        open.erase(id);
        return ok;
    }

    std::span<const std::uint8_t> _data;
    const JsonShape* _shape;
    JsonReadStats* _stats;
    // Next byte to read, never above the size of _data.
    std::size_t _at = 0;
    std::string _error;
    std::unordered_map<std::int32_t, std::string> _libraries;
    // Shares its ids with _objects: a class that spells out its layout uses one id for both.
    std::unordered_map<std::int32_t, Layout> _layouts;
    std::unordered_map<std::int32_t, Stored> _objects;
    // Grows while records are read, and _treeNodes while the tree is walked; neither is ever
    // lowered.
    std::size_t _slots = 0;
    std::size_t _treeNodes = 0;
};

}  // namespace

// The low 62 bits are the ticks and the top two the kind. 0x4000000000000064 has 1 on top and 0x64
// below, which makes a UTC time of 100 ticks.
DateTime NrbfDateTime(std::uint64_t dateData) {
    const auto ticks = static_cast<std::int64_t>(dateData & 0x3FFF'FFFF'FFFF'FFFFull);
    switch (dateData >> 62) {
        case 1:
            return DateTime(ticks, DateTimeKind::Utc);
        case 2:
        // Both values mean local time, so whatever tells them apart is lost here.
        case 3:
            return DateTime(ticks, DateTimeKind::Local);
        default:
            return DateTime(ticks, DateTimeKind::Unspecified);
    }
}

// Looks at the header alone, so a true result does not promise that the rest can be read. The
// offset 9 is one type byte and two ids of four bytes; with eight bytes of version that makes 17.
// ReadAll tests type and version itself, so a caller may skip this.
bool LooksLikeNrbf(std::span<const std::uint8_t> data) {
    // Header record: type 0, root id, header id, then major version 1 and minor version 0.
    static constexpr std::uint8_t Version[] = {1, 0, 0, 0, 0, 0, 0, 0};
    return data.size() >= 17 && data[0] == 0 && std::memcmp(data.data() + 9, Version, sizeof Version) == 0;
}

// Without a shape the whole tree is built and nothing is counted for stats.
Base::Result<NrbfNode> ReadNrbf(std::span<const std::uint8_t> data) {
    std::string error;
    std::optional<NrbfNode> root = Reader(data, nullptr, nullptr).Run(&error);
    if (!root) return Base::Fail(std::move(error));
    return std::move(*root);
}

// Builds what the shape reads. Reading the records does not look at the shape, so a damaged value
// in a left-out member still fails. `stats` may be null; after a failure it keeps what was counted
// up to then.
Base::Result<NrbfNode> ReadNrbf(std::span<const std::uint8_t> data, const JsonShape& shape,
                                JsonReadStats* stats) {
    std::string error;
    std::optional<NrbfNode> root = Reader(data, &shape, stats).Run(&error);
    if (!root) return Base::Fail(std::move(error));
    return std::move(*root);
}

}  // namespace Denovra::Utility
