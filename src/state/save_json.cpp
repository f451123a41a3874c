/*
 * Turns a parsed save into JSON, and JSON back into a typed record. Going out, each value is
 * converted by its kind alone, so nrbfToJson is not tied to the three record classes. Coming in,
 * JsonMembers first checks the class and the full set of member names; then the record's
 * readMembers overload, shared with the save file reader, pulls out the values while each getter
 * checks its own type. An error ends the work as an exception before the caller's record is
 * assigned.
 */
#include "state/save_json.hpp"

#include <bit>
#include <limits>
#include <set>
#include <stdexcept>

namespace crease {
namespace {

using Json = nlohmann::ordered_json;

// Drops the bits above T's width before the sign is read, so 0xFF as std::int8_t gives -1 whatever
// the higher bits hold.
template <class T>
T signedBits(std::uint64_t bits) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(bits));
}

Json fixedToJson(PrimitiveType type, std::uint64_t bits) {
    switch (type) {
        case PrimitiveType::Boolean:
            return bits != 0;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return bits;
        case PrimitiveType::SByte:
            return signedBits<std::int8_t>(bits);
        case PrimitiveType::Int16:
            return signedBits<std::int16_t>(bits);
        case PrimitiveType::Int32:
            return signedBits<std::int32_t>(bits);
        // The raw 64 bits come out as one signed number; no date or duration is formatted.
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return signedBits<std::int64_t>(bits);
        case PrimitiveType::Single:
            return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        case PrimitiveType::Double:
            return std::bit_cast<double>(bits);
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            break;
    }
    return nullptr;
}

Json valueToJson(const NrbfValue& v) {
    switch (v.kind) {
        case NrbfValue::Kind::Null:
            return nullptr;
        case NrbfValue::Kind::String:
            return v.text;
        case NrbfValue::Kind::Primitive:
            // A type of size 0 has no fixed width, and its value is taken from `text` instead of
            // `bits`.
            if (primitiveSize(v.type) == 0) return v.text;
            return fixedToJson(v.type, v.bits);
        case NrbfValue::Kind::Array: {
            Json out = Json::array();
            const std::size_t size = primitiveSize(v.type);
            for (std::size_t i = 0; i + size <= v.elements.size(); i += size) {
                std::uint64_t bits = 0;
                // Elements lie low byte first: FE FF in an Int16 array gives 0xFFFE, which
                // fixedToJson turns into -2.
                for (std::size_t b = 0; b < size; ++b) bits |= std::uint64_t{v.elements[i + b]} << (8 * b);
                out.push_back(fixedToJson(v.type, bits));
            }
            return out;
        }
    }
    return nullptr;
}

[[noreturn]] void jsonError(const std::string& member, const std::string& reason) {
    throw std::runtime_error(member.empty() ? reason : "member '" + member + "': " + reason);
}

// The members of a record's JSON, checked against the names the record has.
class JsonMembers {
public:
    JsonMembers(const Json& j, const char* className, std::set<std::string> names) {
        if (!j.is_object()) jsonError("", "expected a JSON object");
        if (auto c = j.find("class"); c != j.end() && *c != className)
            jsonError("", "the JSON holds class " + c->dump() + ", not \"" + className + "\"");
        for (const auto& [key, value] : j.items())
            if (key != "class" && key != "members") jsonError("", "unknown key '" + key + "'");
        auto m = j.find("members");
        if (m == j.end() || !m->is_object()) jsonError("", "expected \"members\": {...}");
        members_ = &*m;
        // Foreign names are looked for before missing ones, so a misspelt "Quality" is reported
        // itself and not as a missing "quality".
        for (const auto& [key, value] : m->items())
            if (names.count(key) == 0) jsonError(key, std::string("not a member of ") + className);
        for (const auto& n : names)
            if (!m->contains(n)) jsonError(n, "missing");
    }

    bool boolean(const std::string& name) const {
        const Json& v = at(name);
        if (!v.is_boolean()) jsonError(name, "expected true or false");
        return v.get<bool>();
    }
    std::int32_t int32(const std::string& name) const {
        const Json& v = at(name);
        // A number written as 1.0 is floating-point to the library and is refused even though its
        // value is whole.
        if (!v.is_number_integer() || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            jsonError(name, "expected a 32-bit integer");
        return v.get<std::int32_t>();
    }
    std::string string(const std::string& name) const {
        const Json& v = at(name);
        if (!v.is_string()) jsonError(name, "expected a string");
        return v.get<std::string>();
    }
    std::vector<std::uint8_t> bytes(const std::string& name) const {
        std::vector<std::uint8_t> out;
        for (const Json& e : array(name)) {
            // The range is tested before the conversion, which would otherwise cut 256 down to 0.
            if (!e.is_number_integer() || e < 0 || e > 255)
                jsonError(name, "expected whole numbers from 0 to 255");
            out.push_back(e.get<std::uint8_t>());
        }
        return out;
    }
    std::vector<bool> flags(const std::string& name) const {
        std::vector<bool> out;
        for (const Json& e : array(name)) {
            if (!e.is_boolean()) jsonError(name, "expected an array of true and false");
            out.push_back(e.get<bool>());
        }
        return out;
    }

private:
    // The const operator[] must not be given an absent key, so the getters may be asked only for
    // names in the set the constructor checked.
    const Json& at(const std::string& name) const { return (*members_)[name]; }
    const Json& array(const std::string& name) const {
        const Json& v = at(name);
        if (!v.is_array()) jsonError(name, "expected an array");
        return v;
    }

    // Points into the JSON given to the constructor, which must outlive this object.
    const Json* members_ = nullptr;
};

}  // namespace

Json nrbfToJson(const NrbfObject& object) {
    Json members = Json::object();
    // ordered_json keeps the order of insertion, which is what makes the output follow the file.
    for (const auto& m : object.members) members[m.name] = valueToJson(m.value);
    return Json{{"class", object.className}, {"members", std::move(members)}};
}

// A fresh record, so bad JSON leaves `out` as it was.
template <class Record>
static void readRecord(const Json& j, std::set<std::string> names, Record& out) {
    Record r;
    readMembers(JsonMembers(j, Record::className, std::move(names)), r);
    out = std::move(r);
}

// The set must hold the same names that readMembers asks of this record. A name left out here
// would be refused as foreign when the JSON has it, and an extra one would be demanded of every
// JSON.
void fromJson(const Json& j, ConfigRecord& out) {
    readRecord(j, {"Language", "quality", "FlagColor", "SFX", "BGM"}, out);
}
void fromJson(const Json& j, StarsDataRecord& out) { readRecord(j, {"StarsPerStage", "chapterLooked"}, out); }
void fromJson(const Json& j, MobileDataRecord& out) { readRecord(j, {"Privacy", "UnlockedHintStage"}, out); }

}  // namespace crease
