/*
 * Holds the player-facing texts in English and Spanish and builds notices from them. The enum
 * value is the index into the table, so both must change together and in the same order. System
 * error codes are mapped to table entries where one fits.
 */
#include "state/game_texts.hpp"

#include <array>
#include <cerrno>
#include <cstddef>

#include "state/game_state.hpp"

namespace crease {

namespace {

struct Texts {
    std::string_view en, es;
};

// In the order of GameText.
constexpr std::array<Texts, 12> kTexts{{
    {"Progress could not be saved: ", "No se pudo guardar el progreso: "},
    {"Progress saved.", "Progreso guardado."},
    {"A damaged save file was set aside; its backup was loaded",
     "Se apartó un archivo de partida dañado y se cargó su copia de seguridad"},
    {"A damaged save file was set aside and kept; no backup could be loaded",
     "Se apartó y se conservó un archivo de partida dañado; no había copia de seguridad que cargar"},
    {"Progress could not be loaded: ", "No se pudo cargar el progreso: "},
    {"Every open stage cleared", "Todos los niveles abiertos superados"},
    {"Stage", "Nivel"},
    {"the disk is full", "el disco está lleno"},
    {"the game may not write there", "el juego no tiene permiso para escribir ahí"},
    {"the disk is read-only", "el disco es de solo lectura"},
    {"the save folder is missing or is not a folder", "la carpeta de partidas no existe o no es una carpeta"},
    {"the disk failed to read or write", "el disco falló al leer o escribir"},
}};

}  // namespace

// An enum value beyond the table makes at() throw. The views point at string literals, so they
// stay valid for the whole run.
std::string_view gameText(GameText text, std::string_view language) {
    const Texts& t = kTexts.at(static_cast<std::size_t>(text));
    return language == "es" ? t.es : t.en;
}

std::string_view gameText(GameText text) { return gameText(text, LanguageSelectorState::Language); }

// The errno numbers below have their meaning in the generic and system categories; elsewhere the
// same number may stand for something else, so such a code keeps its own message.
std::string gameReason(const std::error_code& code) {
    if (code.category() != std::generic_category() && code.category() != std::system_category())
        return code.message();
    switch (code.value()) {
        case ENOSPC:
        case EDQUOT:
            return std::string(gameText(GameText::DiskFull));
        case EACCES:
        case EPERM:
            return std::string(gameText(GameText::NotAllowed));
        case EROFS:
            return std::string(gameText(GameText::ReadOnlyDisk));
        case ENOENT:
        case ENOTDIR:
            return std::string(gameText(GameText::NoSaveFolder));
        case EIO:
            return std::string(gameText(GameText::DiskFailed));
        default:
            return code.message();
    }
}

// For ProgressSaved the stored text already ends in a full stop, so this suits texts without one:
// "... its backup was loaded" and the file f give "... its backup was loaded (f)."
std::string gameTextAbout(GameText text, std::string_view file) {
    std::string out(gameText(text));
    out += " (";
    out += file;
    out += ").";
    return out;
}

}  // namespace crease
