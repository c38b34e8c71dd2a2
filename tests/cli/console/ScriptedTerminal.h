#ifndef VEK_TESTS_CLI_CONSOLE_SCRIPTEDTERMINAL_H
#define VEK_TESTS_CLI_CONSOLE_SCRIPTEDTERMINAL_H

// A terminal for the line editor's tests: input arrives in bursts (bytes of
// one burst are there together, the next burst only after a wait), output
// is collected.

#include <deque>
#include <string>

#include "cli/console/LineTerminal.h"

class ScriptedTerminal : public VEKSCL_PRIVATE::LineTerminal {
public:
    explicit ScriptedTerminal(unsigned width = 80) : width(width) {}

    void Burst(const std::string& bytes) { bursts.push_back(bytes); }
    // Each byte a burst of its own, as typed by hand.
    void Type(const std::string& bytes) {
        for (char c : bytes)
            bursts.push_back(std::string(1, c));
    }

    void MakeRaw() override { ++rawCalls; }
    void Restore() override { ++restoreCalls; }
    int ReadByte(bool wait) override {
        if (current.empty()) {
            if (!wait || bursts.empty())
                return wait ? 255 : -1;
            current = bursts.front();
            bursts.pop_front();
        }
        const unsigned char byte = static_cast<unsigned char>(current[0]);
        current.erase(0, 1);
        return byte;
    }
    void Write(const std::string& text) override { output += text; }
    void Flush() override {}
    unsigned Width() override { return width; }
    bool IsInteractive() override { return true; }

    // The output so far, emptied.
    std::string Take() {
        std::string text = output;
        output.clear();
        return text;
    }

    unsigned width;
    std::string output;
    int rawCalls = 0;
    int restoreCalls = 0;

private:
    std::deque<std::string> bursts;
    std::string current;
};

#endif
