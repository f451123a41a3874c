/*
 * Supplies the byte streams for tests of reading save files: some put together record by record
 * with StreamBytes, some made by encodeSaveRecord, and some damaged. Each dotNet stream has a
 * function beside it with the values it must decode to, so the two have to change together. Many
 * damaged files are a good encoding with a few bytes overwritten at a fixed offset. They depend on
 * the writer's exact layout, and if that layout moves, the patch offsets and the expected error
 * offsets must move with it.
 */
#include "state/save_samples.hpp"

#include <string>

namespace crease::test {
namespace {

// A library name past 127 bytes takes a two-byte length.
const std::string kLongLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null, "
    "ProcessorArchitecture=MSIL, Custom=long-enough-for-a-two-byte-length-prefix";

constexpr std::uint8_t kBoolean = 1, kByte = 2, kInt32 = 8;

// The word takes 8 bytes, so the loop stops at 38 words and 304 bytes, which needs a length prefix
// of two bytes. Whole words are added, so the text never ends inside a character.
std::string longNote() {
    std::string s;
    while (s.size() < 300) s += "p\xC3\xA1gina ";  // "página", two-byte UTF-8 characters
    return s;
}

}  // namespace

Bytes dotNetConfig() {
    StreamBytes s;
    s.header().library(2, kLongLibrary);
    s.u8(0x05).i32(1).lps("Config").i32(7);
    for (const char* n : {"BGM", "Note", "quality", "Language", "SFX", "FlagColor", "Extra"}) s.lps(n);
    // One type byte for each name, in the same order. Only the primitive members get a further
    // byte on the next line, so seven members have just two there.
    s.u8(0).u8(1).u8(2).u8(1).u8(0).u8(2).u8(2);  // Primitive String Object String Primitive Object Object
    s.u8(kBoolean).u8(kBoolean);                  // BGM, SFX
    // The library id of the class, which has to equal the id in the library record above.
    s.i32(2);
    s.u8(0x00);                         // BGM off
    s.u8(0x06).i32(3).lps(longNote());  // Note
    // A member typed as Object declares no primitive type, so the value brings its own: record
    // type 8, then the type, then the number.
    s.u8(0x08).u8(kInt32).i32(2);       // quality
    s.reference(4);                     // Language, given later
    s.u8(0x01);                         // SFX on
    s.u8(0x08).u8(kInt32).i32(2);       // FlagColor
    s.u8(0x0A);                         // Extra: null
    // Object 4, which the reference for Language points to. It can only come after the class
    // record has all its values.
    s.u8(0x06).i32(4).lps("es");
    s.end();
    return s.bytes();
}

// Note and Extra do not appear here, because the reader must drop members the record does not
// have.
ConfigRecord dotNetConfigValues() { return {"es", 2, 2, true, false}; }

Bytes dotNetStars() {
    StreamBytes s;
    s.header().library(2, kLongLibrary);
    // An earlier object of the same class gives the metadata that the root reuses.
    s.u8(0x05).i32(5).lps("StarsData").i32(2).lps("chapterLooked").lps("StarsPerStage");
    s.u8(7).u8(7).u8(kBoolean).u8(kByte).i32(2);
    s.reference(6).reference(7);
    // Id 1 makes this the root, since header() names 1 by default, and 5 is the object whose class
    // layout it reuses.
    s.u8(0x01).i32(1).i32(5);  // ClassWithId: the root
    // The reused layout lists chapterLooked first, so object 9 holds the chapters and object 8 the
    // stars.
    s.reference(9).reference(8);
    // Arrays 6 and 7 belong to the earlier object. They are all true and all 3, unlike the root's
    // values, so reading the wrong object shows up as a mismatch.
    s.arrayOf(6, kBoolean, Bytes(20, 1));
    s.arrayOf(7, kByte, Bytes(512, 3));
    Bytes stars(512, 0);
    stars[5] = 2;
    s.arrayOf(8, kByte, stars);
    // BinaryArray: single-dimensional, rank 1, 20 elements of the primitive Boolean.
    Bytes chapters(20, 0);
    chapters[3] = 1;
    s.u8(0x07).i32(9).u8(0).i32(1).i32(20).u8(0).u8(kBoolean).raw(chapters);
    s.end();
    return s.bytes();
}

StarsDataRecord dotNetStarsValues() {
    StarsDataRecord r{std::vector<std::uint8_t>(512, 0), std::vector<bool>(20, false)};
    r.StarsPerStage[5] = 2;
    r.chapterLooked[3] = true;
    return r;
}

Bytes dotNetMobile() {
    StreamBytes s;
    s.header();
    s.library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.u8(0x05).i32(1).lps("MobileData").i32(2).lps("UnlockedHintStage").lps("Privacy");
    // Type 7 is an array of primitives and 2 is Object. Only the array needs the Boolean byte
    // after them; the value of Privacy carries its own type.
    s.u8(7).u8(2).u8(kBoolean).i32(2);
    s.reference(3);
    // The library record is no value, so the reader has to take it in and still wait for Privacy.
    s.library(7, "mscorlib").u8(0x08).u8(kBoolean).u8(1);
    // BinaryArray with an explicit lower bound of 0.
    Bytes hints(30, 0);
    hints[5] = 1;
    // Array type 3 has a lower bound for each dimension, so a 0 follows the length of 30. The
    // array of type 0 in dotNetStars has no such field.
    s.u8(0x07).i32(3).u8(3).i32(1).i32(30).i32(0).u8(0).u8(kBoolean).raw(hints);
    s.end();
    return s.bytes();
}

MobileDataRecord dotNetMobileValues() {
    MobileDataRecord r{true, std::vector<bool>(30, false)};
    r.UnlockedHintStage[5] = true;
    return r;
}

std::vector<NamedFile> writerSamples() {
    StarsDataRecord stars{std::vector<std::uint8_t>(512, 0), std::vector<bool>(20, false)};
    for (std::size_t i = 0; i < stars.StarsPerStage.size(); ++i)
        stars.StarsPerStage[i] = static_cast<std::uint8_t>(i % 4);
    // The first and last entries, where a reader or writer that is one place off would show.
    stars.chapterLooked[0] = stars.chapterLooked[19] = true;
    MobileDataRecord mobile{true, std::vector<bool>(512, false)};
    mobile.UnlockedHintStage[5] = mobile.UnlockedHintStage[511] = true;
    return {
        {"config-first-start", encodeSaveRecord(ConfigRecord{})},
        {"config-es", encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true})},
        {"config-long-language", encodeSaveRecord(ConfigRecord{std::string(200, 'x'), -7, 99, true, false})},
        {"stars-first-start",
         encodeSaveRecord(StarsDataRecord{std::vector<std::uint8_t>(512, 0), std::vector<bool>(20, false)})},
        {"stars-played", encodeSaveRecord(stars)},
        {"stars-short", encodeSaveRecord(StarsDataRecord{{1, 2, 3}, {true}})},
        {"mobile-first-start", encodeSaveRecord(MobileDataRecord{false, std::vector<bool>(512, false)})},
        {"mobile-played", encodeSaveRecord(mobile)},
        {"mobile-empty", encodeSaveRecord(MobileDataRecord{false, {}})},
        {"dotnet-config", dotNetConfig()},
        {"dotnet-stars", dotNetStars()},
        {"dotnet-mobile", dotNetMobile()},
    };
}

