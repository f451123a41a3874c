/*
 * Turns a content path into a file inside the assets folder and reads JSON from it under fixed
 * limits. readContentJson gets the path from contentFilePath, opens the file and hands the stream
 * to parseContentJson, which scans the text for nesting before it builds the tree. Path faults
 * start as std::invalid_argument and become ContentError in readContentJson.
 */
#include "platform/content/content_file.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/base/errors.hpp"

namespace crease {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Compares whole path components, not characters, so "/a/assets" does not contain "/a/assets2/x".
bool within(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return true;
}

// Counts nesting while scanning, so that a deep value is refused before any tree is built.
class NestingScan final : public nlohmann::json_sax<Json> {
public:
    bool tooDeep = false;
    bool syntaxError = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        syntaxError = true;
        return false;
    }

private:
    bool enter() {
        // A false result stops the SAX parser: with a limit of 64, the 65th open bracket sets the
        // flag and ends the scan there.
        if (++depth_ > ContentLimits::kMaxNesting) tooDeep = true;
        return !tooDeep;
    }
    bool leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

fs::path contentFilePath(const fs::path& assetsDir, const std::string& relative) {
    if (relative.empty()) throw std::invalid_argument("expected a file path, got an empty one");
    if (relative.find('\0') != std::string::npos)
        throw std::invalid_argument("a file path cannot hold a NUL character");
    const fs::path p(relative);
    if (p.has_root_name() || p.has_root_directory())
        throw std::invalid_argument("file path '" + relative + "' must be relative to the assets folder");
    // Normalising leaves ".." only at the front of a relative path: "a/../b.json" becomes
    // "b.json", but "a/../../b.json" becomes "../b.json", which the check on the first component
    // refuses.
    const fs::path normal = p.lexically_normal();
    if (normal.empty() || normal == ".")
        throw std::invalid_argument("file path '" + relative + "' names no file");
    if (*normal.begin() == "..")
        throw std::invalid_argument("file path '" + relative + "' leaves the assets folder");
    const fs::path full = assetsDir / normal;
    std::error_code ec;
    // The checks above work on text and cannot see symbolic links, so both paths are resolved on
    // disk. weakly_canonical accepts a path whose end does not exist, so a missing file is
    // reported on opening instead.
    const fs::path root = fs::weakly_canonical(assetsDir, ec);
    const fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (!ec && !within(root, real))
        throw std::invalid_argument("file path '" + relative + "' leads out of the assets folder");
    return full;
}

Json parseContentJson(std::istream& in, const std::string& name) {
    std::string text;
    char buffer[65536];
    // The last block is usually short and makes read() fail; gcount() still lets its bytes
    // through, and the next round, with none, ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so no more than 64 KiB beyond the limit is ever held.
        if (text.size() > ContentLimits::kMaxFileBytes)
            throw ContentError(name + ": larger than " + std::to_string(ContentLimits::kMaxFileBytes >> 20) +
                               " MiB");
    }
    NestingScan scan;
    // The return value is not needed: malformed text fails again in Json::parse, whose message
    // goes into the ContentError.
    Json::sax_parse(text, &scan);
    if (scan.tooDeep)
        throw ContentError(name + ": nested deeper than " + std::to_string(ContentLimits::kMaxNesting) +
                           " levels");
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw ContentError(name + ": " + e.what());
    }
}

Json readContentJson(const fs::path& assetsDir, const std::string& relative) {
    fs::path file;
    try {
        file = contentFilePath(assetsDir, relative);
    } catch (const std::invalid_argument& e) {
        throw ContentError(relative + ": " + e.what());
    }
    std::error_code ec;
    // On POSIX systems a folder can open as a stream and fail only when read, so it is refused by
    // name first.
    if (fs::is_directory(file, ec)) throw ContentError(relative + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(relative + ": cannot be opened");
    return parseContentJson(in, relative);
}

}  // namespace crease
