#pragma once

#include "state/save_records.hpp"
#include "state/stream_bytes.hpp"

namespace crease::test {

// Streams laid out as a .NET writer may lay out the three records: members in another order,
// values typed as Object (MemberPrimitiveTyped), ObjectNull, a ClassWithId root whose metadata
// comes from an earlier object, forward member references, BinaryArray, a library name and a
// string longer than 127 bytes, and a library record between a member and its value.
Bytes dotNetConfig();  // "es", quality 2, flag 2, SFX on, BGM off
Bytes dotNetStars();   // stage 5: 2 stars, chapter 3 watched, the rest 0 and false
Bytes dotNetMobile();  // consent given, hint 5 unlocked, 30 hint entries

ConfigRecord dotNetConfigValues();
StarsDataRecord dotNetStarsValues();
MobileDataRecord dotNetMobileValues();

// Files the game's writer gives for a spread of values, for round trips and the fuzz seeds.
struct NamedFile {
    const char* name;
    Bytes bytes;
};
std::vector<NamedFile> writerSamples();

// One kind of damage to a save file: the bytes, the file they stand for ("/config.dat", ...),
// and where and why reading must fail.
struct DamagedFile {
    const char* kind;
    const char* file;
    Bytes bytes;
    std::size_t offset;
    const char* reason;
};
std::vector<DamagedFile> damagedFiles();

}  // namespace crease::test
