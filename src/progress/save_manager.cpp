/*
 * Connects the game's stars, mobile data and settings to their files through two templates: save()
 * encodes a record and writes it, load() reads and decodes one. The record type selects the file
 * by its fileName. The load methods assign only after decoding has returned, which is what leaves
 * the values alone when it throws. start() runs the loads in sequence, so an exception from one
 * skips those after it.
 */
#include "progress/save_manager.hpp"

#include <algorithm>
#include <optional>

#include "ads/hint_stages.hpp"
#include "ads/privacy_policies.hpp"
#include "core/star_system.hpp"
#include "platform/data_folder.hpp"
#include "progress/save_file.hpp"
#include "progress/save_records.hpp"
#include "progress/unlocker_stage.hpp"
#include "settings/flag_color.hpp"
#include "settings/language_selector.hpp"
#include "settings/resolution_manager.hpp"
#include "settings/sound_manager.hpp"

namespace crease {

CREASE_COMPONENT(SaveManager, "SaveManager");

namespace {

template <class Record>
void save(const Record& record) {
    writeFileAtomically(dataFolder() + Record::fileName, encodeSaveRecord(record));
}

// The file's record, or nothing when there is no file; throws for a damaged one.
template <class Record>
std::optional<Record> load() {
    const std::string path = dataFolder() + Record::fileName;
    auto bytes = readFileIfExists(path);
    // No file is not an error here; the Load methods turn the empty result into false.
    if (!bytes) return std::nullopt;
    return decodeSaveRecord<Record>(*bytes, path);
}

// Copies the table at its full length, so unused entries at the end are stored too.
template <class T, std::size_t N>
std::vector<T> stored(const CheckedArray<T, N>& table) {
    return std::vector<T>(table.begin(), table.end());
}

// With N = 5, stored values {3, 1} give n = 2 and the table 3, 1, 0, 0, 0; seven stored values
// give n = 5 and the last two are dropped. Without the fill, entries past the stored ones would
// keep what the table held before the load.
template <class T, std::size_t N, class Stored>
void takeOver(CheckedArray<T, N>& table, const std::vector<Stored>& values) {
    const std::size_t n = std::min(values.size(), N);
    auto out =
        std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), table.begin());
    std::fill(out, table.end(), T{});
}

}  // namespace

void SaveManager::describe(TypeBuilder<SaveManager>& type) {
    type.operation("SaveStars", &SaveManager::SaveStars)
        .operation("LoadStarsData", &SaveManager::LoadStarsData)
        .operation("SaveConfig", &SaveManager::SaveConfig)
        .operation("SaveConfigpublic", &SaveManager::SaveConfigpublic)
        .operation("LoadConfiguration", &SaveManager::LoadConfiguration)
        .operation("SaveMobileData", &SaveManager::SaveMobileData)
        .operation("LoadMobileData", &SaveManager::LoadMobileData);
}

void SaveManager::start() {
    LoadStarsData();
    LoadMobileData();
    LoadConfiguration();
}

// Both arrays share one file that is rewritten whole, so each must be filled on every save; one
// left out would replace the stored data with the record's default.
void SaveManager::SaveStars() {
    StarsDataRecord r;
    r.StarsPerStage = stored(StarSystem::StagesStars);
    r.chapterLooked = stored(UnlockerStage::isWatched);
    save(r);
}

bool SaveManager::LoadStarsData() {
    auto r = load<StarsDataRecord>();
    if (!r) return false;
    takeOver(StarSystem::StagesStars, r->StarsPerStage);
    takeOver(UnlockerStage::isWatched, r->chapterLooked);
    return true;
}

// As with the stars, a setting not copied here would be lost from the file at the next save.
void SaveManager::SaveConfig() {
    ConfigRecord r;
    r.Language = LanguageSelector::Language;
    r.quality = ResolutionManager::quality;
    r.FlagColor = FlagColor::Color;
    r.SFX = SoundManager::SFX;
    r.BGM = SoundManager::BGM;
    save(r);
}

void SaveManager::SaveConfigpublic() {
    SaveConfig();
}

bool SaveManager::LoadConfiguration() {
    auto r = load<ConfigRecord>();
    if (!r) return false;
    // The record is a local that is not read again for its language, so the string can be moved
    // out.
    LanguageSelector::Language = std::move(r->Language);
    ResolutionManager::quality = r->quality;
    FlagColor::Color = r->FlagColor;
    SoundManager::SFX = r->SFX;
    SoundManager::BGM = r->BGM;
    return true;
}

void SaveManager::SaveMobileData() {
    MobileDataRecord r;
    r.Privacy = PrivacyPolicies::Privacy;
    r.UnlockedHintStage = stored(HintStages::StagesHint);
    save(r);
}

bool SaveManager::LoadMobileData() {
    auto r = load<MobileDataRecord>();
    if (!r) return false;
    PrivacyPolicies::Privacy = r->Privacy;
    takeOver(HintStages::StagesHint, r->UnlockedHintStage);
    return true;
}

}  // namespace crease
