// The save manager: which values go to which file, first start, damaged files, the loads
// when its scene starts, and its operations for controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ads/hint_stages.hpp"
#include "ads/privacy_policies.hpp"
#include "core/star_system.hpp"
#include "platform/base/log.hpp"
#include "platform/ui/notice_board.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "state/save_manager.hpp"
#include "state/save_records.hpp"
#include "state/save_samples.hpp"
#include "state/save_test_folder.hpp"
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
    // Compares every field, and so each element of the three arrays.
    bool operator==(const Saved&) const = default;

    // The values must follow the order of the fields. The two integers share a type, as do the
    // three booleans, so swapping two of them would still compile.
    static Saved now() {
        return {LanguageSelector::Language, ResolutionManager::quality, FlagColor::Color,
                SoundManager::SFX,          SoundManager::BGM,          PrivacyPolicies::Privacy,
                StarSystem::StagesStars,    UnlockerStage::isWatched,   HintStages::StagesHint};
    }
};

void setPlayedValues() {
    LanguageSelector::Language = "es";
    ResolutionManager::quality = 2;
    FlagColor::Color = 1;
    // SFX and BGM get opposite values, so a save or load that mixes them up is noticed.
    SoundManager::SFX = false;
    SoundManager::BGM = true;
    PrivacyPolicies::Privacy = true;
    StarSystem::StagesStars[5] = 3;
    // 511 is the last valid index, which catches an array written or read one element short.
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
    // The loads run in this first frame and not in the constructor, so a test can still change
    // values or files between the two.
    void start() { runtime.frame(0.02f); }
};

using SaveManagerFiles = SaveFolderTest;

TEST_F(SaveManagerFiles, FirstStartLoadsNothingAndKeepsTheInitialValues) {
    const Saved initial = Saved::now();
    EXPECT_FALSE(SaveManager::LoadStarsData());
    EXPECT_FALSE(SaveManager::LoadMobileData());
    EXPECT_FALSE(SaveManager::LoadConfiguration());
    // A load that finds no file returns false and leaves the values alone; it does not reset them.
    EXPECT_EQ(Saved::now(), initial);
    EXPECT_EQ(initial.language, "en");
    EXPECT_EQ(initial.quality, 1);
    EXPECT_TRUE(initial.sfx && initial.bgm);
    // Loading must not create files, or the next start would no longer count as a first one.
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SaveManagerFiles, InitialValuesGiveTheFileSizes) {
    saveAll();
    // This size holds for a language of two letters; a longer name makes the file longer.
    EXPECT_EQ(readBytes("/config.dat").size(), 176u);
    // The star counts start at byte 168 and take 512 bytes, the chapters start at byte 690 and
    // take 20, and one last byte gives 711.
    EXPECT_EQ(readBytes("/starsData.dat").size(), 711u);
    // The hints start at byte 163 and take 512 bytes, up to 675; one last byte gives 676.
    EXPECT_EQ(readBytes("/mobile.dat").size(), 676u);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"config.dat", "mobile.dat", "starsData.dat"}));
}

TEST_F(SaveManagerFiles, EachFileHoldsItsValues) {
    setPlayedValues();
    saveAll();
    const auto config = readBytes("/config.dat");
    EXPECT_EQ(config, encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true}));
    // Quality takes the four bytes from 165 and the flag the four from 169, lowest byte first; SFX
    // and BGM take one byte each at 173 and 174. These offsets hold because "es" has two letters.
    EXPECT_EQ(config[165], 2);
    EXPECT_EQ(config[169], 1);
    EXPECT_EQ(config[173], 0);
    EXPECT_EQ(config[174], 1);
    const auto stars = readBytes("/starsData.dat");
    // One byte for each stage from 168 on, so stage 5 is at 168 + 5 = 173.
    EXPECT_EQ(stars[173], 3);            // stage 5
    EXPECT_EQ(stars[168 + 511], 1);      // the last stage
    EXPECT_EQ(stars[178 + 512 + 2], 1);  // chapter 2
    const auto mobile = readBytes("/mobile.dat");
    EXPECT_EQ(mobile[147], 1);  // consent
    EXPECT_EQ(mobile[168], 1);  // hint of stage 5
    // Unchanged values must give the same bytes again, since other tests compare whole files.
    saveAll();
    EXPECT_EQ(readBytes("/starsData.dat"), stars);
}

