#pragma once

#include <cstdint>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace crease::test {

// Damages JSON files the way careless edits, broken tools and hostile authors do: cut short,
// values of the wrong type, keys dropped, huge and infinite numbers, deep nesting, unknown
// names, references and paths to nowhere or out of the assets folder. Seeded, so a failing
// case reproduces from its seed.
class JsonMutator {
public:
    struct Mutation {
        std::string kind;  // e.g. "truncate", "hugeNumber"
        std::string where; // JSON pointer of the damaged value, empty for text-level damage
        std::string text;  // the damaged file
    };

    explicit JsonMutator(std::uint32_t seed) : random_(seed) {}

    Mutation mutate(const std::string& text);

private:
    std::size_t pick(std::size_t count);

    std::mt19937 random_;
};

}  // namespace crease::test
