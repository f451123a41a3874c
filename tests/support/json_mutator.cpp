/*
 * Produces one damaged copy of a JSON text per call, with every choice drawn from a single seeded
 * generator. Two kinds of damage work on the raw text; the others parse it, list a pointer to each
 * value, pick a target and edit the tree. Damage that a tree cannot carry is put in as a marker
 * string and swapped for raw text after dumping. The order of draws is part of the result, so
 * adding or moving one changes what a seed produces.
 */
#include "support/json_mutator.hpp"

#include <array>
#include <vector>

namespace crease::test {

namespace {

using Json = nlohmann::json;

// Lists parents before their children, starting with the root, whose pointer is empty. The list
// therefore always has at least one entry for pickWhere to fall back on.
void collect(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& all) {
    all.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), at / it.key(), all);
    else if (j.is_array())
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, all);
}

// JSON that a json value cannot hold (infinities, nesting beyond any parser's patience) is
// spliced into the dumped text in place of this marker.
const std::string kMarker = "\"@@splice@@\"";

// Replaces the first marker only, quotes included, so the new text lands as bare JSON and not as a
// string.
std::string replaceMarker(std::string text, const std::string& with) {
    const std::size_t at = text.find(kMarker);
    if (at != std::string::npos) text.replace(at, kMarker.size(), with);
    return text;
}

