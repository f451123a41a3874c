/*
 * Puts one input through the stream reader, the JSON form, the writer and the three record types.
 * A SaveFileError from the first read ends the check, since there is then no object to go on with.
 * A result that contradicts an earlier one goes to broken, which aborts the process so that a
 * fuzzer sees a crash.
 */
#include "state/fuzz/save_input_check.hpp"

#include <cstdio>
#include <cstdlib>

#include "state/nrbf.hpp"
#include "state/save_json.hpp"
#include "state/save_records.hpp"

namespace crease::test {
namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "save input check failed: %s\n", what);
    std::abort();
}

bool sameValue(const NrbfValue& a, const NrbfValue& b) {
    return a.kind == b.kind && a.type == b.type && a.bits == b.bits && a.text == b.text &&
           a.elements == b.elements;
}

// Whatever the reader gives, the writer writes, and it reads back the same.
void checkRewrite(const NrbfObject& object) {
    // An object with a null member is passed over, so the rewrite rule is held only for objects
    // whose members all have a value.
    for (const auto& m : object.members)
        if (m.value.kind == NrbfValue::Kind::Null) return;
    const NrbfObject again = readNrbf(writeNrbf(object), "rewritten");
    if (again.className != object.className || again.members.size() != object.members.size())
        broken("a rewritten object has another class or member count");
    for (std::size_t i = 0; i < again.members.size(); ++i)
        if (again.members[i].name != object.members[i].name ||
            !sameValue(again.members[i].value, object.members[i].value))
            broken("a rewritten member differs");
}

template <class Record>
void checkRecord(const NrbfObject& object, std::size_t inputSize) {
    Record record;
    try {
        fromNrbf(object, "input", record);
    } catch (const SaveFileError& e) {
        if (e.offset() > inputSize) broken("a record error lies past the input");
        return;
    }
    // Stands outside the try, so a SaveFileError from reading our own encoding escapes and does
    // not count as an allowed failure.
    if (!(decodeSaveRecord<Record>(encodeSaveRecord(record), "rewritten") == record))
        broken("a record does not read back the same");
}

}  // namespace

void checkSaveInput(std::span<const std::uint8_t> input) {
    NrbfObject object;
    try {
        object = readNrbf(input, "input");
    } catch (const SaveFileError& e) {
        // An offset equal to the size is allowed, as it marks the end where a cut input runs out.
        if (e.offset() > input.size()) broken("a stream error lies past the input");
        return;
    }
    if (object.offset >= input.size()) broken("the record lies past the input");
    // The text is dropped; the call is made so that an object that cannot be turned into JSON
    // throws here.
    nrbfToJson(object).dump();
    checkRewrite(object);
    checkRecord<ConfigRecord>(object, input.size());
    checkRecord<StarsDataRecord>(object, input.size());
    checkRecord<MobileDataRecord>(object, input.size());
}

}  // namespace crease::test
