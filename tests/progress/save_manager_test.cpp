// The save manager: which values go to which file, first start, damaged files, the loads
// when its scene starts, and its operations for controls.
#include <gtest/gtest.h>

#include "ads/hint_stages.hpp"
#include "ads/privacy_policies.hpp"
#include "core/star_system.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/runtime.hpp"
#include "progress/save_manager.hpp"
#include "progress/save_records.hpp"
#include "progress/save_samples.hpp"
#include "progress/save_test_folder.hpp"
#include "progress/unlocker_stage.hpp"
#include "settings/flag_color.hpp"
#include "settings/language_selector.hpp"
#include "settings/resolution_manager.hpp"
#include "settings/sound_manager.hpp"

namespace crease::test {
namespace {

// Every saved process-wide value, to compare before and after.
struct Saved {
    std::string language;
    std::int32_t quality, flag;
    bool sfx, bgm, privacy;
    CheckedArray<std::uint8_t, 512> stars;
    CheckedArray<bool, 20> chapters;
    CheckedArray<bool, 512> hints;
    bool operator==(const Saved&) const = default;

    static Saved now() {
        // The values go in by position, so their order has to match the order of the members.
        // Three bools stand side by side here, and swapping two of them would still compile but
        // put a value under the wrong name.
        return {LanguageSelector::Language, ResolutionManager::quality, FlagColor::Color,
                SoundManager::SFX,          SoundManager::BGM,          PrivacyPolicies::Privacy,
                StarSystem::StagesStars,    UnlockerStage::isWatched,   HintStages::StagesHint};
    }
};

// Language, quality and SFX differ here from the initial "en", 1 and true, so a load that does
// nothing can't pass for one that worked. SFX and BGM get opposite values to tell their
// neighbouring bytes apart, and index 511 is the last of the 512 stages.
void setPlayedValues() {
    LanguageSelector::Language = "es";
    ResolutionManager::quality = 2;
    FlagColor::Color = 1;
    SoundManager::SFX = false;
    SoundManager::BGM = true;
    PrivacyPolicies::Privacy = true;
    StarSystem::StagesStars[5] = 3;
    StarSystem::StagesStars[511] = 1;
    UnlockerStage::isWatched[2] = true;
    HintStages::StagesHint[5] = true;
}

void saveAll() {
    SaveManager::SaveStars();
    SaveManager::SaveConfig();
    SaveManager::SaveMobileData();
}

// A runtime whose scene holds one SaveManager; its first frame runs the scene-start loads.
struct SaveScene {
    Runtime runtime{std::filesystem::temp_directory_path()};
    SaveScene() {
        auto scene = std::make_unique<Scene>("Menu", 0);
        scene->createObject("Saves").addComponent<SaveManager>();
        runtime.setActiveScene(std::move(scene));
    }
    void start() { runtime.frame(0.02f); }
};

using SaveManagerFiles = SaveFolderTest;

TEST_F(SaveManagerFiles, FirstStartLoadsNothingAndKeepsTheInitialValues) {
    const Saved initial = Saved::now();
    EXPECT_FALSE(SaveManager::LoadStarsData());
    EXPECT_FALSE(SaveManager::LoadMobileData());
    EXPECT_FALSE(SaveManager::LoadConfiguration());
    EXPECT_EQ(Saved::now(), initial);
    EXPECT_EQ(initial.language, "en");
    EXPECT_EQ(initial.quality, 1);
    EXPECT_TRUE(initial.sfx && initial.bgm);
    // A load that finds no file returns false and must not create one either.
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SaveManagerFiles, InitialValuesGiveTheFileSizes) {
    saveAll();
    // The two-letter language code is part of this size. "es" is as long as "en", so the byte
    // positions checked in the next test belong to the same layout.
    EXPECT_EQ(readBytes("/config.dat").size(), 176u);
    // Stars fill bytes 168 to 679 and chapter flags bytes 690 to 709; one closing byte makes 711.
    // The sizes depend on the table lengths, not on how many stages were played.
    EXPECT_EQ(readBytes("/starsData.dat").size(), 711u);
    EXPECT_EQ(readBytes("/mobile.dat").size(), 676u);
    EXPECT_EQ(folderEntries(),
              (std::vector<std::string>{"config.dat", "mobile.dat", "starsData.dat"}));
}

TEST_F(SaveManagerFiles, EachFileHoldsItsValues) {
    setPlayedValues();
    saveAll();
    const auto config = readBytes("/config.dat");
    EXPECT_EQ(config, encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true}));
    // Quality and flag are four-byte integers with the low byte first, so quality takes bytes 165
    // to 168 and the flag starts at 169. The two sound switches follow as single bytes at 173 and
    // 174.
    EXPECT_EQ(config[165], 2);
    EXPECT_EQ(config[169], 1);
    EXPECT_EQ(config[173], 0);
    EXPECT_EQ(config[174], 1);
    const auto stars = readBytes("/starsData.dat");
    EXPECT_EQ(stars[173], 3);            // stage 5
    EXPECT_EQ(stars[168 + 511], 1);      // the last stage
    EXPECT_EQ(stars[178 + 512 + 2], 1);  // chapter 2
    const auto mobile = readBytes("/mobile.dat");
    EXPECT_EQ(mobile[147], 1);  // consent
    // The hints start at byte 163, so stage 5 is at 163 + 5 = 168. The 512 hints end at byte 674,
    // and the last byte brings the file to 676.
    EXPECT_EQ(mobile[168], 1);  // hint of stage 5
    // Saving unchanged values again must give the same bytes, which also shows that a save
    // replaces the file and doesn't append to it.
    saveAll();
    EXPECT_EQ(readBytes("/starsData.dat"), stars);
}

