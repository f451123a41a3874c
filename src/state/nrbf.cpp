/*
 * Reads and writes save files as NRBF streams built around one flat record whose members are
 * primitives, strings or arrays of primitives. The reader makes a single pass, keeping strings and
 * arrays by object id and leaving member references open, because their target may come later in
 * the stream. At the end record it fills in the references and checks the root's members against
 * their declared types. Malformed input ends in a SaveFileError that gives a byte offset. The
 * writer puts out one fixed layout, with the arrays after the record that refers to them.
 */
#include "state/nrbf.hpp"

#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace crease {

// The message joins the three parts, as in 'f', byte 9: reason, and the parts are also kept
// separately.
SaveFileError::SaveFileError(std::string_view file, std::size_t offset, std::string_view reason)
    : std::runtime_error("'" + std::string(file) + "', byte " + std::to_string(offset) + ": " +
                         std::string(reason)),
      file_(file),
      offset_(offset),
      reason_(reason) {}

const char* primitiveTypeName(PrimitiveType type) {
    // Indexed by the type code. Codes 0 and 4 name no type and hold "?", which keeps the later
    // names at their own index.
    static constexpr const char* kNames[] = {"?",        "Boolean",  "Byte",   "Char",   "?",     "Decimal",
                                             "Double",   "Int16",    "Int32",  "Int64",  "SByte", "Single",
                                             "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64"};
    const auto code = static_cast<std::size_t>(type);
    return code < std::size(kNames) ? kNames[code] : "?";
}

// Zero means that values of the type vary in length: a Char takes one to four UTF-8 bytes and a
// Decimal is written as text. Array code relies on this zero to refuse both.
std::size_t primitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
    }
    // A value outside the enumerators ends here and counts as having no fixed size.
    return 0;
}

NrbfValue NrbfValue::boolean(bool v) {
    NrbfValue r;
    r.kind = Kind::Primitive;
    r.type = PrimitiveType::Boolean;
    r.bits = v ? 1 : 0;
    return r;
}

NrbfValue NrbfValue::int32(std::int32_t v) {
    NrbfValue r;
    r.kind = Kind::Primitive;
    r.type = PrimitiveType::Int32;
    // Going through the unsigned type keeps the upper half zero: -1 is stored as 0xFFFFFFFF, the
    // same bits the reader gets from four bytes.
    r.bits = static_cast<std::uint32_t>(v);
    return r;
}

NrbfValue NrbfValue::string(std::string v) {
    NrbfValue r;
    r.kind = Kind::String;
    r.text = std::move(v);
    return r;
}

// Takes the elements as bytes, already in the file's order, lowest byte first. Whether they make
// up whole elements is checked by writeNrbf, not here.
NrbfValue NrbfValue::array(PrimitiveType elementType, std::vector<std::uint8_t> rawElements) {
    NrbfValue r;
    r.kind = Kind::Array;
    r.type = elementType;
    r.elements = std::move(rawElements);
    return r;
}

// Worded to complete an error message, such as "but holds an array of Byte".
std::string NrbfValue::describe() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Primitive:
            return primitiveTypeName(type);
        case Kind::String:
            return "a string";
        case Kind::Array:
            return std::string("an array of ") + primitiveTypeName(type);
    }
    return "?";
}

