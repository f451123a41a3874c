/*
 * Gives each test a temporary directory as the data folder and helpers to read, write and list the
 * files in it. SetUp and TearDown both reset the process-wide state, so nothing carries over
 * between tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/data_folder.hpp"
#include "platform/base/process_state.hpp"

namespace crease::test {

// A fresh data folder and fresh process-wide values for each test.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crease-save-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the name can be copied to folder_ only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setDataFolder(folder_);
        ProcessState::resetAll();
    }
    void TearDown() override {
        setDataFolder("");
        std::filesystem::remove_all(folder_);
        ProcessState::resetAll();
    }

    // Adds no separator, so names must start with a slash, as in "/config.dat".
    std::string path(const char* name) const { return folder_ + name; }
    // A file that cannot be opened gives an empty vector, just like an empty file.
    std::vector<std::uint8_t> readBytes(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const char* name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

}  // namespace crease::test