TEST_F(SaveManagerFiles, LoadingBringsTheSavedValuesBack) {
    setPlayedValues();
    const Saved played = Saved::now();
    saveAll();
    // Puts the process-wide values back to their initial state. Without this step the comparison
    // at the end would hold even if the loads did nothing.
    ProcessState::resetAll();
    EXPECT_TRUE(SaveManager::LoadStarsData());
    EXPECT_TRUE(SaveManager::LoadMobileData());
    EXPECT_TRUE(SaveManager::LoadConfiguration());
    EXPECT_EQ(Saved::now(), played);
}

TEST_F(SaveManagerFiles, ADamagedFileThrowsAndChangesNothing) {
    for (const DamagedFile& d : damagedFiles()) {
        SCOPED_TRACE(d.kind);
        ProcessState::resetAll();
        // Played values stand in memory before the load, so a reader that assigns some fields
        // before it meets the damage, or falls back to defaults, shows up as a difference from the
        // snapshot.
        setPlayedValues();
        const Saved before = Saved::now();
        writeBytes(d.file, d.bytes);
        const std::string file = d.file;
        try {
            if (file == ConfigRecord::fileName)
                SaveManager::LoadConfiguration();
            else if (file == StarsDataRecord::fileName)
                SaveManager::LoadStarsData();
            else
                SaveManager::LoadMobileData();
            // Reached only when the load returned normally. The failure is not fatal, so the
            // remaining samples still run.
            ADD_FAILURE() << "loaded";
        } catch (const SaveFileError& e) {
            EXPECT_EQ(e.file(), path(d.file));
            EXPECT_EQ(e.offset(), d.offset);
        }
        EXPECT_EQ(Saved::now(), before);
        // Each sample leaves the folder without its file, so the next one is judged alone.
        std::filesystem::remove(path(d.file));
    }
}

