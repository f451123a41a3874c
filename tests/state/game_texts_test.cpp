// Why a save failed, as the player is told it: in the player's language where the game knows
// the reason, in the system's words where it does not.
#include <gtest/gtest.h>

#include <cerrno>

#include "state/game_state.hpp"
#include "state/game_texts.hpp"

namespace crease::test {
namespace {

TEST(GameReason, CommonSystemReasonsAreToldInTheLanguageChosen) {
    struct Case {
        int error;
        std::string_view language, told;
    };
    for (const Case& c : std::initializer_list<Case>{
             {ENOSPC, "en", "the disk is full"},
             {EDQUOT, "es", "el disco está lleno"},
             {EACCES, "es", "el juego no tiene permiso para escribir ahí"},
             {EPERM, "en", "the game may not write there"},
             {EROFS, "es", "el disco es de solo lectura"},
             {ENOTDIR, "es", "la carpeta de partidas no existe o no es una carpeta"},
             {EIO, "en", "the disk failed to read or write"},
         }) {
        LanguageSelectorState::Language = std::string(c.language);
        EXPECT_EQ(gameReason(std::error_code(c.error, std::generic_category())), c.told) << c.error;
        EXPECT_EQ(gameReason(std::error_code(c.error, std::system_category())), c.told) << c.error;
    }
    LanguageSelectorState::Language = "en";
}

TEST(GameReason, AnyOtherReasonKeepsTheSystemsWords) {
    const std::error_code busy(EBUSY, std::generic_category());
    LanguageSelectorState::Language = "es";
    EXPECT_EQ(gameReason(busy), busy.message());
    const std::error_code other = std::make_error_code(std::io_errc::stream);
    EXPECT_EQ(gameReason(other), other.message());
    LanguageSelectorState::Language = "en";
}

}  // namespace
}  // namespace crease::test
