#ifndef VEK_CLI_CONSOLE_LINETERMINAL_H
#define VEK_CLI_CONSOLE_LINETERMINAL_H

// What the line editor needs of a terminal: raw mode and back, single bytes
// with or without waiting, output, and the window width. The console's own
// terminal is standard input and output; tests script one.

#include <string>
#include <termios.h>

namespace VEKSCL_PRIVATE {

class LineTerminal {
public:
    virtual ~LineTerminal() {}
    // Saves the settings and switches to raw mode with output processing on.
    virtual void MakeRaw() = 0;
    // Back to the settings saved by MakeRaw.
    virtual void Restore() = 0;
    // One byte, 0 to 255: 255 at the end of the input or on a read error.
    // Without wait, -1 when no byte arrives within 10 microseconds.
    virtual int ReadByte(bool wait) = 0;
    virtual void Write(const std::string& text) = 0;
    virtual void Flush() = 0;
    // Columns of the window; 0 when they cannot be read.
    virtual unsigned Width() = 0;
    // Keys come from a terminal: standard input is one.
    virtual bool IsInteractive() = 0;
};

// Standard input and output of the process.
LineTerminal& consoleTerminal();

// A prompt that turns the echo off keeps the settings it found here until
// it has put them back, so that a signal meanwhile puts them back too.
void KeepPromptTerminalForSignal(int fd, const struct termios& settings);
void ForgetPromptTerminalForSignal();

// Async-signal-safe: applies the settings kept by a prompt, then those saved
// by the console terminal's MakeRaw, if any were kept or saved.
void RestoreConsoleTerminalOnSignal();

} // namespace VEKSCL_PRIVATE

#endif
