#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crease::test {

// Damages JSON files the way careless edits, broken tools and hostile authors do: cut short or
// with a byte changed, values of the wrong type, members dropped or planted, extreme and
// infinite numbers, deep nesting, arrays blown up, unknown names, references and paths to
// nowhere or out of the assets folder. Seeded, so a failing case reproduces from its seed.
// Deep nesting is spliced in as text, so no deep tree is ever built here.
class JsonMutator {
public:
    struct Mutation {
        std::string kind;   // e.g. "truncate", "hugeNumber"
        std::string where;  // JSON pointer of the damaged value, empty for text-level damage
        std::string text;   // the damaged file
    };

    // `names` are strings the file's reader must refuse (unknown keys, names, fields); without
    // them a made-up name is used.
    explicit JsonMutator(std::uint32_t seed, std::vector<std::string> names = {});

    Mutation mutate(const std::string& text);

private:
    std::size_t pick(std::size_t count);
    const std::string& name();

    std::mt19937 random_;
    std::vector<std::string> names_;
};

}  // namespace crease::test
