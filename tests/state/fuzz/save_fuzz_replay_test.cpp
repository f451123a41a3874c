#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "state/fuzz/save_input_check.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// The inputs the fuzzer keeps (corpus) and the ones that once broke the reader (regressions)
// go through the fuzz target's own check on every test run, in every build.
TEST(SaveFuzzInputs, CorpusAndRegressionsReadOrFailCleanly) {
    const fs::path root = fs::path(CREASE_TEST_FIXTURES) / "state" / "fuzz";
    int corpus = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        if (!fs::exists(root / folder)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(root / folder)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            std::ifstream in(f, std::ios::binary);
            std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            checkSaveInput(bytes);
            if (std::string_view(folder) == "corpus") ++corpus;
        }
    }
    EXPECT_GT(corpus, 0);
}

}  // namespace
}  // namespace crease::test
