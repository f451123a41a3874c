#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/nrbf.hpp"

namespace crease {

// The library the three record classes belong to, as every save file names it.
inline constexpr std::string_view kSaveLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The settings, in "/config.dat". Defaults are the values of a first start.
struct ConfigRecord {
    static constexpr const char* className = "Config";
    static constexpr const char* fileName = "/config.dat";

    std::string Language = "en";
    std::int32_t quality = 1;
    std::int32_t FlagColor = 0;
    bool SFX = true;
    bool BGM = true;
    bool operator==(const ConfigRecord&) const = default;
};

// Best stars per stage and the watched chapters, in "/starsData.dat". Arrays keep the length
// the file gives.
struct StarsDataRecord {
    static constexpr const char* className = "StarsData";
    static constexpr const char* fileName = "/starsData.dat";

    std::vector<std::uint8_t> StarsPerStage;
    std::vector<bool> chapterLooked;
    bool operator==(const StarsDataRecord&) const = default;
};

// Privacy consent and unlocked hints, in "/mobile.dat".
struct MobileDataRecord {
    static constexpr const char* className = "MobileData";
    static constexpr const char* fileName = "/mobile.dat";

    bool Privacy = false;
    std::vector<bool> UnlockedHintStage;
    bool operator==(const MobileDataRecord&) const = default;
};

NrbfObject toNrbf(const ConfigRecord& r);
NrbfObject toNrbf(const StarsDataRecord& r);
NrbfObject toNrbf(const MobileDataRecord& r);

// Take the members by name; throw SaveFileError naming `file` for a root of another class, a
// missing member or a member of another type. Members the record does not know are ignored.
void fromNrbf(const NrbfObject& object, std::string_view file, ConfigRecord& out);
void fromNrbf(const NrbfObject& object, std::string_view file, StarsDataRecord& out);
void fromNrbf(const NrbfObject& object, std::string_view file, MobileDataRecord& out);

// Each record's members, read through a reader of a file or of JSON (string, int32, boolean,
// bytes and flags by member name; the reader throws for a missing member or a wrong type).
template <class Reader>
void readMembers(const Reader& m, ConfigRecord& r) {
    r.Language = m.string("Language");
    r.quality = m.int32("quality");
    r.FlagColor = m.int32("FlagColor");
    r.SFX = m.boolean("SFX");
    r.BGM = m.boolean("BGM");
}
template <class Reader>
void readMembers(const Reader& m, StarsDataRecord& r) {
    r.StarsPerStage = m.bytes("StarsPerStage");
    r.chapterLooked = m.flags("chapterLooked");
}
template <class Reader>
void readMembers(const Reader& m, MobileDataRecord& r) {
    r.Privacy = m.boolean("Privacy");
    r.UnlockedHintStage = m.flags("UnlockedHintStage");
}

template <class Record>
std::vector<std::uint8_t> encodeSaveRecord(const Record& record) {
    return writeNrbf(toNrbf(record));
}

template <class Record>
Record decodeSaveRecord(std::span<const std::uint8_t> bytes, std::string_view file) {
    Record record;
    fromNrbf(readNrbf(bytes, file), file, record);
    return record;
}

}  // namespace crease
