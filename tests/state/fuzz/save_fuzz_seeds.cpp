// Writes the fuzz target's seed corpus: the files the game's writer gives, and the streams
// another writer may give, one file each in the folder named on the command line.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "state/save_samples.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: crease-save-fuzz-seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& sample : crease::test::writerSamples()) {
        std::ofstream out(folder / (std::string(sample.name) + ".dat"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(sample.bytes.data()),
                  static_cast<std::streamsize>(sample.bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << (folder / sample.name) << '\n';
            return 1;
        }
    }
    return 0;
}