TEST_F(SaveManagerFiles, LoadingBringsTheSavedValuesBack) {
    setPlayedValues();
    const Saved played = Saved::now();
    saveAll();
    // Puts the initial values back, so that a match with the played ones can come only from the
    // files.
    ProcessState::resetAll();
    EXPECT_TRUE(SaveManager::LoadStarsData());
    EXPECT_TRUE(SaveManager::LoadMobileData());
    EXPECT_TRUE(SaveManager::LoadConfiguration());
    EXPECT_EQ(Saved::now(), played);
}

// Loads one file by its name, as the operation of that file does.
bool loadFile(const std::string& file) {
    if (file == ConfigRecord::fileName) return SaveManager::LoadConfiguration();
    if (file == StarsDataRecord::fileName) return SaveManager::LoadStarsData();
    // Any name that is neither of the two above ends up here, so a new kind of save file needs a
    // branch of its own.
    return SaveManager::LoadMobileData();
}

TEST_F(SaveManagerFiles, ADamagedFileWithoutBackupIsKeptAsideAndChangesNothing) {
    for (const DamagedFile& d : damagedFiles()) {
        SCOPED_TRACE(d.kind);
        ProcessState::resetAll();
        // Values other than the initial ones show whether a failed load wrongly resets something.
        setPlayedValues();
        const Saved before = Saved::now();
        writeBytes(d.file, d.bytes);
        EXPECT_FALSE(loadFile(d.file));
        EXPECT_EQ(Saved::now(), before);
        const std::string aside = std::string(d.file) + ".damaged-1";
        EXPECT_EQ(readBytes(aside.c_str()), d.bytes);
        // The damaged file is moved and not copied; its old name is free for the next save.
        EXPECT_FALSE(std::filesystem::exists(path(d.file)));
        // Exactly one notice for each damaged file, with none left over from the pass before.
        ASSERT_EQ(NoticeBoard::shown().size(), 1u);
        // The name in the table starts with a slash and the notice gives it without one, so the
        // search skips the first character.
        EXPECT_NE(NoticeBoard::shown()[0].find(d.file + 1), std::string::npos) << NoticeBoard::shown()[0];
        // Frees the name damaged-1; otherwise a later case for the same file would be set aside as
        // damaged-2.
        std::filesystem::remove(path(aside.c_str()));
    }
}

TEST_F(SaveManagerFiles, EverySaveKeepsThePreviousGoodFileAsItsBackup) {
    saveAll();
    const auto first = readBytes("/starsData.dat");
    setPlayedValues();
    saveAll();
    const auto second = readBytes("/starsData.dat");
    // The first save had nothing to back up. The second turned that file into the backup before
    // writing its own.
    EXPECT_EQ(readBytes("/starsData.dat.bak"), first);
    EXPECT_EQ(second,
              encodeSaveRecord(StarsDataRecord{
                  std::vector<std::uint8_t>(StarSystem::StagesStars.begin(), StarSystem::StagesStars.end()),
                  std::vector<bool>(UnlockerStage::isWatched.begin(), UnlockerStage::isWatched.end())}));
    // A save with unchanged values still moves the files on: the backup becomes the second file
    // too, and the first is gone.
    SaveManager::SaveStars();
    EXPECT_EQ(readBytes("/starsData.dat"), second);
    EXPECT_EQ(readBytes("/starsData.dat.bak"), second);
    EXPECT_EQ(folderEntries(),
              (std::vector<std::string>{"config.dat", "config.dat.bak", "mobile.dat", "mobile.dat.bak",
                                        "starsData.dat", "starsData.dat.bak"}));
}