namespace {

// Overwrites bytes without changing the size, on a copy, so one good file can serve many entries.
// The patch must end within the file, as std::copy does not extend the vector.
Bytes patched(Bytes b, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

Bytes le32(std::int32_t v) { return StreamBytes().i32(v).bytes(); }

}  // namespace

std::vector<DamagedFile> damagedFiles() {
    const Bytes config = encodeSaveRecord(ConfigRecord{});
    const Bytes stars =
        encodeSaveRecord(StarsDataRecord{std::vector<std::uint8_t>(512, 1), std::vector<bool>(20, true)});
    const Bytes mobile = encodeSaveRecord(MobileDataRecord{true, std::vector<bool>(512, true)});

    NrbfObject boolQuality = toNrbf(ConfigRecord{});
    // Member 1 is quality, the second in the file's order; below, pop_back takes away
    // chapterLooked, the last member of the stars object.
    boolQuality.members[1].value = NrbfValue::boolean(true);
    NrbfObject noChapters = toNrbf(StarsDataRecord{{1}, {true}});
    noChapters.members.pop_back();

    // The inner class record starts at 64, the offset expected below: 17 bytes of header, 7 of
    // library, 25 up to the end of the name "Language", then 15 for the member's type, its class
    // name and two library ids.
    StreamBytes nested;
    nested.header().library(2, "L").u8(0x05).i32(1).lps("Config").i32(1).lps("Language");
    nested.u8(4).lps("Inner").i32(2).i32(2);
    nested.u8(0x05).i32(3).lps("Inner").i32(0).i32(2).end();

    StreamBytes hugeLength;
    // Five prefix bytes of 7 bits give 35 bits, all set. The prefix starts at 17 + 7 + 5 = 29,
    // after the header, the library record and the type and id of the class record.
    hugeLength.header().library(2, "L").u8(0x05).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F);

