#ifndef VEK_TESTS_TERMINALRUN_H
#define VEK_TESTS_TERMINALRUN_H

// Runs the built vekcli-sim on a pseudo terminal: each step waits until the
// screen holds a text, then types its keys. What the terminal showed (the
// console's output and the terminal's own echo), the exit code and whether
// the terminal was left in line mode with echo come back. With the output piped, standard output is a pipe instead: the steps wait
// for what it carries, which comes back apart from the screen.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace VEKTEST {

// Wait for `after` on the screen (searched past the last step's match), then type `keys`.
struct TerminalStep {
    std::string after;
    std::string keys;
};

struct TerminalOutcome {
    std::string screen;
    std::string out;  // with the output piped
    int exitCode = -1;
    // ECHO and ICANON on once the program has ended.
    bool echoing = false;
};

// Appends what the terminal shows, and what the output pipe carries when
// there is one, within 200 ms; false once the program has closed the one
// its output goes to (EIO on the terminal, the end of the pipe).
inline bool readTerminalAndPipe(int& master, int output, std::string& screen, std::string& out) {
    struct pollfd ready[2] = {{master, POLLIN, 0}, {output, POLLIN, 0}};
    if (::poll(ready, 2, 200) <= 0)
        return true;
    char buffer[4096];
    if (ready[1].revents != 0) {
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    if (ready[0].revents != 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0 && output < 0)
            return false;
        if (n <= 0)
            master = -1;  // no longer polled; the pipe says when the run ends
        else
            screen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Appends what the terminal shows within 200 ms; false once the program has
// closed it (EIO).
inline bool readTerminal(int master, std::string& screen) {
    std::string none;
    return readTerminalAndPipe(master, -1, screen, none);
}

inline TerminalOutcome runOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& environment,
                                     const std::vector<TerminalStep>& steps, bool pipedOutput = false) {
    TerminalOutcome outcome;
    int pipe[2] = {-1, -1};
    if (pipedOutput && ::pipe(pipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return outcome;
    }
    int master = -1;
    struct winsize size = {};
    size.ws_row = 40;
    size.ws_col = 100;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        ADD_FAILURE() << "forkpty failed";
        return outcome;
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
        if (pipedOutput) {
            ::dup2(pipe[1], 1);
            ::close(pipe[0]);
            ::close(pipe[1]);
        }
        for (const auto& variable : environment)
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
        ::unsetenv("LINES");
        ::setenv("TERM", "xterm", 1);
        execWords({program}, args);
    }
    if (pipedOutput)
        ::close(pipe[1]);
    const std::string& watched = pipedOutput ? outcome.out : outcome.screen;
    const int terminal = master;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t step = 0;
    std::size_t searchFrom = 0;
    for (;;) {
        while (step < steps.size()) {
            const std::size_t at = watched.find(steps[step].after, searchFrom);
            if (at == std::string::npos)
                break;
            searchFrom = at + steps[step].after.size();
            const std::string& keys = steps[step].keys;
            EXPECT_EQ(::write(terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
            ++step;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the console did not finish; screen:\n" << watched;
            ::kill(child, SIGKILL);
            break;
        }
        if (!readTerminalAndPipe(master, pipe[0], outcome.screen, outcome.out))
            break;
    }
    if (pipedOutput)
        ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    // The master side reads the settings the program left on its terminal.
    struct termios left;
    outcome.echoing = ::tcgetattr(terminal, &left) == 0 && (left.c_lflag & ECHO) && (left.c_lflag & ICANON);
    ::close(terminal);
    EXPECT_EQ(step, steps.size()) << "steps left untyped; screen:\n" << watched;
    return outcome;
}

} // namespace VEKTEST

#endif
