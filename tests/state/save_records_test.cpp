// The three save files byte for byte, as the game's file tables lay them out, and reading them
// back, also when another writer laid them out.
#include <gtest/gtest.h>

#include "state/save_records.hpp"
#include "state/save_samples.hpp"

namespace crease::test {
namespace {

// One expected run of bytes and the offset where it must start. A row may be empty, as for an
// array without elements, and the next row then has the same offset.
struct Row {
    std::size_t offset;
    Bytes bytes;
};

Bytes le32(std::int32_t v) { return StreamBytes().i32(v).bytes(); }
// Length prefix and text together, so the row for "Config" is 7 bytes, a 6 and six letters, and
// moves the table from offset 98 to 105.
Bytes lps(std::string_view s) { return StreamBytes().lps(s).bytes(); }
// Characters without a prefix, for the library name, whose length byte has a row of its own.
Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }
// One byte for each flag, 1 for true and 0 for false, as the Boolean arrays lie in the file.
Bytes flags(const std::vector<bool>& v) { return Bytes(v.begin(), v.end()); }

// The rows must follow each other without gaps and cover the whole file.
void expectLayout(const Bytes& file, const std::vector<Row>& rows) {
    std::size_t next = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(row.offset, next) << "the row before offset " << row.offset << " has another size";
        // A row past the end must stop the check, because the iterators below would leave the
        // vector. ASSERT returns from this helper only, so the calling test goes on with its next
        // case.
        ASSERT_LE(row.offset + row.bytes.size(), file.size()) << "row at offset " << row.offset;
        const Bytes got(file.begin() + static_cast<std::ptrdiff_t>(row.offset),
                        file.begin() + static_cast<std::ptrdiff_t>(row.offset + row.bytes.size()));
        EXPECT_EQ(got, row.bytes) << "at offset " << row.offset;
        next = row.offset + row.bytes.size();
    }
    // Catches bytes left over after the last row, which no comparison of a row would see.
    EXPECT_EQ(next, file.size());
}

