#ifndef VEK_TESTS_TERMINALRUN_H
#define VEK_TESTS_TERMINALRUN_H

// Runs the built vekcli-sim on a pseudo terminal: each step waits until the
// screen holds a text, then types its keys. What the terminal showed (the
// console's output and the terminal's own echo), the exit code and whether
// the terminal was left in line mode with echo come back.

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
    int exitCode = -1;
    // ECHO and ICANON on once the program has ended.
    bool echoing = false;
};

// Appends what the terminal shows within 200 ms; false once the program has
// closed it (EIO).
inline bool readTerminal(int master, std::string& screen) {
    struct pollfd ready = {master, POLLIN, 0};
    if (::poll(&ready, 1, 200) <= 0)
        return true;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    screen.append(buffer, static_cast<std::size_t>(n));
    return true;
}

inline TerminalOutcome runOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& environment,
                                     const std::vector<TerminalStep>& steps) {
    TerminalOutcome outcome;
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
        for (const auto& variable : environment)
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
        ::unsetenv("LINES");
        ::setenv("TERM", "xterm", 1);
        execWords({program}, args);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t step = 0;
    std::size_t searchFrom = 0;
    for (;;) {
        while (step < steps.size()) {
            const std::size_t at = outcome.screen.find(steps[step].after, searchFrom);
            if (at == std::string::npos)
                break;
            searchFrom = at + steps[step].after.size();
            const std::string& keys = steps[step].keys;
            EXPECT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
            ++step;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the console did not finish; screen:\n" << outcome.screen;
            ::kill(child, SIGKILL);
            break;
        }
        if (!readTerminal(master, outcome.screen))
            break;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    // The master side reads the settings the program left on its terminal.
    struct termios left;
    outcome.echoing = ::tcgetattr(master, &left) == 0 && (left.c_lflag & ECHO) && (left.c_lflag & ICANON);
    ::close(master);
    EXPECT_EQ(step, steps.size()) << "steps left untyped; screen:\n" << outcome.screen;
    return outcome;
}

} // namespace VEKTEST

#endif
