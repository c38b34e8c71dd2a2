/*
 * Escapes text for XML, HTML, link scripts and JSON. The XML value and HTML functions copy
 * unchanged bytes in runs: plain marks where the uncopied run starts, pos the byte being read, and
 * a run is flushed when a byte needs replacing and once more at the end. A table computed at
 * compile time sorts bytes into classes for XML and page text. XML values and JSON are checked for
 * well-formed UTF-8, while the HTML functions pass bytes from 0x80 up through as they are.
 */
#include "reports/generator/ReportEscaping.h"

#include <cstdio>

#include "common/StringListUtils.h"
#include "foundation/Utf8Sequence.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const kReplacementCharacter = "\xEF\xBF\xBD";

// The entity of an HTML special, else nullptr. The eight replacements done
// one after another come to this: no replacement text holds a later special.
const char* htmlEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#x27;";
    case '/':
        return "&#x2F;";
    case '%':
        return "&#x25;";
    case '|':
        return "&#x7C;";
    default:
        return nullptr;
    }
}

const char* xmlEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

// What a byte asks of each escaping, one table lookup per byte.
enum ByteClass : unsigned char {
    // The values are separate bits because a byte can belong to several classes: '&' is special in
    // both HTML and XML and gets 1 + 2 = 3.
    kHtmlSpecial = 1,
    kXmlSpecial = 2,
    // A control XML cannot carry, or a byte that may start or continue UTF-8.
    kXmlOther = 4,
    kNameInner = 8,
    kNameFirst = 16,
};

struct ByteTable {
    unsigned char of[256];
};

constexpr ByteTable makeByteTable() {
    ByteTable t{};
    for (unsigned int c = 0; c < 256; ++c) {
        unsigned char bits = 0;
        const char ch = static_cast<char>(c);
        if (ch == '&' || ch == '<' || ch == '>' || ch == '"' || ch == '\'' || ch == '/' || ch == '%' || ch == '|')
            bits |= kHtmlSpecial;
        if (ch == '&' || ch == '<' || ch == '>' || ch == '"' || ch == '\'')
            bits |= kXmlSpecial;
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            bits |= kXmlOther;
        // A letter may stand anywhere in a name, so it gets both bits; a digit, '-' or '.' gets
        // only the inner one and is refused in first place.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':')
            bits |= kNameFirst | kNameInner;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            bits |= kNameInner;
        t.of[c] = bits;
    }
    return t;
}

constexpr ByteTable kBytes = makeByteTable();

// char may be signed, and the byte 0xE9 would then index at -23; the cast keeps the index within 0
// to 255.
inline unsigned char classOf(char c) { return kBytes.of[static_cast<unsigned char>(c)]; }

} // namespace

std::string ReplaceAll(const std::string& source, const std::string& from, const std::string& to) {
    std::string copy = source;
    VEKCOMMON::ReplaceAll(copy, from, to);
    return copy;
}

// For "a<b" the loop stops at pos 1, appends "a" and then the entity, and sets plain to 2; the
// final append adds "b".
void appendXmlAttributeText(std::string& out, const std::string& value) {
    const std::size_t size = value.size();
    std::size_t plain = 0;
    for (std::size_t pos = 0; pos < size;) {
        const unsigned char bits = classOf(value[pos]);
        if ((bits & (kXmlSpecial | kXmlOther)) == 0) {
            ++pos;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(value[pos]);
        const char* entity = nullptr;
        std::size_t length = 1;
        if (c >= 0x80) {
            // A well-formed sequence stays in the plain run. Length 0 means the byte is malformed:
            // it alone is replaced and reading resumes at the next byte, so two stray 0xFF bytes
            // give two replacement characters.
            length = Common::Utf8SequenceLength(value, pos);
            if (length != 0) {
                pos += length;
                continue;
            }
            length = 1;
            entity = kReplacementCharacter;
        } else if ((bits & kXmlOther) != 0) {
            entity = kReplacementCharacter;
        } else {
            entity = xmlEntity(static_cast<char>(c));
        }
        out.append(value, plain, pos - plain);
        out += entity;
        pos += length;
        plain = pos;
    }
    // If the value ends in a replaced byte, plain equals size; append accepts that position and
    // adds nothing.
    out.append(value, plain, size - plain);
}

std::string xmlAttributeText(const std::string& value) {
    std::string out;
    appendXmlAttributeText(out, value);
    return out;
}

void appendXmlName(std::string& out, const std::string& name) {
    // out may already hold text, so the rule for the first character applies at from, not at index
    // 0. "1st item" becomes "_st_item".
    const std::size_t from = out.size();
    out += name;
    for (std::size_t i = from; i < out.size(); ++i)
        if ((classOf(out[i]) & (i == from ? kNameFirst : kNameInner)) == 0)
            out[i] = '_';
}

std::string xmlName(const std::string& name) {
    std::string out;
    appendXmlName(out, name);
    return out;
}

void appendHtmlText(std::string& out, const std::string& text) {
    std::size_t plain = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if ((classOf(text[pos]) & kHtmlSpecial) == 0)
            continue;
        out.append(text, plain, pos - plain);
        out += htmlEntity(text[pos]);
        plain = pos + 1;
    }
    out.append(text, plain, text.size() - plain);
}

std::string htmlText(const std::string& text) {
    std::string out;
    appendHtmlText(out, text);
    return out;
}

void appendHtmlScriptArgument(std::string& out, const std::string& text) {
    std::size_t plain = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        // The quote must be caught before htmlEntity, which would return it without a backslash.
        // "O'B" becomes O\&#x27;B, which the browser hands to the script as O\'B, so the argument
        // does not end early.
        const char* entity = c == '\\' ? "\\\\" : c == '\'' ? "\\&#x27;" : htmlEntity(c);
        if (entity == nullptr)
            continue;
        out.append(text, plain, pos - plain);
        out += entity;
        plain = pos + 1;
    }
    out.append(text, plain, text.size() - plain);
}

std::string htmlScriptArgument(const std::string& text) {
    std::string out;
    appendHtmlScriptArgument(out, text);
    return out;
}

std::string jsonText(const std::string& text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        const std::size_t length = Common::Utf8SequenceLength(text, pos);
        // Only the one bad byte is consumed, so valid text right after it is kept.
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