// Returns null when no member has the name. The pointer leads into `members`, so changing that
// vector can invalidate it.
const NrbfMember* NrbfObject::member(std::string_view name) const {
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

namespace {

// The byte that opens a record. Codes 18 to 20 are unused here, which is why recordName has three
// null entries in that place.
enum RecordType : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// Code 9 gives "MemberReference (9)"; a code without a name, such as 18 or 200, gives just the
// number.
std::string recordName(std::uint8_t type) {
    static constexpr const char* kNames[] = {"SerializationHeaderRecord",
                                             "ClassWithId",
                                             "SystemClassWithMembers",
                                             "ClassWithMembers",
                                             "SystemClassWithMembersAndTypes",
                                             "ClassWithMembersAndTypes",
                                             "BinaryObjectString",
                                             "BinaryArray",
                                             "MemberPrimitiveTyped",
                                             "MemberReference",
                                             "ObjectNull",
                                             "MessageEnd",
                                             "BinaryLibrary",
                                             "ObjectNullMultiple256",
                                             "ObjectNullMultiple",
                                             "ArraySinglePrimitive",
                                             "ArraySingleObject",
                                             "ArraySingleString",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "MethodCall",
                                             "MethodReturn"};
    const std::string code = std::to_string(type);
    if (type >= std::size(kNames) || kNames[type] == nullptr) return code;
    return std::string(kNames[type]) + " (" + code + ")";
}

// The declared type of a class member. The codes run from 0 to 7 without a gap, so readClassMeta
// can check a byte with one comparison before the cast.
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

const char* binaryTypeName(BinaryType t) {
    static constexpr const char* kNames[] = {"Primitive", "String",      "Object",      "SystemClass",
                                             "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};
    const auto code = static_cast<std::size_t>(t);
    return code < std::size(kNames) ? kNames[code] : "?";
}

// Guards the cast from a file byte to PrimitiveType; 4 is the gap in the codes.
bool knownPrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// A strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8SequenceLength(const std::uint8_t* p, std::size_t left) {
    // Gives the length of the sequence, 1 to 4, or 0 if it is malformed or cut off. `left` must be
    // at least 1, since the first byte is read without a check.
    const std::uint8_t c = p[0];
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms, so two-byte sequences
    // need no range check further down.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the n - 1 bytes that follow.
    if (left < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    // E0 80 80 yields 0, below 0x800, and is overlong; ED A0 80 yields 0xD800, a surrogate; F4 90
    // 80 80 yields 0x110000, above the last code point.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// `primitive` has a meaning only when `binary` is Primitive or PrimitiveArray; otherwise it keeps
// its default.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Boolean;
};

// `memberNames` and `types` run in parallel, one entry per member in file order. `library` stays
// empty for a system class.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> types;
};

// A member as read from the stream: either its value or, if `reference` is set, the id of an
// object that resolve() looks up later. `referenceOffset` lets an error found then still point at
// the reference.
struct PendingValue {
    NrbfValue value;
    std::optional<std::int32_t> reference;
    std::size_t referenceOffset = 0;
};

// `meta` is null until the root's class record has been met, which is how resolve() notices a
// missing root. It points into `metas_`.
struct RootObject {
    const ClassMeta* meta = nullptr;
    std::vector<PendingValue> values;
    std::size_t offset = 0;
};

// Reads one stream, once: `data_` and `file_` are views that must outlive the reader, and
// resolve() moves the root's values out.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> data, std::string_view file) : data_(data), file_(file) {}

    NrbfObject read() {
        readHeader();
        // The loop needs no end test of its own: if the data runs out before a MessageEnd record,
        // u8() throws.
        while (true) {
            // Offset of the record's type byte, taken before it is consumed so that errors can
            // point at the start of the record.
            const std::size_t at = pos_;
            const std::uint8_t type = u8();
            switch (type) {
                case kMessageEnd:
                    return resolve();
                case kBinaryLibrary:
                    readLibrary();
                    break;
                case kClassWithId:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    readClass(type, at);
                    break;
                case kBinaryObjectString:
                case kBinaryArray:
                case kArraySinglePrimitive:
                    readValueObject(type, at);
                    break;
                default:
                    rejectRecord(type, at, "at the top level of a stream");
            }
        }
    }

private:
    [[noreturn]] void fail(std::size_t at, const std::string& reason) const {
        throw SaveFileError(file_, at, reason);
    }
    // Tells three cases apart: a record the reader knows but not in this place, one the format has
    // but save files do not use, and an unknown code. `where` finishes the sentence of the first
    // case.
    [[noreturn]] void rejectRecord(std::uint8_t type, std::size_t at, const char* where) const {
        switch (type) {
            case kHeader:
            case kMemberPrimitiveTyped:
            case kMemberReference:
            case kObjectNull:
            case kMessageEnd:
            case kBinaryLibrary:
            case kObjectNullMultiple256:
            case kObjectNullMultiple:
            case kClassWithId:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
            case kBinaryObjectString:
            case kBinaryArray:
            case kArraySinglePrimitive:
                fail(at, "record type " + recordName(type) + " is not allowed " + where);
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kArraySingleObject:
            case kArraySingleString:
            case kMethodCall:
            case kMethodReturn:
                fail(at, "record type " + recordName(type) + " is not used by save files");
            default:
                fail(at, "unknown record type " + std::to_string(type));
        }
    }

    // Cannot wrap, because `pos_` advances only after a check that the bytes are there.
    std::size_t left() const { return data_.size() - pos_; }
    void need(std::size_t n) const {
        // The error points at the end of the data, where bytes are missing, rather than at the
        // value being read.
        if (left() < n) fail(data_.size(), "the file ends too early");
    }
    std::uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    // Reads n bytes, at most 8, lowest first: 01 02 becomes 0x0201. Signed and floating-point
    // values come back as raw bits.
    std::uint64_t fixed(std::size_t n) {
        need(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += n;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed(4))); }

    // Checks the whole text before copying it, and an error points at the first byte of the bad
    // sequence.
    std::string utf8(std::size_t n) {
        need(n);
        const std::uint8_t* p = data_.data() + pos_;
        for (std::size_t i = 0; i < n;) {
            const std::size_t len = utf8SequenceLength(p + i, n - i);
            if (len == 0) fail(pos_ + i, "text is not valid UTF-8");
            i += len;
        }
        pos_ += n;
        return std::string(reinterpret_cast<const char*>(p), n);
    }

    // LengthPrefixedString: the byte length in 7-bit groups, low group first, then UTF-8.
    std::string lps() {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // Each byte gives seven bits and its top bit says that another follows: AC 02 is 0x2C + 2
        // * 128 = 300.
        for (int i = 0;; ++i) {
            const std::uint8_t b = u8();
            // The fifth byte may supply only bits 28 to 30. The mask also catches its continuation
            // bit, so the loop ends here at the latest and the shift never exceeds 28.
            if (i == 4 && (b & 0xF8u) != 0) fail(at, "string length does not fit 31 bits");
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80u) == 0) break;
        }
        // utf8() would refuse this too, but only with the general message about the end of the
        // file.
        if (length > left())
            fail(at, "string of " + std::to_string(length) + " bytes is longer than the " +
                         std::to_string(left()) + " bytes left");
        return utf8(length);
    }

    // `at` serves the error messages only; the code is read from the current position. With
    // `fixedSizeOnly`, Char and Decimal are refused, since array lengths are later divided by the
    // element size.
    PrimitiveType primitiveCode(std::size_t at, bool fixedSizeOnly) {
        const std::uint8_t code = u8();
        if (!knownPrimitive(code)) fail(at, "unknown primitive type " + std::to_string(code));
        const auto type = static_cast<PrimitiveType>(code);
        if (fixedSizeOnly && primitiveSize(type) == 0)
            fail(at, std::string("arrays of ") + primitiveTypeName(type) + " are not used by save files");
        return type;
    }

    // Reads a bare value with no record byte in front. Char and Decimal go to `text`, the other
    // types to `bits`, where a Single or Double remains a bit pattern.
    NrbfValue primitive(PrimitiveType type) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Primitive;
        v.type = type;
        v.offset = pos_;
        if (type == PrimitiveType::Decimal) {
            v.text = lps();
        } else if (type == PrimitiveType::Char) {
            need(1);
            // A Char carries no length; its first byte tells how many bytes belong to it.
            const std::size_t len = utf8SequenceLength(data_.data() + pos_, left());
            if (len == 0) fail(pos_, "Char value is not valid UTF-8");
            v.text = utf8(len);
        } else {
            v.bits = fixed(primitiveSize(type));
        }
        return v;
    }

    // Classes, strings and arrays share one set of ids. An id found in `ids_` but not in
    // `objects_` therefore belongs to a class record, which resolve() uses to choose its message.
    void claimId(std::int32_t id, std::size_t at) {
        if (!ids_.insert(id).second) fail(at, "object id " + std::to_string(id) + " is used twice");
    }

    // The header has a fixed layout: type at byte 0, root id at 1, header id at 5, major version
    // at 9 and minor version at 13. The offsets in the errors below come from it.
    void readHeader() {
        const std::uint8_t type = u8();
        if (type != kHeader)
            fail(0, "the file does not start with a stream header but with record type " + recordName(type));
        rootId_ = i32();
        i32();  // HeaderId
        const std::int32_t major = i32();
        const std::int32_t minor = i32();
        if (major != 1 || minor != 0)
            fail(9, "stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        if (rootId_ == 0) fail(1, "the stream has no root object");
    }

    // Library ids have a table of their own, so a library and an object may carry the same number.
    void readLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = i32();
        std::string name = lps();
        if (!libraries_.emplace(id, std::move(name)).second)
            fail(at, "library id " + std::to_string(id) + " is used twice");
    }

    // Reads a class layout and files it under the id of the object that brought it, so that a
    // later ClassWithId record can name that object. The stream gives all names, then all type
    // bytes, then the extra type details, and last the library, so the loops cannot be merged.
    const ClassMeta& readClassMeta(std::uint8_t type, std::size_t at, std::int32_t id) {
        ClassMeta meta;
        meta.name = lps();
        const std::size_t countAt = pos_;
        const std::int32_t count = i32();
        // Each member needs at least a name byte and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > left() / 2)
            fail(countAt, "member count " + std::to_string(count) + " does not fit the " +
                              std::to_string(left()) + " bytes left");
        // The count has been checked against the bytes left, so a false one cannot make the
        // reserve below huge.
        const auto n = static_cast<std::size_t>(count);
        meta.memberNames.reserve(n);
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t nameAt = pos_;
            std::string name = lps();
            // Names must be unique because NrbfObject::member() finds a member by name and stops
            // at the first match.
            if (!seen.insert(name).second) fail(nameAt, "member '" + name + "' is listed twice");
            meta.memberNames.push_back(std::move(name));
        }
        meta.types.resize(n);
        for (auto& t : meta.types) {
            const std::size_t typeAt = pos_;
            const std::uint8_t code = u8();
            if (code > 7) fail(typeAt, "unknown member type " + std::to_string(code));
            t.binary = static_cast<BinaryType>(code);
        }
        for (auto& t : meta.types) {
            const std::size_t infoAt = pos_;
            switch (t.binary) {
                case BinaryType::Primitive:
                    t.primitive = primitiveCode(infoAt, false);
                    break;
                case BinaryType::PrimitiveArray:
                    t.primitive = primitiveCode(infoAt, true);
                    break;
                // The class name, and for Class the library id, are read just to move past them.
                // Members declared this way may hold nothing but null, so the details are not
                // needed.
                case BinaryType::SystemClass:
                    lps();
                    break;
                case BinaryType::Class:
                    lps();
                    i32();
                    break;
                // The remaining member types have no extra bytes in the stream.
                default:
                    break;
            }
        }
        // System classes carry no library id, so reading one for them would swallow the first
        // bytes of their values.
        if (type == kClassWithMembersAndTypes) {
            const std::size_t libraryAt = pos_;
            const std::int32_t library = i32();
            auto it = libraries_.find(library);
            if (it == libraries_.end())
                fail(libraryAt, "library " + std::to_string(library) + " is not defined before it is used");
            meta.library = it->second;
        }
        auto [it, added] = metas_.emplace(id, std::move(meta));
        if (!added) fail(at, "class metadata of object " + std::to_string(id) + " given twice");
        // References to elements of an unordered_map survive later insertions, so the callers may
        // keep this one.
        return it->second;
    }

    // `at` is the offset of the record's type byte, already consumed. A ClassWithId record holds
    // its own id, the id of an earlier object with the same layout, and then the values; the other
    // two bring their layout along.
    void readClass(std::uint8_t type, std::size_t at) {
        const std::size_t idAt = pos_;
        const std::int32_t id = i32();
        claimId(id, idAt);
        const ClassMeta* meta;
        if (type == kClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metaId = i32();
            auto it = metas_.find(metaId);
            if (it == metas_.end())
                fail(metaAt, "class metadata of object " + std::to_string(metaId) +
                                 " is not given before it is used");
            meta = &it->second;
        } else {
            meta = &readClassMeta(type, at, id);
        }
        const std::size_t n = meta->types.size();
        // Every value takes at least one byte.
        if (n > left()) fail(data_.size(), "the file ends too early");
        const bool isRoot = id == rootId_;
        if (isRoot) {
            root_.meta = meta;
            root_.offset = at;
            root_.values.reserve(n);
        }
        // Objects other than the root are read in full as well, because their length is known only
        // by walking through the values. Those values are then dropped, though strings and arrays
        // among them stay in `objects_`.
        for (std::size_t i = 0; i < n; ++i) {
            PendingValue v = memberValue(meta->types[i]);
            if (isRoot) root_.values.push_back(std::move(v));
        }
    }

    PendingValue memberValue(const MemberType& t) {
        PendingValue out;
        // A member declared Primitive is stored as the bare value, with no record byte, so it has
        // to be handled before the loop reads one.
        if (t.binary == BinaryType::Primitive) {
            out.value = primitive(t.primitive);
            return out;
        }
        while (true) {
            const std::size_t at = pos_;
            const std::uint8_t type = u8();
            switch (type) {
                // A library record may stand in front of the member's own record; it is filed and
                // the loop goes on to the next record.
                case kBinaryLibrary:
                    readLibrary();
                    continue;
                case kObjectNull:
                    out.value.offset = at;
                    return out;
                // The target is not looked up yet, since it may follow later: writeNrbf itself
                // places arrays after the record that refers to them.
                case kMemberReference:
                    out.reference = i32();
                    out.referenceOffset = at;
                    return out;
                // This record names its own primitive type, which makes sense only where the
                // declaration leaves the type open.
                case kMemberPrimitiveTyped: {
                    if (t.binary != BinaryType::Object)
                        fail(at, std::string("a typed primitive where the member is of type ") +
                                     binaryTypeName(t.binary));
                    const PrimitiveType p = primitiveCode(pos_, false);
                    out.value = primitive(p);
                    // Replaces the offset of the bare value by that of its record, as with the
                    // other values read here.
                    out.value.offset = at;
                    return out;
                }
                case kBinaryObjectString:
                case kBinaryArray:
                case kArraySinglePrimitive:
                    // Copies the value; the stored one stays in `objects_`, where other members
                    // may refer to it by id.
                    out.value = readValueObject(type, at);
                    return out;
                case kClassWithId:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    fail(at, "nested objects are not used by save files");
                default:
                    rejectRecord(type, at, "as a member value");
            }
        }
    }

    // BinaryObjectString, ArraySinglePrimitive or BinaryArray: kept by id for references.
    const NrbfValue& readValueObject(std::uint8_t type, std::size_t at) {
        const std::size_t idAt = pos_;
        const std::int32_t id = i32();
        claimId(id, idAt);
        NrbfValue v;
        v.offset = at;
        if (type == kBinaryObjectString) {
            v.kind = NrbfValue::Kind::String;
            v.text = lps();
        } else {
            v.kind = NrbfValue::Kind::Array;
            std::size_t lengthAt = pos_;
            std::int32_t length;
            // The two array records order their fields differently: this one gives length and
            // element type, while BinaryArray gives kind, rank, length, perhaps a lower bound, and
            // then the element type.
            if (type == kArraySinglePrimitive) {
                length = i32();
                v.type = primitiveCode(pos_, true);
            } else {
                const std::size_t shapeAt = pos_;
                const std::uint8_t shape = u8();
                if (shape > 5) fail(shapeAt, "unknown array kind " + std::to_string(shape));
                if (shape == 1 || shape == 4) fail(shapeAt, "jagged arrays are not used by save files");
                const std::size_t rankAt = pos_;
                const std::int32_t rank = i32();
                // With the rank fixed at 1, exactly one length follows and at most one lower
                // bound.
                if (rank != 1)
                    fail(rankAt, "arrays of rank " + std::to_string(rank) + " are not used by save files");
                lengthAt = pos_;
                length = i32();
                // Kinds 3 to 5 are the ones with a lower bound in the stream; it must be read even
                // though only 0 is accepted.
                if (shape >= 3) {
                    const std::size_t boundAt = pos_;
                    if (i32() != 0)
                        fail(boundAt, "arrays not starting at index 0 are not used by save files");
                }
                const std::size_t elementAt = pos_;
                const std::uint8_t element = u8();
                if (element != static_cast<std::uint8_t>(BinaryType::Primitive))
                    fail(elementAt, "arrays of other elements than primitives are not used by save files");
                v.type = primitiveCode(pos_, true);
            }
            // Has to come before the cast below, which would turn a negative length into a huge
            // one.
            if (length < 0) fail(lengthAt, "negative array length " + std::to_string(length));
            const std::size_t size = primitiveSize(v.type);
            // primitiveCode(..., true) has refused the element types of no fixed size.
            // NOLINTNEXTLINE(clang-analyzer-core.DivideZero)
            if (static_cast<std::size_t>(length) > left() / size)
                fail(lengthAt, "array of " + std::to_string(length) + " elements of " +
                                   primitiveTypeName(v.type) + " is longer than the " +
                                   std::to_string(left()) + " bytes left");
            // Dividing in the check above means this product cannot overflow or pass the end: with
            // 20 bytes left and Int32 elements, a length of 5 is accepted and 6 is refused.
            const std::size_t bytes = static_cast<std::size_t>(length) * size;
            v.elements.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                              data_.begin() + static_cast<std::ptrdiff_t>(pos_ + bytes));
            pos_ += bytes;
        }
        // claimId() has already refused a repeated id, so this inserts a new entry, and the
        // reference to it stays valid as the map grows.
        return objects_.emplace(id, std::move(v)).first->second;
    }

    // Runs at the MessageEnd record, when all ids of the stream are known, and turns the root's
    // pending values into the finished object.
    NrbfObject resolve() {
        if (root_.meta == nullptr) {
            // No class record had the root id. It may still belong to a string or an array, which
            // gets a message of its own.
            auto it = objects_.find(rootId_);
            if (it != objects_.end())
                fail(it->second.offset, "the root object " + std::to_string(rootId_) + " is " +
                                            it->second.describe() + ", not a record");
            fail(1, "the root object " + std::to_string(rootId_) + " is not in the file");
        }
        const ClassMeta& meta = *root_.meta;
        NrbfObject out;
        out.className = meta.name;
        out.libraryName = meta.library;
        out.offset = root_.offset;
        out.members.reserve(meta.types.size());
        // References may share one object; cap the copies at what a sane file needs.
        std::size_t budget = 2 * data_.size() + 4096;
        for (std::size_t i = 0; i < meta.types.size(); ++i) {
            // The root's values, the member names and the types share one index, because
            // readClass() reads one value for each declared type.
            PendingValue& p = root_.values[i];
            const std::string& name = meta.memberNames[i];
            if (p.reference) {
                auto it = objects_.find(*p.reference);
                if (it == objects_.end()) {
                    // The id was claimed but holds no string or array, so it belongs to a class
                    // record; a reference to the root itself ends here too.
                    if (ids_.count(*p.reference) != 0)
                        fail(p.referenceOffset, "member '" + name + "' refers to object " +
                                                    std::to_string(*p.reference) +
                                                    ", a nested object that save files do not use");
                    fail(p.referenceOffset, "member '" + name + "' refers to object " +
                                                std::to_string(*p.reference) + ", which is not in the file");
                }
                // For a file of 1000 bytes the budget starts at 6096, so members may refer to one
                // array of 900 bytes six times, 5400 in all; a seventh finds 696 left and fails.
                const std::size_t size = it->second.text.size() + it->second.elements.size();
                if (size > budget)
                    fail(p.referenceOffset,
                         "member '" + name + "' repeats data the file already used too often");
                budget -= size;
                // Copied, not moved, because another member may refer to the same object.
                p.value = it->second;
            }
            // Checked after the lookup, so that a reference is judged by the value it leads to.
            checkDeclaredType(name, meta.types[i], p);
            out.members.push_back({name, std::move(p.value)});
        }
        return out;
    }

    void checkDeclaredType(const std::string& name, const MemberType& t, const PendingValue& p) const {
        const NrbfValue& v = p.value;
        // For a reference the error points at the member's own record, not at the shared object,
        // which may suit other members.
        const std::size_t at = p.reference ? p.referenceOffset : v.offset;
        bool ok = true;
        switch (t.binary) {
            // A Primitive was read by its declared type and cannot disagree with it, and Object
            // admits any value.
            case BinaryType::Primitive:
            case BinaryType::Object:
                break;
            case BinaryType::String:
                ok = v.kind == NrbfValue::Kind::String || v.kind == NrbfValue::Kind::Null;
                break;
            case BinaryType::PrimitiveArray:
                ok = v.isArrayOf(t.primitive) || v.kind == NrbfValue::Kind::Null;
                break;
            // SystemClass, Class, ObjectArray and StringArray: the values these would hold are not
            // supported, so null is the one accepted content.
            default:
                ok = v.kind == NrbfValue::Kind::Null;
        }
        if (!ok)
            fail(at, "member '" + name + "' is declared " + binaryTypeName(t.binary) +
                         (t.binary == BinaryType::PrimitiveArray
                              ? std::string(" of ") + primitiveTypeName(t.primitive)
                              : std::string()) +
                         " but holds " + v.describe());
    }

    std::span<const std::uint8_t> data_;
    std::string_view file_;
    // The next unread byte; never larger than the size of the data.
    std::size_t pos_ = 0;
    std::int32_t rootId_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, ClassMeta> metas_;
    // Strings and arrays by object id, wherever they were met. Class objects are not kept here.
    std::unordered_map<std::int32_t, NrbfValue> objects_;
    std::unordered_set<std::int32_t> ids_;
    RootObject root_;
};

