/*
 * Starts a program as a child process, gathers its two output streams through pipes and turns its
 * ending into a GameRun. The parent polls until both pipes close or the time limit passes, then
 * reaps the child and parses its last output line.
 */
#include "support/game_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace crease::test {

GameRun runGame(const std::vector<std::string>& args, int timeLimitSeconds) {
    return runProgram(CREASE_BINARY, args, timeLimitSeconds);
}

GameRun runProgram(const std::string& program, const std::vector<std::string>& args, int timeLimitSeconds) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execvp(cargs[0], cargs.data());
        // Reached only when exec fails. _exit skips the exit handlers and buffered output copied
        // from the parent; the caller sees exit code 127, not an exception.
        _exit(127);
    }
    // While the parent held a write end, its reads would never meet end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    GameRun run;
    // Both pipes are watched at once, so a child blocked on a full error pipe cannot stall the
    // parent.
    std::array<pollfd, 2> fds{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    while (open > 0) {
        int wait = -1;
        if (timeLimitSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                run.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
            wait = static_cast<int>(left.count());
        }
        if (poll(fds.data(), fds.size(), wait) < 0) break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips entries with a negative descriptor.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal's number is added to 128, so a run killed by SIGKILL at the time limit reports 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::string last = run.out;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    // With exceptions off, a last line that is not JSON yields a discarded value, which becomes
    // null below.
    run.result = nlohmann::json::parse(last, nullptr, false);
    if (run.result.is_discarded()) run.result = nullptr;
    return run;
}

}  // namespace crease::test
