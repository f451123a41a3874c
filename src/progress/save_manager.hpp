#pragma once

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace crease {

// Owns the three save files in the data folder. Saving copies the process-wide values into a
// fresh record and rewrites the whole file; loading copies a file's record back into them.
// There is no cache: the process-wide values are the working copy. A damaged file makes the
// load throw SaveFileError (file and byte offset) with every value left as it was.
//
// Arrays in a file keep their stored length; the game's tables have a fixed length, so a
// shorter stored array fills the rest with zeros and false, and entries past the table's end
// (no stage or chapter can reach them) are left out.
class SaveManager : public Component {
public:
    static void describe(TypeBuilder<SaveManager>& type);

    // Loads the stars, the mobile data and the configuration, in this order.
    void start() override;

    // "/starsData.dat": StarSystem.StagesStars and UnlockerStage.isWatched.
    static void SaveStars();
    // True when the file existed and was taken over; false (nothing changed) without a file.
    static bool LoadStarsData();
    // "/config.dat": the language, quality, flag colour and the two sound switches.
    static void SaveConfig();
    // SaveConfig for user-interface controls.
    void SaveConfigpublic();
    static bool LoadConfiguration();
    // "/mobile.dat": PrivacyPolicies.Privacy and HintStages.StagesHint.
    static void SaveMobileData();
    static bool LoadMobileData();
};

}  // namespace crease
