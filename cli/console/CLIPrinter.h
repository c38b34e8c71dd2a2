#ifndef VEK_CLI_CONSOLE_CLIPRINTER_H
#define VEK_CLI_CONSOLE_CLIPRINTER_H

// The one way a command prints: straight to the command's stream, or, in
// page or offline mode, into the process-wide page buffer that the worker
// flushes at the end of the command, paged by the terminal height.

#include <cstdio>
#include <string>

#include "foundation/OutputStream.h"

class CLIPrinter {
public:
    explicit CLIPrinter(Common::OutputStream* stream);
    CLIPrinter(const CLIPrinter& other);
    CLIPrinter& operator=(const CLIPrinter& other);
    virtual ~CLIPrinter();

    // Class-wide, though called on a printer.
    void SetPageMode(bool page);

    // Blanks appended up to the width; a text at least that long stays.
    static void bufferLine(std::string& text, int width);
    void print(const std::string& text, unsigned int width = 0);
    void print_ln(const std::string& text, unsigned int width = 0);
    // One line of prefix, item and suffix per item of a compound value;
    // nothing for an empty value.
    void attr_print(const std::string& value, const std::string& prefix, const std::string& suffix,
                    unsigned int width, void (*rewrite)(std::string&) = nullptr);
    // Writes out and empties the page buffer, paged by the height of
    // "LINES" or of the terminal.
    void flush();
    // Switches this printer's output on or off.
    void setOutput(bool enabled) { m_outputEnabled = enabled; }

    static Common::OutputStreamToBuffer* m_pSS;
    static bool m_doPage;
    // Where the page prompt reads its answers.
    static std::FILE* m_input;

private:
    // False when the user chose to quit.
    bool pagePrompt(std::size_t& line, std::size_t height);

    Common::OutputStream* m_stream;
    bool m_outputEnabled;
};

void defaultHelper(std::string& text);

#endif