TEST_F(SaveManagerFiles, ACutFileGivesWayToItsBackupAndIsNeverOverwritten) {
    setPlayedValues();
    saveAll();
    const Saved played = Saved::now();
    // Changed after the snapshot, so only the main stars file gets this star, while the backup
    // made by the next save holds exactly the played values.
    StarSystem::StagesStars[6] = 2;
    saveAll();
    std::map<std::string, std::vector<std::uint8_t>> cut;
    for (const char* file : {"/config.dat", "/starsData.dat", "/mobile.dat"}) {
        auto bytes = readBytes(file);
        // Dropping the last byte leaves all values readable but the record unfinished, which must
        // already count as damaged.
        bytes.pop_back();
        writeBytes(file, bytes);
        cut[file] = bytes;
    }
    ProcessState::resetAll();
    SaveScene scene;
    scene.start();
    // Equal to the played values means that stage 6 is back at 0: everything came from the backups
    // and nothing from the cut files.
    EXPECT_EQ(Saved::now(), played);
    // One notice for each of the three files.
    EXPECT_EQ(NoticeBoard::shown().size(), 3u);
    for (const auto& [file, bytes] : cut) EXPECT_EQ(readBytes((file + ".damaged-1").c_str()), bytes) << file;

    // The next loads take the backup again, quietly; the next save writes the file anew.
    NoticeBoard::show("seen");
    // The main file has been moved away by now, so this load succeeds through the backup alone.
    EXPECT_TRUE(SaveManager::LoadStarsData());
    // Three notices from the start and "seen" make four; the repeated load added none.
    EXPECT_EQ(NoticeBoard::shown().size(), 4u);
    StarSystem::StagesStars[7] = 1;
    SaveManager::SaveStars();
    // Stage 5 was restored from the backup and must still be in the new file next to the star just
    // added.
    EXPECT_EQ(decodeSaveRecord<StarsDataRecord>(readBytes("/starsData.dat"), "").StarsPerStage[5], 3);

    // A second damaged copy keeps the first.
    writeBytes("/starsData.dat", {0, 1});
    EXPECT_TRUE(SaveManager::LoadStarsData());
    EXPECT_EQ(readBytes("/starsData.dat.damaged-1"), cut["/starsData.dat"]);
    EXPECT_EQ(readBytes("/starsData.dat.damaged-2"), (std::vector<std::uint8_t>{0, 1}));
    // Two bytes make no record, so the 3 comes from the backup once more.
    EXPECT_EQ(StarSystem::StagesStars[5], 3);
}

TEST_F(SaveManagerFiles, AFileThatDoesNotReadIsSetAsideBeforeASaveReplacesIt) {
    writeBytes("/starsData.dat", {0, 1, 2});
    StarSystem::StagesStars[3] = 1;
    // No load came before this, so the save itself has to check the file it is about to replace.
    SaveManager::SaveStars();
    EXPECT_EQ(readBytes("/starsData.dat.damaged-1"), (std::vector<std::uint8_t>{0, 1, 2}));
    // A file that does not read must not become the backup, where it could push out a good one.
    EXPECT_FALSE(std::filesystem::exists(path("/starsData.dat.bak")));
    // Stage 3 is at 168 + 3 = 171; the new save went through despite the damaged file.
    EXPECT_EQ(readBytes("/starsData.dat")[168 + 3], 1);
}

