// Reading damaged or hostile streams: every failure is a SaveFileError naming the file and
// the byte, and nothing is read outside the input.
#include <gtest/gtest.h>

#include "state/fuzz/save_input_check.hpp"
#include "state/nrbf.hpp"
#include "state/save_records.hpp"
#include "state/save_samples.hpp"

namespace crease::test {
namespace {

// Chooses the record type by file name. Any name but the first two is read as MobileData, so a
// sample under another name would be checked against that record.
void decodeAs(const std::string& file, const Bytes& bytes) {
    if (file == ConfigRecord::fileName)
        decodeSaveRecord<ConfigRecord>(bytes, file);
    else if (file == StarsDataRecord::fileName)
        decodeSaveRecord<StarsDataRecord>(bytes, file);
    else
        decodeSaveRecord<MobileDataRecord>(bytes, file);
}

TEST(NrbfRead, EachKindOfDamageNamesFileAndByte) {
    for (const DamagedFile& d : damagedFiles()) {
        SCOPED_TRACE(d.kind);
        try {
            decodeAs(d.file, d.bytes);
            // Reached only when the damaged file was read without a throw, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << "read without an error";
        } catch (const SaveFileError& e) {
            EXPECT_EQ(e.file(), d.file);
            EXPECT_EQ(e.offset(), d.offset) << e.what();
            EXPECT_NE(e.reason().find(d.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("byte " + std::to_string(d.offset)), std::string::npos);
        }
    }
}

TEST(NrbfRead, EveryCutOfAFileFailsInsideIt) {
    for (const NamedFile& f : writerSamples()) {
        SCOPED_TRACE(f.name);
        // Runs from the empty input to one byte short of the whole file, so each proper prefix is
        // tried. The error may lie at n itself, where the input runs out, but not beyond it.
        for (std::size_t n = 0; n < f.bytes.size(); ++n) {
            const Bytes cut(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(n));
            try {
                readNrbf(cut, f.name);
                ADD_FAILURE() << "a cut to " << n << " bytes read";
            } catch (const SaveFileError& e) {
                EXPECT_LE(e.offset(), n);
            }
        }
    }
}

TEST(NrbfRead, BytesAfterTheEndRecordAreIgnored) {
    Bytes file = encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true});
    // One stray byte after a complete file. The reader stops at the end record, so the values
    // still come out.
    file.push_back(0x42);
    EXPECT_EQ(decodeSaveRecord<ConfigRecord>(file, "config").Language, "es");
}

TEST(NrbfRead, ManyReferencesToOneArrayAreCapped) {
    // 3000 members naming the same 4000-byte array would copy 12 MB out of a 40 kB file.
    StreamBytes s;
    // The parts must follow in this order: 3000 names, two runs of 3000 bytes with one for each
    // member, the id 2 of the library declared first, then the 3000 values. Array 5 comes after
    // the references to it, so the reader meets them before it knows what they point to.
    s.header().library(2, "L").u8(0x05).i32(1).lps("StarsData").i32(3000);
    for (int i = 0; i < 3000; ++i) s.lps("m" + std::to_string(i));
    s.fill(3000, 7);
    s.fill(3000, 2);
    s.i32(2);
    for (int i = 0; i < 3000; ++i) s.reference(5);
    s.arrayOf(5, 2, Bytes(4000, 1)).end();
    try {
        readNrbf(s.bytes(), "many");
        ADD_FAILURE() << "read";
    } catch (const SaveFileError& e) {
        // The reason is checked so that a failure from another cause, such as a slip in the
        // hand-built stream, does not pass.
        EXPECT_NE(e.reason().find("too often"), std::string::npos) << e.what();
    }
}

TEST(NrbfRead, TwoMembersMayShareAnObject) {
    // Member a holds the string "en" under id 3 and member b only refers to 3, so b must come out
    // with the text itself. Sharing as such is allowed; the test above limits only how much it may
    // copy.
    NrbfObject o = readNrbf(StreamBytes()
                                .header()
                                .library(2, "L")
                                .u8(0x05)
                                .i32(1)
                                .lps("Pair")
                                .i32(2)
                                .lps("a")
                                .lps("b")
                                .u8(1)
                                .u8(1)
                                .i32(2)
                                .u8(0x06)
                                .i32(3)
                                .lps("en")
                                .reference(3)
                                .end()
                                .bytes(),
                            "pair");
    ASSERT_EQ(o.members.size(), 2u);
    EXPECT_EQ(o.members[1].value.text, "en");
}

TEST(NrbfWrite, WritesAnyPrimitiveAndReadsItBack) {
    NrbfObject o;
    o.className = "Mixed";
    o.libraryName = "L";
    NrbfValue d;
    d.kind = NrbfValue::Kind::Primitive;
    d.type = PrimitiveType::Double;
    // The bits of the double nearest to pi. Comparing raw bits keeps the check exact, with no
    // rounding.
    d.bits = 0x400921FB54442D18u;
    NrbfValue c = d;
    c.type = PrimitiveType::Char;
    // A Char travels as UTF-8 text, here two bytes for one character. The bits copied from d are
    // not compared for it.
    c.text = "\xC3\xB1";
    // The array holds raw little-endian bytes, two for each Int16: 1, 0 is the number 1 and 0xFF,
    // 0xFF is -1.
    o.members = {{"pi", d}, {"n", c}, {"words", NrbfValue::array(PrimitiveType::Int16, {1, 0, 0xFF, 0xFF})}};
    const NrbfObject back = readNrbf(writeNrbf(o), "mixed");
    ASSERT_EQ(back.members.size(), 3u);
    EXPECT_EQ(back.members[0].value.bits, d.bits);
    EXPECT_EQ(back.members[1].value.text, "\xC3\xB1");
    EXPECT_EQ(back.members[2].value.elements, (Bytes{1, 0, 0xFF, 0xFF}));
}

// The fuzz target's checks over the seed corpus and over inputs it once broke on.
TEST(NrbfFuzzRegression, InputsPassTheFuzzChecks) {
    // The loops hold no EXPECT, because checkSaveInput aborts or throws when an input breaks a
    // rule. A damaged input passes when its SaveFileError lies within its bounds.
    for (const NamedFile& f : writerSamples()) checkSaveInput(f.bytes);
    for (const DamagedFile& d : damagedFiles()) checkSaveInput(d.bytes);
}

}  // namespace
}  // namespace crease::test
