#include "state/save_manager.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <system_error>
#include <type_traits>

#include "platform/content/data_folder.hpp"
#include "platform/base/log.hpp"
#include "platform/ui/notice_board.hpp"
#include "platform/base/process_state.hpp"
#include "state/game_state.hpp"
#include "state/game_texts.hpp"
#include "state/save_file.hpp"
#include "state/save_records.hpp"
#include "state/save_slot.hpp"

namespace crease {

CREASE_COMPONENT(SaveManager, "SaveManager");

namespace {

// The three files, in the order a failed save is retried.
enum class SaveKind { Stars, Config, Mobile };
constexpr std::size_t kSaveKinds = 3;

// Bytes of saves that failed, written again with the next save; a newer save of the same
// file takes its place.
std::array<std::optional<std::vector<std::uint8_t>>, kSaveKinds> gPending;
// The data folder whose stale temporaries have been removed.
std::string gSweptFolder;

const bool initialState = ProcessState::add([] {
    for (auto& p : gPending) p.reset();
    gSweptFolder.clear();
});

template <class Record>
constexpr const char* nameOf() {
    return Record::fileName + 1;
}

// The data folder, cleared of what saves cut short left behind the first time it is used.
const std::string& saveFolder() {
    const std::string& folder = dataFolder();
    if (folder == gSweptFolder) return folder;
    gSweptFolder = folder;
    std::vector<std::string> ours;
    for (const char* name : {nameOf<ConfigRecord>(), nameOf<StarsDataRecord>(), nameOf<MobileDataRecord>()}) {
        ours.push_back(name);
        ours.push_back(SaveSlot::backupOf(name));
    }
    try {
        for (const std::string& name : removeStaleTemporaries(folder, ours))
            Log::line("removed " + name + ", left by a save that was cut short");
    } catch (const std::exception& e) {
        Log::error(std::string("stale save temporaries not removed: ") + e.what());
    }
    return folder;
}

template <class Record>
SaveSlot slotOf() {
    return SaveSlot(saveFolder() + Record::fileName,
                    [](std::span<const std::uint8_t> bytes, std::string_view path) {
                        decodeSaveRecord<Record>(bytes, path);
                    });
}

SaveSlot slotOf(SaveKind kind) {
    switch (kind) {
        case SaveKind::Stars:
            return slotOf<StarsDataRecord>();
        case SaveKind::Config:
            return slotOf<ConfigRecord>();
        case SaveKind::Mobile:
            break;
    }
    return slotOf<MobileDataRecord>();
}

// What the player is told: the system's reason where there is one, without paths.
std::string reasonOf(const std::exception& e) {
    if (const auto* s = dynamic_cast<const std::system_error*>(&e)) return gameReason(s->code());
    return e.what();
}

// Writes the save and the failed ones before it. A save that fails is kept for the next one
// and the player is told; when the last failed save reaches its file, the player is told too.
void save(SaveKind kind, std::vector<std::uint8_t> bytes) {
    const bool retrying = std::ranges::any_of(gPending, [](const auto& p) { return p.has_value(); });
    gPending[static_cast<std::size_t>(kind)] = std::move(bytes);
    std::string reason;
    for (std::size_t k = 0; k < kSaveKinds; ++k) {
        if (!gPending[k]) continue;
        try {
            const SaveSlot slot = slotOf(static_cast<SaveKind>(k));
            for (const std::string& note : slot.write(*gPending[k]))
                Log::error(slot.path() + " did not read: " + note);
            gPending[k].reset();
        } catch (const std::exception& e) {
            Log::error(std::string("progress not saved: ") + e.what());
            if (reason.empty()) reason = reasonOf(e);
        }
    }
    if (!reason.empty())
        NoticeBoard::show(std::string(gameText(GameText::ProgressNotSaved)) + reason);
    else if (retrying)
        NoticeBoard::show(std::string(gameText(GameText::ProgressSaved)));
}

template <class Record>
constexpr SaveKind kindOf() {
    if constexpr (std::is_same_v<Record, StarsDataRecord>)
        return SaveKind::Stars;
    else if constexpr (std::is_same_v<Record, ConfigRecord>)
        return SaveKind::Config;
    else
        return SaveKind::Mobile;
}

// A save of the file that failed holds values newer than the file: loading the file would
// undo them (a star won while the disk was full), so they stay until their save is written.
template <class Record>
bool unsavedValuesAreNewer() {
    if (!gPending[static_cast<std::size_t>(kindOf<Record>())]) return false;
    Log::line(std::string(nameOf<Record>()) + ": not loaded, its last save is not written yet");
    return true;
}

// The file's record: the file itself, else its backup; nothing when neither reads. Copies
// that do not read are moved aside and the player is told.
template <class Record>
std::optional<Record> load() {
    const std::string name = nameOf<Record>();
    try {
        const SaveSlot slot = slotOf<Record>();
        SaveSlot::Read read = slot.read();
        for (const std::string& note : read.setAside) Log::error(name + " did not read: " + note);
        if (!read.setAside.empty())
            NoticeBoard::show(gameTextAbout(
                read.bytes ? GameText::DamagedSetAsideBackupLoaded : GameText::DamagedSetAsideNoBackup,
                name));
        if (!read.bytes) return std::nullopt;
        if (read.fromBackup) Log::line(name + ": loaded from " + slot.backupPath());
        return decodeSaveRecord<Record>(*read.bytes, read.fromBackup ? slot.backupPath() : slot.path());
    } catch (const std::exception& e) {
        Log::error(name + " not loaded: " + e.what());
        NoticeBoard::show(std::string(gameText(GameText::ProgressNotLoaded)) + reasonOf(e));
        return std::nullopt;
    }
}

template <class T, std::size_t N>
std::vector<T> stored(const CheckedArray<T, N>& table) {
    return std::vector<T>(table.begin(), table.end());
}

template <class T, std::size_t N, class Stored>
void takeOver(CheckedArray<T, N>& table, const std::vector<Stored>& values) {
    const std::size_t n = std::min(values.size(), N);
    auto out = std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), table.begin());
    std::fill(out, table.end(), T{});
}

