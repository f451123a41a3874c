#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crease::test {

// The game run as a separate process, as a player or a script would run it.
struct GameRun {
    int exitCode = -1;
    std::string out;        // standard output
    std::string err;        // standard error
    nlohmann::json result;  // the last line of standard output as JSON, or null
    bool timedOut = false;  // killed after the time limit
};

// Runs the crease executable with these arguments (no shell is involved); with a limit above
// zero, a run still going after that many seconds is killed.
GameRun runGame(const std::vector<std::string>& args, int timeLimitSeconds = 0);
// The same for another program, found on the PATH unless the name holds a slash.
GameRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   int timeLimitSeconds = 0);

}  // namespace crease::test
