/*
 * Cuts a story script into statements at its semicolons and hands them out one at a time. start()
 * rewinds the shared position, picks the file for the language and loads it, in that order,
 * because LoadFile() reads whatever _TextFile then holds. GetNextLine() moves the position on with
 * each statement it takes.
 */
#include "story/vn_text_reader.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {
namespace VNStory {

void VNTextReader::describe(TypeBuilder<VNTextReader>& t) {
    t.field("_TextFile", &VNTextReader::_TextFile)
        .field("_TextFileESP", &VNTextReader::_TextFileESP)
        .field("_TextFileENG", &VNTextReader::_TextFileENG);
}

void VNTextReader::start() {
    _pointer = 0;
    SelectFile();
    LoadFile();
}

// For a language other than these two, _TextFile stays as it was set.
void VNTextReader::SelectFile() {
    if (LanguageSelectorState::Language == "en")
        _TextFile = _TextFileENG;
    else if (LanguageSelectorState::Language == "es")
        _TextFile = _TextFileESP;
}

void VNTextReader::LoadFile() {
    if (!_TextFile)
        throw std::runtime_error("VNTextReader on '" + gameObject().path() + "' has no script file");
    text = _TextFile->text();
    // Line breaks in the file only lay the script out; carriage returns are kept.
    std::erase(text, '\n');
    Lines.clear();
    std::size_t begin = 0;
    // "a;b;" gives "a", "b" and, from the push after the loop, an empty last statement.
    for (std::size_t end = text.find(';'); end != std::string::npos; end = text.find(';', begin)) {
        Lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    Lines.push_back(text.substr(begin));
}

std::string VNTextReader::GetNextLine() {
    if (_pointer >= static_cast<std::int64_t>(Lines.size())) return "END";
    // A negative position, which nothing in the game writes, throws here.
    std::string line = Lines.at(static_cast<std::size_t>(_pointer));
    ++_pointer;
    return line;
}

}  // namespace VNStory

CREASE_COMPONENT(VNStory::VNTextReader, "VNTextReader");

}  // namespace crease