// Builds the text in a loop, without recursion, so depth costs only memory. Depth 2 with square
// brackets around 1 gives [[1]].
std::string nested(std::size_t depth, const std::string& open, const std::string& close,
                   const std::string& inner) {
    std::string s;
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) s += open;
    s += inner;
    for (std::size_t i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

JsonMutator::JsonMutator(std::uint32_t seed, std::vector<std::string> names)
    : random_(seed), names_(std::move(names)) {
    // Keeps name() from calling pick with zero.
    if (names_.empty()) names_.push_back("NoSuchThing");
}

// The count must be at least one: with zero, count - 1 wraps around to the largest size and the
// index would fall outside the list.
std::size_t JsonMutator::pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

const std::string& JsonMutator::name() { return names_[pick(names_.size())]; }

JsonMutator::Mutation JsonMutator::mutate(const std::string& text) {
    static const std::array<const char*, 14> kinds = {
        "truncate", "changeByte", "wrongType",    "dropKey",     "renameKey",   "plantKey",     "hugeNumber",
        "infinity", "deepArray",  "deepChildren", "manyEntries", "unknownName", "badReference", "badPath"};
    Mutation m;
    m.kind = kinds[pick(kinds.size())];
    if (m.kind == "truncate" || text.empty()) {
        // An empty text has no byte to change and no value to parse, so whatever kind was drawn,
        // it is reported as a truncation.
        m.kind = "truncate";
        m.text = text.substr(0, pick(text.size() + 1));
        return m;
    }
    if (m.kind == "changeByte") {
        static const char bytes[] = {'{', '}', '[', ']', ',', ':', '"', '\\', '0', '-', 'e', '\0', '\xff'};
        m.text = text;
        // The list has no terminating zero, so sizeof counts exactly its 13 bytes, the zero byte
        // written in it among them.
        m.text[pick(m.text.size())] = bytes[pick(sizeof bytes)];
        return m;
    }
    // From here on the text must be valid JSON, since parse throws otherwise.
    Json doc = Json::parse(text);
    std::vector<Json::json_pointer> all;
    collect(doc, Json::json_pointer(), all);
    auto pickWhere = [&](auto accept) -> Json::json_pointer {
        std::vector<Json::json_pointer> fit;
        for (const auto& p : all)
            if (accept(doc.at(p))) fit.push_back(p);
        // When nothing fits, any value may be returned, so callers that need an object or array
        // check the type again before using it.
        return fit.empty() ? all[pick(all.size())] : fit[pick(fit.size())];
    };
    auto anyValue = [](const Json&) { return true; };
    auto isString = [](const Json& j) { return j.is_string(); };
    auto isNumber = [](const Json& j) { return j.is_number(); };
    auto isObject = [](const Json& j) { return j.is_object() && !j.empty(); };
    auto isArray = [](const Json& j) { return j.is_array() && !j.empty(); };
    Json::json_pointer at;
    std::string splice;

    if (m.kind == "wrongType") {
        at = pickWhere(anyValue);
        // The whole list is built before one value is picked, so both name() draws are spent
        // whichever value wins.
        const std::array<Json, 8> values = {Json("text"),
                                            Json(name()),
                                            Json(7),
                                            Json(-2.5),
                                            Json(true),
                                            Json(nullptr),
                                            Json::array({1, "x"}),
                                            Json::object({{name(), 1}})};
        doc.at(at) = values[pick(values.size())];
    } else if (m.kind == "plantKey") {
        at = pickWhere(isObject);
        // A member that already has this name is overwritten with 1.
        if (Json& o = doc.at(at); o.is_object()) o[name()] = 1;
    } else if (m.kind == "dropKey" || m.kind == "renameKey") {
        at = pickWhere(isObject);
        Json& o = doc.at(at);
        if (o.is_object() && !o.empty()) {
            auto it = o.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(pick(o.size())));
            // The key and value are copied first because erasing the member invalidates the
            // iterator.
            const std::string key = it.key();
            Json value = it.value();
            o.erase(key);
            if (m.kind == "renameKey") o["bogus_" + key] = std::move(value);
            // Reports the member by its old key, for a rename too, although the damaged text no
            // longer has it there.
            at = at / key;
        }
    } else if (m.kind == "hugeNumber") {
        at = pickWhere(isNumber);
        // Kept as text so that the reader gets these exact spellings; a json number would be
        // written out again in the library's own format.
        static const std::array<const char*, 16> numbers = {"1e20",
                                                            "-1e20",
                                                            "1e39",
                                                            "-3.5e38",
                                                            "1e308",
                                                            "-1e308",
                                                            "5e-324",
                                                            "9223372036854775807",
                                                            "-9223372036854775808",
                                                            "18446744073709551615",
                                                            "-2147483649",
                                                            "2147483648",
                                                            "4294967296",
                                                            "50000000",
                                                            "-1",
                                                            "0"};
        splice = numbers[pick(numbers.size())];
    } else if (m.kind == "infinity") {
        at = pickWhere(isNumber);
        static const std::array<const char*, 3> numbers = {"1e999", "-1e999", "NaN"};
        splice = numbers[pick(numbers.size())];
    } else if (m.kind == "deepArray") {
        // Shallow enough to pass some readers' limits, and far past every limit.
        static const std::array<std::size_t, 5> depths = {2, 20, 1000, 100000, 1000000};
        at = pickWhere(anyValue);
        // The deepest choice makes two million brackets around a single digit, about 2 MB of text.
        splice = nested(depths[pick(depths.size())], "[", "]", "1");
    } else if (m.kind == "deepChildren") {
        at = pickWhere(isObject);
        // Each level adds 29 characters, 27 to open and 2 to close, which comes to 2.9 MB. Every
        // level nests an object and an array, so a reader meets 200000 levels.
        splice = nested(100000, R"({"name": "n", "children": [)", "]}", "");
    } else if (m.kind == "manyEntries") {
        at = pickWhere(isArray);
        Json& a = doc.at(at);
        if (a.is_array() && !a.empty()) {
            static const std::array<int, 3> copies = {10, 1000, 5000};
            // A copy, not a reference, because push_back may move the array's elements. An array
            // of 3 entries grows to 13, 1003 or 5003.
            const Json item = a[pick(a.size())];
            for (int i = copies[pick(copies.size())]; i > 0; --i) a.push_back(item);
        }
    } else if (m.kind == "unknownName") {
        at = pickWhere(isString);
        doc.at(at) = name();
    } else if (m.kind == "badReference") {
        at = pickWhere(isString);
        static const std::array<const char*, 4> refs = {"/Nowhere/Missing", "../../../..", "", "."};
        doc.at(at) = refs[pick(refs.size())];
    } else {
        at = pickWhere(isString);
        static const std::array<const char*, 7> paths = {
            "/etc/passwd", "../../x",  "../../../../../etc/passwd", "art/../../outside.svg", "scenes",
            "./",          "/dev/zero"};
        doc.at(at) = paths[pick(paths.size())];
    }
    m.where = at.to_string();
    if (!splice.empty()) {
        // With the root as target, the splice is the whole document.
        if (at.empty()) {
            m.text = splice;
            return m;
        }
        // The marker goes in without its quotes, as dump adds them back. For {"a": 5} and 1e999
        // the dump holds "a": "@@splice@@", which then becomes "a": 1e999.
        doc.at(at) = kMarker.substr(1, kMarker.size() - 2);
    }
    m.text = splice.empty() ? doc.dump(1) : replaceMarker(doc.dump(1), splice);
    return m;
}

}  // namespace crease::test