TEST_F(SaveManagerFiles, ShorterArraysFillUpAndLongerOnesAreCut) {
    // Every entry starts non-zero, so an entry that the load leaves untouched can't be mistaken
    // for one it cleared.
    StarSystem::StagesStars.fill(2);
    UnlockerStage::isWatched.fill(true);
    HintStages::StagesHint.fill(true);
    std::vector<std::uint8_t> manyStars(600, 1);
    // Index 511 is the last entry that fits; the 88 values after it have to be dropped. Its 3
    // among the ones shows that the cut falls after the right entry.
    manyStars[511] = 3;
    writeBytes("/starsData.dat",
               encodeSaveRecord(StarsDataRecord{{3, 1}, std::vector<bool>(25, true)}));
    writeBytes("/mobile.dat", encodeSaveRecord(MobileDataRecord{true, {}}));
    ASSERT_TRUE(SaveManager::LoadStarsData());
    ASSERT_TRUE(SaveManager::LoadMobileData());
    EXPECT_EQ(StarSystem::StagesStars[0], 3);
    EXPECT_EQ(StarSystem::StagesStars[1], 1);
    EXPECT_EQ(StarSystem::StagesStars[2], 0);
    EXPECT_EQ(StarSystem::StagesStars[511], 0);
    // The file held 25 true flags and the table has room for 20, so exactly 20 arrive.
    EXPECT_EQ(std::count(UnlockerStage::isWatched.begin(), UnlockerStage::isWatched.end(), true),
              20);
    EXPECT_EQ(std::count(HintStages::StagesHint.begin(), HintStages::StagesHint.end(), true), 0);

    writeBytes("/starsData.dat", encodeSaveRecord(StarsDataRecord{manyStars, {}}));
    ASSERT_TRUE(SaveManager::LoadStarsData());
    EXPECT_EQ(StarSystem::StagesStars[511], 3);
    EXPECT_EQ(std::count(UnlockerStage::isWatched.begin(), UnlockerStage::isWatched.end(), true),
              0);
    // A save writes the whole tables again, so the size is back to 711 whatever array lengths the
    // loaded file had.
    SaveManager::SaveStars();
    EXPECT_EQ(readBytes("/starsData.dat").size(), 711u);
}

TEST_F(SaveManagerFiles, SceneStartLoadsAllThree) {
    setPlayedValues();
    const Saved played = Saved::now();
    saveAll();
    ProcessState::resetAll();
    SaveScene scene;
    scene.start();
    EXPECT_EQ(Saved::now(), played);
}

TEST_F(SaveManagerFiles, ADamagedStarsFileAtSceneStartStopsTheLaterLoads) {
    setPlayedValues();
    saveAll();
    ProcessState::resetAll();
    const Saved initial = Saved::now();
    // The other two files stay valid and hold played values. If the loads went on after the
    // failure, their values would appear and the comparison with the initial state would fail.
    writeBytes("/starsData.dat", {0x00, 0x01});
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    SaveScene scene;
    scene.start();
    // The sink refers to the local list of lines, so it is taken out before the list goes away.
    Log::setSink({});
    EXPECT_EQ(Saved::now(), initial);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SaveManager"), std::string::npos) << lines[0];
    // The file has two bytes, at positions 0 and 1, and the reported byte 2 is the place just
    // after them.
    EXPECT_NE(lines[0].find(path("/starsData.dat") + "', byte 2"), std::string::npos) << lines[0];
}

TEST_F(SaveManagerFiles, AnUnsavedSettingGoesBackOnlyWhenAConfigurationExists) {
    SoundManager::SFX = false;
    {
        // The inner block ends the first runtime before the second scene is built. No
        // configuration file exists yet, so this start has nothing to load and the switch stays
        // off.
        SaveScene scene;
        scene.start();
    }
    EXPECT_FALSE(SoundManager::SFX);
    SaveManager::SaveConfig();
    // Changed in memory but not saved: the next scene start reads the file and sets the switch
    // back to the stored false.
    SoundManager::SFX = true;
    SaveScene scene;
    scene.start();
    EXPECT_FALSE(SoundManager::SFX);
}

TEST_F(SaveManagerFiles, OperationsAreCalledByName) {
    const ComponentType* type = Registry::find("SaveManager");
    ASSERT_NE(type, nullptr);
    for (const char* op : {"SaveStars", "LoadStarsData", "SaveConfig", "SaveConfigpublic",
                           "LoadConfiguration", "SaveMobileData", "LoadMobileData"})
        EXPECT_NE(type->operation(op), nullptr) << op;

    SaveScene scene;
    // The manager's object is the only one the scene was given, so it is the first root.
    auto& manager = *scene.runtime.activeScene().roots()[0]->getComponent<SaveManager>();
    LanguageSelector::Language = "es";
    Registry::invoke(manager, "SaveConfigpublic", nullptr);
    // Moves the value away from the saved one, so that "es" at the end can come only from the
    // file.
    LanguageSelector::Language = "en";
    Registry::invoke(manager, "LoadConfiguration", nullptr);
    EXPECT_EQ(LanguageSelector::Language, "es");
}

}  // namespace
}  // namespace crease::test
