#include "cli/console/LineTerminal.h"

#include <atomic>
#include <cstdio>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace VEKSCL_PRIVATE {

namespace {

// The settings before raw mode and the raw ones; the signal handler reads
// the first once `saved` is set.
struct termios TTY;
struct termios TTYTEMP;
std::atomic<int> saved(0);
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the flag");

// The settings a prompt found before it turned the echo off.
struct termios promptTTY;
int promptFd = -1;
std::atomic<int> promptKept(0);

class ConsoleTerminal : public LineTerminal {
public:
    void MakeRaw() override {
        struct termios current;
        if (::tcgetattr(STDIN_FILENO, &current) != 0)
            return;
        saved.store(0);
        TTY = current;
        saved.store(1);
        TTYTEMP = TTY;
        ::cfmakeraw(&TTYTEMP);
        TTYTEMP.c_oflag |= OPOST;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &TTYTEMP);
    }

    void Restore() override {
        if (saved.load())
            ::tcsetattr(STDIN_FILENO, TCSANOW, &TTY);
    }

    int ReadByte(bool wait) override {
        if (!wait) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(STDIN_FILENO, &readable);
            struct timeval limit = {0, 10};
            if (::select(STDIN_FILENO + 1, &readable, nullptr, nullptr, &limit) <= 0)
                return -1;
        }
        unsigned char byte = 255;
        if (::read(STDIN_FILENO, &byte, 1) != 1)
            return 255;
        return byte;
    }

    void Write(const std::string& text) override { std::fwrite(text.data(), 1, text.size(), stdout); }

    void Flush() override { std::fflush(stdout); }

    unsigned Width() override {
        struct winsize size;
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
            return 0;
        return size.ws_col;
    }

    bool IsInteractive() override { return ::isatty(STDIN_FILENO); }
};

} // namespace

LineTerminal& consoleTerminal() {
    static ConsoleTerminal* terminal = new ConsoleTerminal();
    return *terminal;
}

void KeepPromptTerminalForSignal(int fd, const struct termios& settings) {
    promptKept.store(0);
    promptTTY = settings;
    promptFd = fd;
    promptKept.store(1);
}

void ForgetPromptTerminalForSignal() { promptKept.store(0); }

void RestoreConsoleTerminalOnSignal() {
    if (promptKept.load())
        ::tcsetattr(promptFd, TCSANOW, &promptTTY);
    if (saved.load())
        ::tcsetattr(STDIN_FILENO, TCSANOW, &TTY);
}

} // namespace VEKSCL_PRIVATE
