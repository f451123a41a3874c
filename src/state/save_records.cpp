/*
 * Converts the three save records to the object form that is encoded into a file, and back. toNrbf
 * lists a record's members by name and type; fromNrbf wraps the object in a MemberReader, which
 * checks the class on construction and a member's type when readMembers asks for it. The names and
 * types on both sides have to agree, or a save just written would not read back. Errors carry the
 * file name and an offset.
 */
#include "state/save_records.hpp"

namespace crease {
namespace {

NrbfObject recordObject(const char* className) {
    NrbfObject o;
    o.className = className;
    o.libraryName = kSaveLibrary;
    return o;
}

// Stores one byte per flag, 1 for true and 0 for false; MemberReader::flags turns them back.
NrbfValue boolArray(const std::vector<bool>& flags) {
    std::vector<std::uint8_t> raw(flags.begin(), flags.end());
    return NrbfValue::array(PrimitiveType::Boolean, std::move(raw));
}

// Reads the members of one root object, checking its class first.
class MemberReader {
public:
    MemberReader(const NrbfObject& object, std::string_view file, const char* className)
        : object_(object), file_(file) {
        if (object.className != className)
            throw SaveFileError(file, object.offset,
                                "the record is of class '" + object.className + "', not '" + className + "'");
    }

    bool boolean(std::string_view name) const {
        return require(name, PrimitiveType::Boolean, false).bits != 0;
    }
    // Goes through 32 unsigned bits, so 0xFFFFFFFF becomes -1 and the upper half of `bits` plays
    // no part.
    std::int32_t int32(std::string_view name) const {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(require(name, PrimitiveType::Int32, false).bits));
    }
    std::string string(std::string_view name) const {
        const NrbfValue& v = find(name);
        // A null is an error here too, since its kind is Null and not String; it does not become
        // an empty text.
        if (v.kind != NrbfValue::Kind::String) wrongType(name, "a string", v);
        return v.text;
    }
    std::vector<std::uint8_t> bytes(std::string_view name) const {
        return require(name, PrimitiveType::Byte, true).elements;
    }
    std::vector<bool> flags(std::string_view name) const {
        const auto& raw = require(name, PrimitiveType::Boolean, true).elements;
        std::vector<bool> out(raw.size());
        // Any byte other than 0 counts as true, so a stored 2 reads the same as a 1.
        for (std::size_t i = 0; i < raw.size(); ++i) out[i] = raw[i] != 0;
        return out;
    }

private:
    // The result refers into the object and is not a copy; the getters copy what they return.
    const NrbfValue& find(std::string_view name) const {
        const NrbfMember* m = object_.member(name);
        if (m == nullptr)
            throw SaveFileError(file_, object_.offset,
                                "class " + object_.className + " has no member '" + std::string(name) + "'");
        return m->value;
    }
    const NrbfValue& require(std::string_view name, PrimitiveType type, bool array) const {
        const NrbfValue& v = find(name);
        if (array ? !v.isArrayOf(type) : !v.isPrimitive(type))
            wrongType(name, (array ? "an array of " : "") + std::string(primitiveTypeName(type)), v);
        return v;
    }
    [[noreturn]] void wrongType(std::string_view name, const std::string& wanted,
                                const NrbfValue& got) const {
        // The offset is that of the value itself, while a missing member can only be reported at
        // the object's.
        throw SaveFileError(
            file_, got.offset,
            "member '" + std::string(name) + "' should be " + wanted + " but is " + got.describe());
    }

    // Both are borrowed: the object and the characters of the file name must outlive the reader.
    // readRecord keeps to this by using the reader as a temporary within one call.
    const NrbfObject& object_;
    std::string_view file_;
};

}  // namespace

NrbfObject toNrbf(const ConfigRecord& r) {
    NrbfObject o = recordObject(ConfigRecord::className);
    o.members = {{"Language", NrbfValue::string(r.Language)},
                 {"quality", NrbfValue::int32(r.quality)},
                 {"FlagColor", NrbfValue::int32(r.FlagColor)},
                 {"SFX", NrbfValue::boolean(r.SFX)},
                 {"BGM", NrbfValue::boolean(r.BGM)}};
    return o;
}

NrbfObject toNrbf(const StarsDataRecord& r) {
    NrbfObject o = recordObject(StarsDataRecord::className);
    o.members = {{"StarsPerStage", NrbfValue::array(PrimitiveType::Byte, r.StarsPerStage)},
                 {"chapterLooked", boolArray(r.chapterLooked)}};
    return o;
}

NrbfObject toNrbf(const MobileDataRecord& r) {
    NrbfObject o = recordObject(MobileDataRecord::className);
    o.members = {{"Privacy", NrbfValue::boolean(r.Privacy)},
                 {"UnlockedHintStage", boolArray(r.UnlockedHintStage)}};
    return o;
}

// Members are read into a fresh record, so a damaged file leaves `out` as it was.
template <class Record>
static void readRecord(const NrbfObject& object, std::string_view file, Record& out) {
    Record r;
    // The reader's class check runs before the first member is read, and the type of `r` picks the
    // readMembers overload.
    readMembers(MemberReader(object, file, Record::className), r);
    out = std::move(r);
}

void fromNrbf(const NrbfObject& object, std::string_view file, ConfigRecord& out) {
    readRecord(object, file, out);
}
void fromNrbf(const NrbfObject& object, std::string_view file, StarsDataRecord& out) {
    readRecord(object, file, out);
}
void fromNrbf(const NrbfObject& object, std::string_view file, MobileDataRecord& out) {
    readRecord(object, file, out);
}

}  // namespace crease
