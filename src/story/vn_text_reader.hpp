#pragma once

#include <string>
#include <vector>

#include "platform/content/text_asset.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {
namespace VNStory {

// Holds one story script in each language, keeps the one of the player's language and hands its
// statements out in order. The position is process-wide, shared by every reader.
class VNTextReader : public Component, public VNTextReaderState {
public:
    static void describe(TypeBuilder<VNTextReader>& t);
    void start() override;

    // The file of the player's language, where there is one.
    void SelectFile();
    // Reads `_TextFile` whole, without its line feeds, and cuts it into statements.
    void LoadFile();
    // The next statement, or "END" once they are used up.
    std::string GetNextLine();

    TextAssetPtr _TextFile;
    TextAssetPtr _TextFileESP;
    TextAssetPtr _TextFileENG;
    std::string text;
    std::vector<std::string> Lines;
};

}  // namespace VNStory
}  // namespace crease
