#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

// Owns the three save files in the data folder. Saving copies the process-wide values into a
// fresh record and rewrites the whole file; loading copies a file's record back into them.
// There is no cache: the process-wide values are the working copy.
//
// Nothing here throws for a file. Each save keeps the file it replaces as a backup; a save
// that fails is logged, shown to the player as a notice and written again with the next save.
// A file that does not read is moved aside (never deleted) and its backup loaded instead, with
// a notice; with neither, the load reports false and every value stays as it was. Loaded
// values outside their ranges are taken as the nearest valid ones and logged. The first use
// of the data folder removes temporaries that saves cut short left behind.
//
// Arrays in a file keep their stored length; the game's tables have a fixed length, so a
// shorter stored array fills the rest with zeros and false, and entries past the table's end
// (no stage or chapter can reach them) are left out.
//
// While a failed save of a file waits to be written again, loading that file changes nothing
// and reports true: the values in memory are newer than the file, and there is one.
class SaveManager : public Component {
public:
    static void describe(TypeBuilder<SaveManager>& type);

    // Loads the stars, the mobile data and the configuration, in this order.
    void start() override;

    // "/starsData.dat": StarSystem.StagesStars and UnlockerStage.isWatched.
    static void SaveStars();
    // True when the file (or its backup) was taken over; false (nothing changed) without one.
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