// ---- writing ----

class StreamWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    // Mirrors StreamReader::fixed: the lowest byte goes first, and n is at most 8.
    void fixed(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { fixed(static_cast<std::uint32_t>(v), 4); }
    void lps(std::string_view s) {
        std::size_t length = s.size();
        // The test comes last so that an empty string still writes its single length byte 0. A
        // length of 300 gives AC 02.
        do {
            std::uint8_t b = length & 0x7Fu;
            length >>= 7;
            if (length != 0) b |= 0x80u;
            out_.push_back(b);
        } while (length != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void bytes(const std::vector<std::uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // Must choose between `text` and `bits` by the same types as StreamReader::primitive, or the
    // file cannot be read back.
    void primitive(const NrbfValue& v) {
        if (v.type == PrimitiveType::Decimal)
            lps(v.text);
        else if (v.type == PrimitiveType::Char)
            out_.insert(out_.end(), v.text.begin(), v.text.end());
        else
            fixed(v.bits, primitiveSize(v.type));
    }
    // Moves the buffer out, so it comes last.
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// Counts are signed 32-bit numbers in the file; a larger one throws instead of wrapping to a
// negative count.
std::int32_t checkedCount(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("too many elements for a save file");
    return static_cast<std::int32_t>(n);
}

}  // namespace

// Members keep their order. A null member, or an array that is not made of whole fixed-size
// elements, throws std::invalid_argument; the output is local, so no partial file comes back.
std::vector<std::uint8_t> writeNrbf(const NrbfObject& object) {
    constexpr std::int32_t kRecordId = 1;
    constexpr std::int32_t kLibraryId = 2;
    StreamWriter w;
    w.u8(kHeader);
    w.i32(kRecordId);
    // The header id, followed by version 1.0, the one version readHeader() accepts.
    w.i32(-1);
    w.i32(1);
    w.i32(0);

    // The library has to precede the class record, because the reader looks its id up while
    // reading the class.
    w.u8(kBinaryLibrary);
    w.i32(kLibraryId);
    w.lps(object.libraryName);

    w.u8(kClassWithMembersAndTypes);
    w.i32(kRecordId);
    w.lps(object.className);
    w.i32(checkedCount(object.members.size()));
    for (const auto& m : object.members) w.lps(m.name);
    for (const auto& m : object.members) {
        switch (m.value.kind) {
            case NrbfValue::Kind::Primitive:
                w.u8(static_cast<std::uint8_t>(BinaryType::Primitive));
                break;
            case NrbfValue::Kind::String:
                w.u8(static_cast<std::uint8_t>(BinaryType::String));
                break;
            case NrbfValue::Kind::Array:
                w.u8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
                break;
            case NrbfValue::Kind::Null:
                // There is no type to declare for a null without a value to take it from.
                throw std::invalid_argument("member '" + m.name + "' is null");
        }
    }
    // This must be a second pass: the type details follow all the type bytes. Strings have none
    // and are skipped, just as in the reader.
    for (const auto& m : object.members)
        if (m.value.kind == NrbfValue::Kind::Primitive || m.value.kind == NrbfValue::Kind::Array)
            w.u8(static_cast<std::uint8_t>(m.value.type));
    w.i32(kLibraryId);

    // 1 and 2 are taken by the record and the library. With the members Int32, string, array,
    // array, the string gets id 3 and the arrays 4 and 5.
    std::int32_t nextId = 3;
    std::vector<std::pair<std::int32_t, const NrbfValue*>> arrays;
    for (const auto& m : object.members) {
        const NrbfValue& v = m.value;
        if (v.kind == NrbfValue::Kind::Primitive) {
            w.primitive(v);
        } else if (v.kind == NrbfValue::Kind::String) {
            w.u8(kBinaryObjectString);
            w.i32(nextId++);
            w.lps(v.text);
        } else {
            // The member holds just a reference; the array itself is written after the last member
            // value, in the same order as the ids.
            w.u8(kMemberReference);
            w.i32(nextId);
            arrays.emplace_back(nextId++, &v);
        }
    }
    for (const auto& [id, v] : arrays) {
        const std::size_t size = primitiveSize(v->type);
        // The size is tested first, since the remainder of a division by 0 is undefined.
        if (size == 0 || v->elements.size() % size != 0)
            throw std::invalid_argument("an array of " + std::string(primitiveTypeName(v->type)) +
                                        " needs whole fixed-size elements");
        w.u8(kArraySinglePrimitive);
        w.i32(id);
        w.i32(checkedCount(v->elementCount()));
        w.u8(static_cast<std::uint8_t>(v->type));
        w.bytes(v->elements);
    }
    w.u8(kMessageEnd);
    return w.take();
}

// The reader holds views of both arguments, so they must stay alive for the length of this call.
NrbfObject readNrbf(std::span<const std::uint8_t> data, std::string_view fileName) {
    return StreamReader(data, fileName).read();
}

}  // namespace crease
