#include "reports/generator/ReportEscaping.h"

#include <cstdio>

#include "common/StringListUtils.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at pos, 0 when none starts there.
std::size_t utf8Length(const std::string& text, std::size_t pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

struct Replacement {
    const char* from;
    const char* to;
};

// Ampersand first, so that the ampersands inserted later stay as they are.
const Replacement kHtmlReplacements[] = {
    {"&", "&amp;"},   {"<", "&lt;"},    {">", "&gt;"},    {"\"", "&quot;"},
    {"'", "&#x27;"},  {"/", "&#x2F;"},  {"%", "&#x25;"},  {"|", "&#x7C;"},
};

const Replacement kXmlSpecials[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"},
};

bool xmlNameCharacter(unsigned char c, bool first) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':')
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

} // namespace

std::string ReplaceAll(const std::string& source, const std::string& from, const std::string& to) {
    std::string copy = source;
    VEKCOMMON::ReplaceAll(copy, from, to);
    return copy;
}

std::string xmlAttributeText(const std::string& value) {
    std::string out;
    for (std::size_t pos = 0; pos < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[pos]);
        const std::size_t length = utf8Length(value, pos);
        if (length == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            out += kReplacementCharacter;
            pos += length == 0 ? 1 : length;
            continue;
        }
        out.append(value, pos, length);
        pos += length;
    }
    for (const Replacement& special : kXmlSpecials)
        out = ReplaceAll(out, special.from, special.to);
    return out;
}

std::string xmlName(const std::string& name) {
    std::string out = name;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!xmlNameCharacter(static_cast<unsigned char>(out[i]), i == 0))
            out[i] = '_';
    return out;
}

std::string htmlText(const std::string& text) {
    std::string out = text;
    for (const Replacement& replacement : kHtmlReplacements)
        out = ReplaceAll(out, replacement.from, replacement.to);
    return out;
}

std::string htmlScriptArgument(const std::string& text) {
    return htmlText(ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "'", "\\'"));
}

std::string jsonText(const std::string& text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        const std::size_t length = utf8Length(text, pos);
        if (length == 0) {
            out += "\\ufffd";
            ++pos;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text, pos, length);
        }
        pos += length;
    }
    return out;
}

} // namespace VEKSDL_PRIVATE
