#ifndef VEK_CLI_CONSOLE_CFORMATTER_H
#define VEK_CLI_CONSOLE_CFORMATTER_H

// Word-wraps the console's longer messages behind a prefix ("Error: "),
// continuation lines indented by the prefix's length; and a replace-all.

#include <string>

class CFormatter {
public:
    // No line wider than width (a prefix shorter than it assumed); words
    // that do not fit move whole to the next line, words longer than a line
    // are cut; line feeds of the text are kept. No final line feed added.
    std::string format(const std::string& text, const std::string& prefix, unsigned int width);
    // The word around the position; "" on a blank or past the end.
    std::string getWord(const std::string& text, unsigned int position);
    // Every occurrence, searching on after each inserted text; from must not be empty.
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
};

#endif
