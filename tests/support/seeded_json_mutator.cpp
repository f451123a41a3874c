/*
 * Makes one damaged text from a JSON value, choosing the place and the kind of damage with a
 * seeded generator. Each call copies the value, gathers pointers to its nodes, applies a single
 * change and dumps the result. A kind that finds nothing suitable to change still returns its
 * label, with the document as it was.
 */
#include "support/seeded_json_mutator.hpp"

#include <limits>

namespace crease::test {

namespace {

using nlohmann::json;

constexpr const char* kNestMark = "@@nest-here@@";

// The pointers lead into the tree itself and hold only until its structure changes, so mutate
// makes one edit and then dumps. The root comes first, so all is never empty.
void collect(json& j, std::vector<json*>& all, std::vector<json*>& objects, std::vector<json*>& arrays) {
    all.push_back(&j);
    if (j.is_object()) objects.push_back(&j);
    if (j.is_array()) arrays.push_back(&j);
    if (j.is_structured())
        for (auto& child : j) collect(child, all, objects, arrays);
}

}  // namespace

SeededJsonMutator::SeededJsonMutator(std::uint32_t seed, std::vector<std::string> names)
    : rng_(seed), names_(std::move(names)) {
    // Names are picked by index throughout, so the list must have an entry.
    if (names_.empty()) names_.push_back("unknown");
}

json SeededJsonMutator::extremeNumber() {
    static const json numbers[] = {
        json(std::numeric_limits<std::int64_t>::max()),
        json(std::numeric_limits<std::int64_t>::min()),
        json(std::numeric_limits<std::uint64_t>::max()),
        json(2147483648LL),
        json(4294967296LL),
        json(50000000),
        json(-1),
        json(0),
        json(1.5),
        json(1e308),
        json(-1e308),
        json(5e-324),
    };
    return numbers[below(std::size(numbers))];
}

json SeededJsonMutator::oddValue() {
    switch (below(6)) {
        case 0: return json(names_[below(names_.size())]);
        case 1: return json(below(2) == 0);
        case 2: return json(nullptr);
        // The explicit array and object calls fix the type, which a bare braced list would leave
        // to the library's own deduction.
        case 3: return json::array({extremeNumber()});
        case 4: return json::object({{names_[below(names_.size())], 1}});
        default: return extremeNumber();
    }
}

SeededJsonMutator::Mutant SeededJsonMutator::mutate(const json& original) {
    json j = original;
    std::vector<json*> all, objects, arrays;
    collect(j, all, objects, arrays);
    // Drawn before the kind, even for kinds that ignore it, so this draw is part of every seed's
    // sequence.
    json& node = *all[below(all.size())];
    switch (below(9)) {
        case 0: {
            // The text-level kinds cut or alter the compact dump of the untouched original.
            const std::string text = original.dump();
            return {"truncated", text.substr(0, below(text.size()))};
        }
        case 1: {
            static const char bytes[] = {'{', '}', '[', ']', ',', ':', '"', '\\', '0', '-', 'e', '\0', '\xff'};
            std::string text = original.dump();
            if (!text.empty()) text[below(text.size())] = bytes[below(sizeof bytes)];
            return {"byte changed", text};
        }
        case 2: node = oddValue(); return {"wrong type", j.dump()};
        case 3: node = extremeNumber(); return {"extreme number", j.dump()};
        case 4: {
            // The pick covers empty objects too; one of those, or a document without objects,
            // leaves the text unchanged.
            json* obj = objects.empty() ? nullptr : objects[below(objects.size())];
            if (obj == nullptr || obj->empty()) return {"member dropped", j.dump()};
            auto it = obj->begin();
            std::advance(it, static_cast<long>(below(obj->size())));
            obj->erase(it);
            return {"member dropped", j.dump()};
        }
        case 5: {
            // A name the object already holds has its value replaced; otherwise a member is added.
            if (objects.empty()) return {"unknown member", j.dump()};
            (*objects[below(objects.size())])[names_[below(names_.size())]] = oddValue();
            return {"unknown member", j.dump()};
        }
        case 6: {
            std::vector<json*> strings;
            for (json* v : all)
                if (v->is_string()) strings.push_back(v);
            if (strings.empty()) return {"unknown name", j.dump()};
            *strings[below(strings.size())] = names_[below(names_.size())];
            return {"unknown name", j.dump()};
        }
        case 7: {
            static const std::size_t depths[] = {2, 20, 1000, 100000};
            const std::size_t depth = depths[below(std::size(depths))];
            // The node's own text is saved before the mark takes its place, and ends up inside the
            // brackets. At depth 2, a node 5 becomes [[5]]. Working on text avoids building and
            // dumping a tree 100000 levels deep.
            const std::string inner = node.dump();
            node = kNestMark;
            std::string text = j.dump();
            // dump writes the mark as a quoted string, so the quotes are searched for and replaced
            // along with it.
            const std::string mark = std::string("\"") + kNestMark + "\"";
            text.replace(text.find(mark), mark.size(), std::string(depth, '[') + inner + std::string(depth, ']'));
            return {"deep nesting", text};
        }
        default: {
            if (arrays.empty()) return {"entry repeated", j.dump()};
            json& list = *arrays[below(arrays.size())];
            if (list.empty()) return {"entry repeated", j.dump()};
            // Copied because push_back may move the elements a reference would point to.
            const json entry = list[below(list.size())];
            // A draw of 0 gives 1000 copies, any other draw 10, so a list of 3 entries grows to
            // 1003 or 13.
            const std::size_t copies = below(4) == 0 ? 1000 : 10;
            for (std::size_t i = 0; i < copies; ++i) list.push_back(entry);
            return {"entry repeated", j.dump()};
        }
    }
}

}  // namespace crease::test