// A stored value outside its range is taken as the nearest valid one.
std::int32_t withinRange(const char* file, const char* member, std::int32_t value, std::int32_t lo,
                         std::int32_t hi) {
    const std::int32_t valid = std::clamp(value, lo, hi);
    if (valid != value)
        Log::line(std::string(file) + ": " + member + " " + std::to_string(value) + " is out of range; " +
                  std::to_string(valid) + " taken");
    return valid;
}

// A stage holds three stars at most.
void starsWithinRange(std::vector<std::uint8_t>& stars) {
    constexpr std::uint8_t kMaxStars = 3;
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] <= kMaxStars) continue;
        if (count++ == 0) first = i;
        stars[i] = kMaxStars;
    }
    if (count > 0)
        Log::line(std::string(nameOf<StarsDataRecord>()) + ": " + std::to_string(count) +
                  " star counts above 3 taken as 3 (the first at stage " + std::to_string(first) + ")");
}

// A known language code; "ES" and "es-MX" are taken as "es", anything else as "en".
std::string knownLanguage(const std::string& stored) {
    for (std::string_view known : LanguageSelectorState::kLanguages)
        if (stored == known) return stored;
    std::string primary;
    for (char c : stored) {
        if (c == '-' || c == '_') break;
        primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string valid(LanguageSelectorState::kLanguages.front());
    for (std::string_view known : LanguageSelectorState::kLanguages)
        if (primary == known) valid = primary;
    Log::line(std::string(nameOf<ConfigRecord>()) + ": language \"" + stored + "\" is not known; \"" + valid +
              "\" taken");
    return valid;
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

void SaveManager::SaveStars() {
    StarsDataRecord r;
    r.StarsPerStage = stored(StarSystemState::StagesStars);
    r.chapterLooked = stored(UnlockerStageState::isWatched);
    save(SaveKind::Stars, encodeSaveRecord(r));
}

bool SaveManager::LoadStarsData() {
    if (unsavedValuesAreNewer<StarsDataRecord>()) return true;
    auto r = load<StarsDataRecord>();
    if (!r) return false;
    starsWithinRange(r->StarsPerStage);
    takeOver(StarSystemState::StagesStars, r->StarsPerStage);
    takeOver(UnlockerStageState::isWatched, r->chapterLooked);
    return true;
}

void SaveManager::SaveConfig() {
    ConfigRecord r;
    r.Language = LanguageSelectorState::Language;
    r.quality = ResolutionManagerState::quality;
    r.FlagColor = FlagColorState::Color;
    r.SFX = SoundManagerState::SFX;
    r.BGM = SoundManagerState::BGM;
    save(SaveKind::Config, encodeSaveRecord(r));
}

void SaveManager::SaveConfigpublic() { SaveConfig(); }

bool SaveManager::LoadConfiguration() {
    if (unsavedValuesAreNewer<ConfigRecord>()) return true;
    auto r = load<ConfigRecord>();
    if (!r) return false;
    const char* file = nameOf<ConfigRecord>();
    LanguageSelectorState::Language = knownLanguage(r->Language);
    ResolutionManagerState::quality = withinRange(file, "quality", r->quality, 1, 2);
    FlagColorState::Color = withinRange(file, "FlagColor", r->FlagColor, 0, 2);
    SoundManagerState::SFX = r->SFX;
    SoundManagerState::BGM = r->BGM;
    return true;
}

void SaveManager::SaveMobileData() {
    MobileDataRecord r;
    r.Privacy = PrivacyPoliciesState::Privacy;
    r.UnlockedHintStage = stored(HintStagesState::StagesHint);
    save(SaveKind::Mobile, encodeSaveRecord(r));
}

bool SaveManager::LoadMobileData() {
    if (unsavedValuesAreNewer<MobileDataRecord>()) return true;
    auto r = load<MobileDataRecord>();
    if (!r) return false;
    PrivacyPoliciesState::Privacy = r->Privacy;
    takeOver(HintStagesState::StagesHint, r->UnlockedHintStage);
    return true;
}

}  // namespace crease
