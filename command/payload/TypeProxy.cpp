#include "command/payload/TypeProxy.h"

namespace TypeProxyDetail {

bool parseHexToken(const std::string& token, unsigned int width, unsigned long long& value) {
    std::string::size_type i = 0;
    if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        i = 2;
    if (i == token.size())
        return false;
    // Leading zeros do not count against the width.
    while (i + 1 < token.size() && token[i] == '0')
        ++i;
    if (token.size() - i > 2u * width)
        return false;
    unsigned long long v = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = (v << 4) | static_cast<unsigned long long>(digit);
    }
    value = v;
    return true;
}

} // namespace TypeProxyDetail