TEST_F(SaveManagerFiles, AFailedSaveTellsThePlayerAndIsRetriedWithTheNextSave) {
    writeBytes("/not-a-folder", {1});
    // The folder path names a regular file, so every write below it fails.
    setDataFolder(folder_ + "/not-a-folder");
    StarSystem::StagesStars[4] = 2;
    // A failed save is reported through the notice board and not thrown, so the code that asked
    // for it carries on.
    EXPECT_NO_THROW(SaveManager::SaveStars());
    EXPECT_EQ(NoticeBoard::shown(),
              std::vector<std::string>{
                  "Progress could not be saved: the save folder is missing or is not a folder"});

    setDataFolder(folder_);
    StarSystem::StagesStars[4] = 3;  // not saved itself: the retry writes what failed
    // Saving another file also retries the stars that are still waiting.
    SaveManager::SaveConfig();
    EXPECT_EQ(readBytes("/config.dat"), encodeSaveRecord(ConfigRecord{}));
    // 2 and not 3: the retry writes the values as they were when the save failed, not the current
    // ones.
    EXPECT_EQ(readBytes("/starsData.dat")[168 + 4], 2);
    EXPECT_EQ(NoticeBoard::shown().back(), "Progress saved.");
    SaveManager::SaveMobileData();
    // The failure and the one success make two; with nothing left waiting, a further save
    // announces nothing.
    EXPECT_EQ(NoticeBoard::shown().size(), 2u);
    EXPECT_EQ(readBytes("/starsData.dat")[168 + 4], 2);
}

TEST_F(SaveManagerFiles, ALoadWhileAFailedSaveWaitsKeepsTheProgressThatIsNotWrittenYet) {
    StarSystem::StagesStars[4] = 1;
    // Puts an older stars file with 1 in the good folder, so the load further down has something
    // that could undo the newer 2.
    SaveManager::SaveStars();
    writeBytes("/not-a-folder", {1});
    setDataFolder(folder_ + "/not-a-folder");
    StarSystem::StagesStars[4] = 2;
    SaveManager::SaveStars();

    setDataFolder(folder_);
    EXPECT_TRUE(SaveManager::LoadStarsData()) << "there is a stars file";
    SaveScene scene;
    scene.start();
    EXPECT_EQ(StarSystem::StagesStars[4], 2) << "the older file must not undo the star";
    // Any save retries the waiting one, so the 2 reaches the stars file here.
    SaveManager::SaveConfig();
    EXPECT_EQ(readBytes("/starsData.dat")[168 + 4], 2);
    // Cleared in memory only, so the 2 below can come only from the file.
    StarSystem::StagesStars[4] = 0;
    EXPECT_TRUE(SaveManager::LoadStarsData());
    EXPECT_EQ(StarSystem::StagesStars[4], 2) << "once written, the file loads again";
}

TEST_F(SaveManagerFiles, AFolderThatCannotBeReadTellsThePlayerAndLoadsNothing) {
    writeBytes("/not-a-folder", {1});
    setDataFolder(folder_ + "/not-a-folder");
    const Saved before = Saved::now();
    // Returns false as on a first start, but that one is silent; here the player must learn that
    // saved progress may exist and could not be reached.
    EXPECT_FALSE(SaveManager::LoadStarsData());
    EXPECT_EQ(Saved::now(), before);
    EXPECT_EQ(NoticeBoard::shown(),
              std::vector<std::string>{
                  "Progress could not be loaded: the save folder is missing or is not a folder"});
}

