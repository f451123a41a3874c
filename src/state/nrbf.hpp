#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

// A save file that cannot be read as the record it should hold. The message names the file
// and the byte offset where reading failed.
class SaveFileError : public std::runtime_error {
public:
    SaveFileError(std::string_view file, std::size_t offset, std::string_view reason);
    const std::string& file() const { return file_; }
    std::size_t offset() const { return offset_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::size_t offset_;
    std::string reason_;
};

// Primitive types of the binary object stream, with their codes.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

const char* primitiveTypeName(PrimitiveType type);
// Byte size of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
std::size_t primitiveSize(PrimitiveType type);

// One member value of a record: null, a primitive, a string or an array of primitives.
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, String, Array };

    Kind kind = Kind::Null;
    // Primitive: its type; Array: the element type.
    PrimitiveType type = PrimitiveType::Boolean;
    // Fixed-size primitive: its little-endian bits.
    std::uint64_t bits = 0;
    // String; Char (UTF-8) and Decimal (decimal text) primitives.
    std::string text;
    // Array: the elements as raw little-endian bytes, primitiveSize(type) each.
    std::vector<std::uint8_t> elements;
    // Where the value starts in the file (for error messages).
    std::size_t offset = 0;

    static NrbfValue boolean(bool v);
    static NrbfValue int32(std::int32_t v);
    static NrbfValue string(std::string v);
    static NrbfValue array(PrimitiveType elementType, std::vector<std::uint8_t> rawElements);

    bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    bool isArrayOf(PrimitiveType t) const { return kind == Kind::Array && type == t; }
    std::size_t elementCount() const {
        const std::size_t size = primitiveSize(type);
        return size == 0 ? 0 : elements.size() / size;
    }
    // What the value is, for messages: "Int32", "a string", "an array of Byte", "null".
    std::string describe() const;
};

struct NrbfMember {
    std::string name;
    NrbfValue value;
};

// The root object of a stream: a class with named members, in the order the file lists them.
struct NrbfObject {
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;
    // Where the object's class record starts.
    std::size_t offset = 0;

    const NrbfMember* member(std::string_view name) const;
};

// Writes the object as one stream: header, library 2, class record 1 with its members' types
// and values (strings inline, arrays by reference), the arrays in member order with ids from
// 3 up, and the end record. Values must not be null.
std::vector<std::uint8_t> writeNrbf(const NrbfObject& object);

// Reads one stream and returns its root object with every member reference resolved, whatever
// the order of the records. Throws SaveFileError, naming `fileName`, for anything it cannot
// read; it never reads outside `data` and allocates no more than a small multiple of its size.
NrbfObject readNrbf(std::span<const std::uint8_t> data, std::string_view fileName);

}  // namespace crease
