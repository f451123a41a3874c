// Writing and reading "/starsData.dat" in a temporary data folder, atomic replace included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/star_system.hpp"
#include "platform/content/data_folder.hpp"
#include "state/save_manager.hpp"

namespace {

// A temporary data folder for the length of one benchmark.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp writes the chosen name over the six X characters, so it needs a string it can
        // change; afterwards pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "crease-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        // The data folder is a process-wide setting, so only one BenchFolder should exist at a
        // time.
        crease::setDataFolder(folder_);
    }
    ~BenchFolder() {
        crease::setDataFolder("");
        std::filesystem::remove_all(folder_);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::string folder_;
};

void BM_SaveStars(benchmark::State& state) {
    // Declared first so that the folder is there for each save and is removed when the benchmark
    // returns.
    BenchFolder folder;
    crease::StarSystem::StagesStars[5] = 3;
    for (auto _ : state) crease::SaveManager::SaveStars();
}
BENCHMARK(BM_SaveStars)->Unit(benchmark::kMicrosecond);

void BM_LoadStars(benchmark::State& state) {
    BenchFolder folder;
    // The new folder is empty, so one save, outside the timing, gives the loads a file to read.
    crease::SaveManager::SaveStars();
    for (auto _ : state) benchmark::DoNotOptimize(crease::SaveManager::LoadStarsData());
}
BENCHMARK(BM_LoadStars)->Unit(benchmark::kMicrosecond);

}  // namespace
