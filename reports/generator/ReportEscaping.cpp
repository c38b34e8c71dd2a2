#include "reports/generator/ReportEscaping.h"

#include <cstdio>

#include "common/StringListUtils.h"
#include "foundation/Utf8Sequence.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const kReplacementCharacter = "\xEF\xBF\xBD";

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
        const std::size_t length = Common::Utf8SequenceLength(value, pos);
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
        const std::size_t length = Common::Utf8SequenceLength(text, pos);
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