// The first 93 bytes, shared by the three files: a 17-byte stream header that names object 1 as
// the root and gives version 1.0, then the library record with id 2. The name starts at 23 and has
// 70 bytes, so the rows of each class begin at 23 + 70 = 93.
std::vector<Row> commonRows() {
    return {{0, {0x00}},
            {1, le32(1)},
            {5, le32(-1)},
            {9, le32(1)},
            {13, le32(0)},
            {17, {0x0C}},
            {18, le32(2)},
            {22, {70}},
            {23, text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")}};
}

// Everything behind the language shifts by its n bytes. The offsets hold only for n below 128,
// where the prefix at 162 takes one byte. With "es", n is 2, so quality lies at 165 and the end
// record at 175, which makes 176 bytes.
std::vector<Row> configRows(const ConfigRecord& c) {
    const std::size_t n = c.Language.size();
    auto rows = commonRows();
    // Row 144 has one type byte per member, 1 for a string and 0 for a primitive. Row 149 names
    // the kind of the four primitives alone, 8 for Int32 and 1 for Boolean. The 2 at 153 refers
    // back to the id of the library record.
    rows.insert(rows.end(), {{93, {0x05}},
                             {94, le32(1)},
                             {98, lps("Config")},
                             {105, le32(5)},
                             {109, lps("Language")},
                             {118, lps("quality")},
                             {126, lps("FlagColor")},
                             {136, lps("SFX")},
                             {140, lps("BGM")},
                             {144, {1, 0, 0, 0, 0}},
                             {149, {8, 8, 1, 1}},
                             {153, le32(2)},
                             {157, {0x06}},
                             {158, le32(3)},
                             {162, lps(c.Language)},
                             {163 + n, le32(c.quality)},
                             {167 + n, le32(c.FlagColor)},
                             {171 + n, {c.SFX}},
                             {172 + n, {c.BGM}},
                             {173 + n, {0x0B}}});
    return rows;
}

// Both members are arrays, so the class record holds only references to objects 3 and 4, and the
// arrays follow in that order. The length of the first moves all that comes after it: with 512
// stages and 20 chapters the second array record starts at 168 + 512 = 680 and the end record lies
// at 710.
std::vector<Row> starsRows(const StarsDataRecord& s) {
    const std::size_t l1 = s.StarsPerStage.size(), l2 = s.chapterLooked.size();
    auto rows = commonRows();
    rows.insert(rows.end(), {{93, {0x05}},
                             {94, le32(1)},
                             {98, lps("StarsData")},
                             {108, le32(2)},
                             {112, lps("StarsPerStage")},
                             {126, lps("chapterLooked")},
                             {140, {7, 7}},
                             {142, {2, 1}},
                             {144, le32(2)},
                             {148, {0x09, 3, 0, 0, 0}},
                             {153, {0x09, 4, 0, 0, 0}},
                             {158, {0x0F}},
                             {159, le32(3)},
                             {163, le32(static_cast<std::int32_t>(l1))},
                             {167, {0x02}},
                             {168, s.StarsPerStage},
                             {168 + l1, {0x0F}},
                             {169 + l1, le32(4)},
                             {173 + l1, le32(static_cast<std::int32_t>(l2))},
                             {177 + l1, {0x01}},
                             {178 + l1, flags(s.chapterLooked)},
                             {178 + l1 + l2, {0x0B}}});
    return rows;
}

// Privacy lies inside the class record as one byte at 147, while the hints are array object 3
// behind it. At 139 the 0 marks a primitive and the 7 an array of primitives; the two bytes at 141
// say that both are Boolean.
std::vector<Row> mobileRows(const MobileDataRecord& m) {
    const std::size_t l = m.UnlockedHintStage.size();
    auto rows = commonRows();
    rows.insert(rows.end(), {{93, {0x05}},
                             {94, le32(1)},
                             {98, lps("MobileData")},
                             {109, le32(2)},
                             {113, lps("Privacy")},
                             {121, lps("UnlockedHintStage")},
                             {139, {0, 7}},
                             {141, {1, 1}},
                             {143, le32(2)},
                             {147, {m.Privacy}},
                             {148, {0x09, 3, 0, 0, 0}},
                             {153, {0x0F}},
                             {154, le32(3)},
                             {158, le32(static_cast<std::int32_t>(l))},
                             {162, {0x01}},
                             {163, flags(m.UnlockedHintStage)},
                             {163 + l, {0x0B}}});
    return rows;
}

StarsDataRecord playedStars(std::size_t stages, std::size_t chapters) {
    StarsDataRecord r{std::vector<std::uint8_t>(stages, 0), std::vector<bool>(chapters, false)};
    for (std::size_t i = 0; i < stages; i += 3) r.StarsPerStage[i] = static_cast<std::uint8_t>(1 + i % 3);
    for (std::size_t i = 1; i < chapters; i += 2) r.chapterLooked[i] = true;
    return r;
}

MobileDataRecord playedMobile(bool consent, std::size_t stages) {
    MobileDataRecord r{consent, std::vector<bool>(stages, false)};
    // With 40 stages these are 0, 7, 14, 21, 28 and 35, so an array that is one place off does not
    // match.
    for (std::size_t i = 0; i < stages; i += 7) r.UnlockedHintStage[i] = true;
    return r;
}

TEST(SaveRecordLayout, ConfigMatchesTheFileTable) {
    for (const ConfigRecord& c : {ConfigRecord{}, ConfigRecord{"es", 2, 1, false, true},
                                  ConfigRecord{std::string(130, 'q'), -1, 7, true, false}}) {
        SCOPED_TRACE(c.Language);
        const Bytes file = encodeSaveRecord(c);
        // The language of 130 bytes needs a second prefix byte, which gives 174 + 130 + 1 = 305.
        // Only its size is checked here, because configRows counts on a prefix of one byte.
        EXPECT_EQ(file.size(), 174 + c.Language.size() + (c.Language.size() >= 128 ? 1 : 0));
        if (c.Language.size() < 128) expectLayout(file, configRows(c));
    }
    EXPECT_EQ(encodeSaveRecord(ConfigRecord{}).size(), 176u);
}

TEST(SaveRecordLayout, StarsMatchesTheFileTable) {
    // The pair of zeros keeps both array records with length 0, so that file still has 179 bytes.
    for (auto [stages, chapters] : {std::pair{512, 20}, {0, 0}, {3, 25}, {600, 1}}) {
        SCOPED_TRACE(std::to_string(stages) + " stages, " + std::to_string(chapters) + " chapters");
        const StarsDataRecord s = playedStars(stages, chapters);
        const Bytes file = encodeSaveRecord(s);
        EXPECT_EQ(file.size(), 179u + stages + chapters);
        expectLayout(file, starsRows(s));
    }
}

TEST(SaveRecordLayout, MobileMatchesTheFileTable) {
    for (auto [consent, stages] : {std::pair{false, 512}, {true, 512}, {true, 0}, {false, 40}}) {
        const MobileDataRecord m = playedMobile(consent, stages);
        const Bytes file = encodeSaveRecord(m);
        EXPECT_EQ(file.size(), 164u + stages);
        expectLayout(file, mobileRows(m));
    }
}

TEST(SaveRecordLayout, LanguageOfManyBytesTakesATwoByteLength) {
    const Bytes file = encodeSaveRecord(ConfigRecord{std::string(200, 'x'), 1, 0, true, true});
    EXPECT_EQ(file[162], 0xC8);  // 200 = 0x48 | continuation, then 1
    EXPECT_EQ(file[163], 0x01);
    EXPECT_EQ(decodeSaveRecord<ConfigRecord>(file, "config").Language, std::string(200, 'x'));
}

TEST(SaveRecordRoundTrip, WrittenRecordsReadBackTheSame) {
    // The last record adds a negative number and a character of three UTF-8 bytes.
    const ConfigRecord configs[] = {{}, {"es", 2, 1, false, true}, {"ja-\xE6\x97\xA5", -5, 2, false, false}};
    for (const auto& c : configs) EXPECT_EQ(decodeSaveRecord<ConfigRecord>(encodeSaveRecord(c), "c"), c);
    for (auto [stages, chapters] : {std::pair{512, 20}, {0, 0}, {1, 600}})
        EXPECT_EQ(decodeSaveRecord<StarsDataRecord>(encodeSaveRecord(playedStars(stages, chapters)), "s"),
                  playedStars(stages, chapters));
    for (bool consent : {false, true})
        EXPECT_EQ(decodeSaveRecord<MobileDataRecord>(encodeSaveRecord(playedMobile(consent, 512)), "m"),
                  playedMobile(consent, 512));
}

TEST(SaveRecordRoundTrip, SameValuesGiveTheSameBytes) {
    EXPECT_EQ(encodeSaveRecord(playedStars(512, 20)), encodeSaveRecord(playedStars(512, 20)));
    // One chapter fewer changes the length field and drops a byte, so the files must differ.
    EXPECT_NE(encodeSaveRecord(playedStars(512, 20)), encodeSaveRecord(playedStars(512, 19)));
}

TEST(SaveRecordRead, StreamsOfAnotherWriter) {
    // These streams do not have the offsets of the tables above, so decoding has to follow names,
    // ids and references.
    EXPECT_EQ(decodeSaveRecord<ConfigRecord>(dotNetConfig(), "config"), dotNetConfigValues());
    EXPECT_EQ(decodeSaveRecord<StarsDataRecord>(dotNetStars(), "stars"), dotNetStarsValues());
    EXPECT_EQ(decodeSaveRecord<MobileDataRecord>(dotNetMobile(), "mobile"), dotNetMobileValues());
}

TEST(SaveRecordRead, MembersInAnotherOrderAndUnknownMembers) {
    NrbfObject o = toNrbf(ConfigRecord{"es", 2, 1, false, true});
    // Now BGM comes first and Language last, and the added Volume belongs to no field of the
    // record. Decoding must pair members by name and pass over a name it does not know.
    std::reverse(o.members.begin(), o.members.end());
    o.members.push_back({"Volume", NrbfValue::int32(40)});
    EXPECT_EQ(decodeSaveRecord<ConfigRecord>(writeNrbf(o), "config"),
              (ConfigRecord{"es", 2, 1, false, true}));
}

TEST(SaveRecordRead, NonZeroBooleansAreTrue) {
    Bytes file = encodeSaveRecord(MobileDataRecord{false, std::vector<bool>(4, false)});
    // Offset 147 is Privacy, and the hints start at 163, so 164 is hint 1. The writer gives 1 for
    // true, but these other values must read as true as well.
    file[147] = 0x02;
    file[164] = 0xFF;
    const auto m = decodeSaveRecord<MobileDataRecord>(file, "mobile");
    EXPECT_TRUE(m.Privacy);
    EXPECT_EQ(m.UnlockedHintStage, (std::vector<bool>{false, true, false, false}));
}

}  // namespace
}  // namespace crease::test