TEST_F(SaveManagerFiles, StoredValuesOutOfRangeLoadAsTheNearestValidOnes) {
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    std::vector<std::uint8_t> stars(512, 0);
    stars[1] = 255;
    stars[2] = 4;
    stars[3] = 3;
    writeBytes("/starsData.dat", encodeSaveRecord(StarsDataRecord{stars, std::vector<bool>(20, false)}));
    ASSERT_TRUE(SaveManager::LoadStarsData());
    EXPECT_EQ(StarSystem::StagesStars[1], 3);
    EXPECT_EQ(StarSystem::StagesStars[2], 3);
    // 255 and 4 both become 3 and the stored 3 stays, so the total is 3 + 3 + 3 = 9.
    EXPECT_EQ(StarSystem::GetStarsTotalStatic(), 9);

    struct Case {
        ConfigRecord stored;
        ConfigRecord loaded;
    };
    // Quality is held between 1 and 2 and the flag between 0 and 2: 0 and -5 give quality 1, 7
    // gives 2, and flags -1 and 9 give 0 and 2. The language ignores case and drops a region, so
    // "ES" and "es-MX" give "es"; an unknown or empty one gives "en".
    const Case cases[] = {
        {{"es", 2, 1, false, true}, {"es", 2, 1, false, true}},
        {{"en", 0, -1, true, true}, {"en", 1, 0, true, true}},
        {{"es", 7, 9, true, false}, {"es", 2, 2, true, false}},
        {{"ES", -5, 3, true, true}, {"es", 1, 2, true, true}},
        {{"es-MX", 1, 0, true, true}, {"es", 1, 0, true, true}},
        {{"fr", 1, 0, true, true}, {"en", 1, 0, true, true}},
        {{"", 1, 0, true, true}, {"en", 1, 0, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.Language + " " + std::to_string(c.stored.quality));
        writeBytes("/config.dat", encodeSaveRecord(c.stored));
        ASSERT_TRUE(SaveManager::LoadConfiguration());
        EXPECT_EQ((ConfigRecord{LanguageSelector::Language, ResolutionManager::quality, FlagColor::Color,
                                SoundManager::SFX, SoundManager::BGM}),
                  c.loaded);
    }
    // The sink writes into the local list, so it is removed before that list goes out of scope.
    Log::setSink({});
    auto logged = [&](const char* text) {
        return std::ranges::any_of(lines,
                                   [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Stages 1 and 2 are both too high, yet they share one log line that names the first.
    EXPECT_TRUE(logged("2 star counts above 3 taken as 3 (the first at stage 1)"));
    EXPECT_TRUE(logged("quality 7 is out of range; 2 taken"));
    EXPECT_TRUE(logged("language \"fr\" is not known; \"en\" taken"));
    // Corrected values are only logged; the player gets no notice, since the file itself is
    // intact.
    EXPECT_TRUE(NoticeBoard::shown().empty());
}

TEST_F(SaveManagerFiles, TheFirstUseOfTheFolderRemovesTemporariesOfCutSaves) {
    // A temporary is the name of a save file or of its backup, a dot and exactly six letters or
    // digits. The first three names match. The others must stay: notes.txt is no save file,
    // "damaged-1" is longer and has a hyphen, and "a1B2c" has only five characters.
    for (const char* name : {"/starsData.dat.a1B2c3", "/config.dat.bak.ZZ9zz9", "/mobile.dat.000000",
                             "/notes.txt.a1B2c3", "/starsData.dat.damaged-1", "/starsData.dat.a1B2c"})
        writeBytes(name, {1});
    // The name matches but it is a folder, and only files are removed.
    std::filesystem::create_directory(path("/config.dat.Q1w2E3"));
    // There is no stars file or backup, so this returns false; a leftover temporary is never
    // loaded in their place.
    EXPECT_FALSE(SaveManager::LoadStarsData());
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"config.dat.Q1w2E3", "notes.txt.a1B2c3",
                                                         "starsData.dat.a1B2c", "starsData.dat.damaged-1"}));
}

TEST_F(SaveManagerFiles, ShorterArraysFillUpAndLongerOnesAreCut) {
    // Everything starts out set, so an element the file does not cover shows whether it was
    // cleared or kept its old value.
    StarSystem::StagesStars.fill(2);
    UnlockerStage::isWatched.fill(true);
    HintStages::StagesHint.fill(true);
    // 88 entries more than there are stages; index 511 is the last that still fits and gets its
    // own value.
    std::vector<std::uint8_t> manyStars(600, 1);
    manyStars[511] = 3;
    // Too few stars and too many chapters in one file: 2 of 512 and 25 for 20.
    writeBytes("/starsData.dat", encodeSaveRecord(StarsDataRecord{{3, 1}, std::vector<bool>(25, true)}));
    writeBytes("/mobile.dat", encodeSaveRecord(MobileDataRecord{true, {}}));
    ASSERT_TRUE(SaveManager::LoadStarsData());
    ASSERT_TRUE(SaveManager::LoadMobileData());
    EXPECT_EQ(StarSystem::StagesStars[0], 3);
    EXPECT_EQ(StarSystem::StagesStars[1], 1);
    EXPECT_EQ(StarSystem::StagesStars[2], 0);
    EXPECT_EQ(StarSystem::StagesStars[511], 0);
    EXPECT_EQ(std::count(UnlockerStage::isWatched.begin(), UnlockerStage::isWatched.end(), true), 20);
    // An empty stored array clears all 512 hints; it does not mean "leave them as they are".
    EXPECT_EQ(std::count(HintStages::StagesHint.begin(), HintStages::StagesHint.end(), true), 0);

    writeBytes("/starsData.dat", encodeSaveRecord(StarsDataRecord{manyStars, {}}));
    ASSERT_TRUE(SaveManager::LoadStarsData());
    EXPECT_EQ(StarSystem::StagesStars[511], 3);
    EXPECT_EQ(std::count(UnlockerStage::isWatched.begin(), UnlockerStage::isWatched.end(), true), 0);
    SaveManager::SaveStars();
    // A save writes the full lengths of 512 and 20 again, whatever lengths were loaded, so the
    // size is back at 711.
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

TEST_F(SaveManagerFiles, ADamagedStarsFileAtSceneStartLetsTheOtherLoadsRun) {
    setPlayedValues();
    saveAll();
    ProcessState::resetAll();
    // Stars were saved only once, so there is no backup to fall back on.
    writeBytes("/starsData.dat", {0x00, 0x01});
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    SaveScene scene;
    scene.start();
    Log::setSink({});
    // With neither file nor backup the initial value stays, while the two loads checked next still
    // bring their values back.
    EXPECT_EQ(StarSystem::StagesStars[5], 0);
    EXPECT_TRUE(PrivacyPolicies::Privacy);
    EXPECT_EQ(LanguageSelector::Language, "es");
    // The log gives the full path and the byte where reading stopped: bytes 0 and 1 are there,
    // byte 2 is missing.
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& l) {
        return l.find(path("/starsData.dat") + "', byte 2") != std::string::npos;
    }));
    EXPECT_EQ(NoticeBoard::shown(), std::vector<std::string>{"A damaged save file was set aside and kept; no "
                                                             "backup could be loaded (starsData.dat)."});
}

