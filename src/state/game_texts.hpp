#pragma once

#include <string>
#include <system_error>
#include <string_view>

namespace crease {

// Texts that the game writes from code (notices, labels it fills in), in every language the
// game speaks. Scene texts carry their own languages (TextChangerLanguage).
enum class GameText {
    ProgressNotSaved,             // followed by the reason
    ProgressSaved,                // a failed save reached its file at last
    DamagedSetAsideBackupLoaded,  // followed by the file name
    DamagedSetAsideNoBackup,      // followed by the file name
    ProgressNotLoaded,            // followed by the reason
    EveryOpenStageCleared,
    StageName,  // a stage's name before its number: "Stage 1-3"
    DiskFull,
    NotAllowed,
    ReadOnlyDisk,
    NoSaveFolder,
    DiskFailed,
};

// The text in LanguageSelector.Language; English for a language without texts.
std::string_view gameText(GameText text);
// The text in the given language code; English for a language without texts.
std::string_view gameText(GameText text, std::string_view language);

// Why a file could not be read or written, as a player is told: the common system reasons in
// the game's language, any other in the system's own words.
std::string gameReason(const std::error_code& code);

// A notice of a file: the text followed by the file name in brackets and a full stop.
std::string gameTextAbout(GameText text, std::string_view file);

}  // namespace crease
