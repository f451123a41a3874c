/*
 * Forks and executes the game, then tracks it through pid_, which running() and kill() reset to -1
 * after waiting, so a reused pid is never signalled.
 */
#include "support/spawned_game.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace crease::test {

SpawnedGame::SpawnedGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv{CREASE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // These pointers refer into argv's strings, so argv must stay unchanged until execv.
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Pipes of games started meanwhile by other threads stay theirs.
        close_range(3, ~0U, 0);
        execv(cargs[0], cargs.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
}

SpawnedGame::~SpawnedGame() {
    if (pid_ > 0) kill();
}

bool SpawnedGame::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still alive.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

void SpawnedGame::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace crease::test
