#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace crease::test {

// The crease executable running in the background with its output discarded, for tests that
// stop it at a moment of their choosing. A game still running when this goes away is killed.
class SpawnedGame {
public:
    explicit SpawnedGame(const std::vector<std::string>& args);
    ~SpawnedGame();
    SpawnedGame(const SpawnedGame&) = delete;
    SpawnedGame& operator=(const SpawnedGame&) = delete;

    // False once the game has ended (it is then reaped).
    bool running();
    // Ends the game at once with SIGKILL, as a crash or a power cut would, and reaps it.
    void kill();

private:
    pid_t pid_ = -1;
};

}  // namespace crease::test
