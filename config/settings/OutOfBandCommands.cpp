/*
 * Parses decimal text, after optional leading whitespace, into a byte.
 */
#include "config/settings/OutOfBandCommands.h"

#include <cctype>

namespace Operations {

bool readByte(const std::string& text, unsigned char& value) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == text.size())
        return false;
    unsigned int number = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        number = number * 10 + static_cast<unsigned int>(text[i] - '0');
        // Testing after each digit keeps number at 2559 or less, so a long text cannot wrap into
        // range.
        if (number > 255)
            return false;
    }
    value = static_cast<unsigned char>(number);
    return true;
}

} // namespace Operations
