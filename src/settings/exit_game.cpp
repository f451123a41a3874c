/*
 * Offers the CLOSE operation to scene controls; it goes straight to Application::quit and saves
 * nothing itself.
 */
#include "settings/exit_game.hpp"

#include "platform/backends/application.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(ExitGame, "ExitGame");

void ExitGame::describe(TypeBuilder<ExitGame>& t) { t.operation("CLOSE", &ExitGame::CLOSE); }

void ExitGame::CLOSE() { Application::quit(); }

}  // namespace crease