TEST_F(SaveManagerFiles, AnUnsavedSettingGoesBackOnlyWhenAConfigurationExists) {
    SoundManager::SFX = false;
    {
        SaveScene scene;
        scene.start();
    }
    // There is no configuration file yet, so the start leaves the unsaved change in place.
    EXPECT_FALSE(SoundManager::SFX);
    SaveManager::SaveConfig();
    SoundManager::SFX = true;
    SaveScene scene;
    scene.start();
    // The file now holds false, and the scene start puts it back over the unsaved true.
    EXPECT_FALSE(SoundManager::SFX);
}

TEST_F(SaveManagerFiles, OperationsAreCalledByName) {
    const ComponentType* type = Registry::find("SaveManager");
    ASSERT_NE(type, nullptr);
    // Controls reach these operations by their names as text, so renaming one breaks them without
    // a compile error; SaveConfigpublic has to exist next to SaveConfig.
    for (const char* op : {"SaveStars", "LoadStarsData", "SaveConfig", "SaveConfigpublic",
                           "LoadConfiguration", "SaveMobileData", "LoadMobileData"})
        EXPECT_NE(type->operation(op), nullptr) << op;

    SaveScene scene;
    auto& manager = *scene.runtime.activeScene().roots()[0]->getComponent<SaveManager>();
    LanguageSelector::Language = "es";
    Registry::invoke(manager, "SaveConfigpublic", nullptr);
    LanguageSelector::Language = "en";
    Registry::invoke(manager, "LoadConfiguration", nullptr);
    // "es" comes back only if both calls took effect: the first wrote it to the file and the
    // second read it over "en".
    EXPECT_EQ(LanguageSelector::Language, "es");
}

}  // namespace
}  // namespace crease::test
