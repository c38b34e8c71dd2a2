// The checks every field of a scenario goes through: its type, its limits
// and the characters of its texts and names.

#include "sim/scenario/ScenarioFields.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

namespace Sim {
namespace Fields {

const char* KindText(Kind kind) {
    static const char* const names[] = {"a text", "a number", "true or false", "a text of hexadecimal digits",
                                        "a list", "an object", "a text", "a text"};
    return names[static_cast<int>(kind)];
}

// A text the terminal would act on rather than show: the first C0 control
// character, DEL or C1 control character (U+0080 to U+009F, in UTF-8) of
// `t`, as "(0x1B) at offset 2" (a byte offset); empty when there is none.
std::string ControlCharacter(const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        unsigned code = c < 0x20 || c == 0x7F ? c : 0x100;
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(t[i + 1]) <= 0x9F)
            code = static_cast<unsigned char>(t[i + 1]);
        if (code == 0x100) continue;
        char text[40];
        std::snprintf(text, sizeof text, "(0x%02X) at offset %zu", code, i);
        return text;
    }
    return std::string();
}

std::string BeyondAscii(const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) continue;
        char text[40];
        std::snprintf(text, sizeof text, "(0x%02X) at offset %zu", c, i);
        return text;
    }
    return std::string();
}

// A field name of an object at `path` that holds a control character is refused.
bool CheckName(Context& cx, const std::string& name, const std::string& path) {
    const std::string control = ControlCharacter(name);
    return control.empty() || cx.Fail(path, "a field name holds a control character " + control);
}

// A number, or a text such as "0xFE57" or "4096".
bool ToNumber(const json& j, std::uint64_t& out) {
    if (j.is_number_unsigned()) {
        out = j.get<std::uint64_t>();
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        out = static_cast<std::uint64_t>(s);
        return s >= 0;
    }
    if (!j.is_string()) return false;
    const std::string& t = j.get_ref<const std::string&>();
    if (t.empty() || t[0] == '-' || t[0] == '+' || t[0] == ' ') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(t.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

bool IsHex(const std::string& t) {
    if (t.size() % 2 != 0) return false;
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool TypeFits(Kind kind, const json& j) {
    switch (kind) {
    case Kind::Text:
    case Kind::Bytes:
    case Kind::Ascii:
    case Kind::Hex: return j.is_string();
    case Kind::Number: return j.is_number_integer() || j.is_string();
    case Kind::Flag: return j.is_boolean();
    case Kind::List: return j.is_array();
    case Kind::Object: return j.is_object();
    }
    return false;
}

} // namespace Fields
} // namespace Sim