    // Offsets come from the layout of the good files. The default config has a language of 2
    // bytes, so quality is at 163 + 2 = 165. The stars file has 711 bytes with its first elements
    // at 168, which leaves 711 - 168 = 543, or 400 - 168 = 232 when cut at 400. Its second array
    // has its id at 169 + 512 = 681.
    return {
        {"cut short", "/starsData.dat", Bytes(stars.begin(), stars.begin() + 160), 160, "ends too early"},
        {"cut inside an array", "/starsData.dat", Bytes(stars.begin(), stars.begin() + 400), 163,
         "array of 512 elements of Byte is longer than the 232 bytes left"},
        {"empty", "/config.dat", {}, 0, "ends too early"},
        {"wrong first record type", "/config.dat", patched(config, 0, {0x05}), 0,
         "does not start with a stream header"},
        {"stream version", "/config.dat", patched(config, 9, le32(2)), 9, "is not 1.0"},
        {"root of another class", "/starsData.dat", mobile, 93, "of class 'MobileData', not 'StarsData'"},
        {"member of the wrong type", "/config.dat", writeNrbf(boolQuality), 165,
         "member 'quality' should be Int32 but is Boolean"},
        {"array of the wrong type", "/starsData.dat", patched(stars, 142, {1}), 148,
         "declared PrimitiveArray of Boolean but holds an array of Byte"},
        {"member missing", "/starsData.dat", writeNrbf(noChapters), 93, "has no member 'chapterLooked'"},
        {"array longer than the bytes left", "/starsData.dat", patched(stars, 163, le32(0x7FFFFFFF)), 163,
         "array of 2147483647 elements of Byte is longer than the 543 bytes left"},
        {"negative array length", "/mobile.dat", patched(mobile, 158, le32(-1)), 158,
         "negative array length"},
        {"string longer than the bytes left", "/config.dat", patched(config, 162, {0x7F}), 162,
         "string of 127 bytes is longer than the 13 bytes left"},
        {"string length past 31 bits", "/config.dat", hugeLength.bytes(), 29, "does not fit 31 bits"},
        {"member count past the bytes left", "/config.dat", patched(config, 105, le32(0x7FFFFFFF)), 105,
         "member count 2147483647 does not fit"},
        {"member listed twice", "/config.dat", patched(config, 137, {'B', 'G', 'M'}), 140,
         "member 'BGM' is listed twice"},
        {"unknown record type", "/starsData.dat", patched(stars, 158, {0x20}), 158, "unknown record type 32"},
        {"record type save files do not use", "/starsData.dat", patched(stars, 158, {0x10}), 158,
         "ArraySingleObject (16) is not used by save files"},
        {"record out of place", "/mobile.dat", patched(mobile, 153, {0x09}), 153,
         "MemberReference (9) is not allowed at the top level"},
        {"reference to nothing", "/starsData.dat", patched(stars, 154, le32(9)), 153,
         "refers to object 9, which is not in the file"},
        {"object id used twice", "/starsData.dat", patched(stars, 681, le32(3)), 681,
         "object id 3 is used twice"},
        {"root not in the file", "/mobile.dat", patched(mobile, 1, le32(7)), 1,
         "root object 7 is not in the file"},
        {"text not UTF-8", "/config.dat", patched(config, 163, {0xFF}), 163, "not valid UTF-8"},
        {"unknown primitive type", "/config.dat", patched(config, 149, {4}), 149, "unknown primitive type 4"},
        {"nested object", "/config.dat", nested.bytes(), 64, "nested objects are not used by save files"},
    };
}

}  // namespace crease::test
