#include "state/game_texts.hpp"

#include <array>
#include <cstddef>

#include "state/game_state.hpp"

namespace crease {

namespace {

struct Texts {
    std::string_view en, es;
};

// In the order of GameText.
constexpr std::array<Texts, 7> kTexts{{
    {"Progress could not be saved: ", "No se pudo guardar el progreso: "},
    {"Progress saved.", "Progreso guardado."},
    {"A damaged save file was set aside; its backup was loaded",
     "Se apartó un archivo de partida dañado y se cargó su copia de seguridad"},
    {"A damaged save file was set aside and kept; no backup could be loaded",
     "Se apartó y se conservó un archivo de partida dañado; no había copia de seguridad que cargar"},
    {"Progress could not be loaded: ", "No se pudo cargar el progreso: "},
    {"Every open stage cleared", "Todos los niveles abiertos superados"},
    {"Stage", "Nivel"},
}};

}  // namespace

std::string_view gameText(GameText text, std::string_view language) {
    const Texts& t = kTexts.at(static_cast<std::size_t>(text));
    return language == "es" ? t.es : t.en;
}

std::string_view gameText(GameText text) { return gameText(text, LanguageSelectorState::Language); }

std::string gameTextAbout(GameText text, std::string_view file) {
    std::string out(gameText(text));
    out += " (";
    out += file;
    out += ").";
    return out;
}

}  // namespace crease
