#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crease::test {

// Damaged variants of a JSON file, the same for the same seed: the text cut short or with a
// byte changed, a value of the wrong type, an extreme number, a member dropped, an unknown
// member or name planted, a value nested deep (to 100,000 levels), an array entry repeated.
// Deep nesting is written as text, so no deep tree is ever built here.
class SeededJsonMutator {
public:
    struct Mutant {
        const char* kind;
        std::string text;
    };

    // `names` are strings the file's reader must refuse (unknown keys, names, fields).
    SeededJsonMutator(std::uint32_t seed, std::vector<std::string> names);

    Mutant mutate(const nlohmann::json& original);

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    nlohmann::json oddValue();
    nlohmann::json extremeNumber();

    std::mt19937 rng_;
    std::vector<std::string> names_;
};

}  // namespace crease::test
