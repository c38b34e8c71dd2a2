/*
 * Turns text into numbers or raw bytes and back, covering decimal, hexadecimal, network address
 * and date forms, and trims or recases strings. The decimal readers narrow one shared parser to
 * their own width, and the byte readers build on hexStringToInt from the header. Most of the
 * printing passes through format, which lets snprintf fill a local buffer. Only xtoi and
 * ipToNumber report malformed text; the other parsers return whatever they could read. The one
 * object kept here between calls is the locale in toNumber.
 */
#include "foundation/Conversion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>


namespace Common {

unsigned char toByte(const std::string& text) {
    return Conversion::Detail::parseDecimal<unsigned char>(text);
}

unsigned short toWord(const std::string& text) {
    return Conversion::Detail::parseDecimal<unsigned short>(text);
}

unsigned int toDWord(const std::string& text) {
    return Conversion::Detail::parseDecimal<unsigned int>(text);
}

unsigned long long toQWord(const std::string& text) {
    return Conversion::Detail::parseDecimal<unsigned long long>(text);
}

std::string UpperCase(const std::string& text) {
    std::string out(text);
    // The cast to unsigned char matters: toupper is undefined for a negative char, which bytes
    // above 0x7F are where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string LowerCase(const std::string& text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {
// NUL needs its own test because isspace is false for it.
bool isTrimmed(char c) {
    return c == '\0' || std::isspace(static_cast<unsigned char>(c));
}
} // namespace

std::string TrimLeft(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && isTrimmed(text[i]))
        ++i;
    // When everything was trimmed, i equals the size, for which substr gives an empty string
    // instead of throwing.
    return text.substr(i);
}

std::string TrimRight(const std::string& text) {
    std::string::size_type n = text.size();
    while (n > 0 && isTrimmed(text[n - 1]))
        --n;
    return text.substr(0, n);
}

std::string Trim(const std::string& text) {
    return TrimLeft(TrimRight(text));
}

std::string TrimLeadingZeros(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && text[i] == '0')
        ++i;
    return text.substr(i);
}

// Narrower than the test the Trim functions use: vertical tab, form feed and NUL do not count
// here.
bool IsWhiteSpace(char c) {
    return c == '\t' || c == ' ' || c == '\n' || c == '\r';
}

} // namespace Common

namespace Conversion {

void toNumber(double& out, const std::string& text) {
    // Made once; never freed, it serves to process exit.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // If the locale could not be created, plain strtod is used, and the decimal point then follows
    // the process locale.
    out = cLocale != static_cast<locale_t>(0) ? strtod_l(text.c_str(), nullptr, cLocale) : std::strtod(text.c_str(), nullptr);
}

namespace {
// Bounded formatting into a fixed buffer, large enough for any "%Lf" of a
// long double. (The safe library's own printf mangles floating point.)
template <class... A>
std::string format(const char* fmt, A... args) {
    char buffer[5000];
    int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
    if (n < 0)
        return std::string();
    // snprintf returns the length the full text would have had, so a longer text is held to the
    // 4999 characters that were really written.
    return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}
} // namespace

template <> std::string toString<int>(const int& value) { return format("%d", value); }
template <> std::string toString<unsigned int>(const unsigned int& value) { return format("%u", value); }
template <> std::string toString<unsigned short>(const unsigned short& value) {
    return format("%u", static_cast<unsigned int>(value));
}
template <> std::string toString<unsigned char>(const unsigned char& value) {
    return format("%u", static_cast<unsigned int>(value));
}
template <> std::string toString<unsigned long>(const unsigned long& value) { return format("%lu", value); }
template <> std::string toString<unsigned long long>(const unsigned long long& value) {
    // Zero needs its own case, as the loop below would produce no digit at all.
    if (value == 0)
        return "0";
    std::string digits;
    // Digits come out lowest first, so each goes in at the front: 120 adds '0', then '2', then
    // '1'.
    for (unsigned long long v = value; v != 0; v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
    return digits;
}
template <> std::string toString<double>(const double& value) { return format("%f", value); }
template <> std::string toString<long double>(const long double& value) { return format("%Lf", value); }

unsigned char hexStringToByte(const std::string& text) {
    return hexStringToInt<unsigned char>(text);
}

unsigned char hexStringToByte2(const std::string& text) {
    return hexStringToInt<unsigned char>(text);
}

int xtoi(const std::string& text, unsigned int& out) {
    if (text.empty())
        return 1;
    // Eight digits keep the shift at 28 or less, inside the 32 bits of out. Both early returns
    // leave out as the caller had it.
    if (text.size() > 8)
        return 2;
    out = 0;
    unsigned int shift = 0;
    for (std::string::size_type i = text.size(); i > 0; --i) {
        int d = Detail::hexDigit(text[i - 1]);
        if (d < 0)
            return 4;
        out |= static_cast<unsigned int>(d) << shift;
        shift += 4;
    }
    return 0;
}

std::string stringToArray(const std::string& text) {
    std::string out;
    // An unreadable pair still yields a byte, so positions hold: "4G" gives 0 and "G4" gives 4.
    for (std::string::size_type i = 0; i < text.size(); i += 2)
        out += static_cast<char>(hexStringToByte(text.substr(i, 2)));
    return out;
}

void stringToArray(const std::string& text, unsigned char* dest, unsigned int capacity) {
    if (!dest)
        return;
    // Only whole pairs count, so unlike the version above an odd last character is dropped:
    // "41424" writes two bytes.
    std::string::size_type count = text.size() / 2;
    if (count > capacity)
        count = capacity;
    for (std::string::size_type i = 0; i < count; ++i)
        dest[i] = hexStringToByte(text.substr(2 * i, 2));
}

std::string MacToString(const unsigned char* six) {
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out += format("%02X:", static_cast<unsigned int>(six[i]));
    }
    // Each byte added a colon after itself; this removes the last one.
    out.pop_back();
    return out;
}

std::string toIpV4String(const unsigned char* four) {
    return format("%d.%d.%d.%d", four[0], four[1], four[2], four[3]);
}

std::string toIpV4String(unsigned int address) {
    unsigned char bytes[sizeof address];
    std::memcpy(bytes, &address, sizeof address);
    return toIpV4String(bytes);
}

bool ipToNumber(unsigned char* four, const std::string& text) {
    unsigned int v[4] = {0, 0, 0, 0};
    int n = std::sscanf(text.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
    // The bytes are written even when the result is false: "10.1" leaves 10, 1, 0, 0, and a part
    // of 256 is stored as 0. Callers must check the result before using them.
    for (int i = 0; i < 4; ++i)
        four[i] = static_cast<unsigned char>(v[i]);
    return n == 4 && v[0] <= 255 && v[1] <= 255 && v[2] <= 255 && v[3] <= 255;
}

namespace {
std::string datePieces(unsigned int year, unsigned int month, unsigned int day) {
    return format("%u-%s%u-%s%u", year, month <= 9 ? "0" : "", month, day <= 9 ? "0" : "", day);
}
} // namespace

std::string dateToString(const unsigned char* date) {
    return datePieces((static_cast<unsigned int>(date[0]) << 8) | date[1], date[2], date[3]);
}

std::string dateToString(unsigned int date) {
    // For example 0x07E80305 splits into 2024, 3 and 5 and gives "2024-03-05".
    return datePieces(date >> 16, (date >> 8) & 0xFFu, date & 0xFFu);
}

std::string hexToVersion(const unsigned char* field, unsigned short length) {
    std::string out;
    for (unsigned short i = 0; i < length; ++i) {
        char c = static_cast<char>(field[i]);
        if ((c >= '0' && c <= '9') || c == '.')
            out += c;
    }
    return out;
}

unsigned char clampPercentage(const unsigned char& value) {
    // The result always fits a byte: 97 goes down to 95, 98 up to 100, and the largest inputs, 253
    // and 254, reach 255.
    unsigned int v = value;
    unsigned int r = v % 5;
    if (r == 1 || r == 2)
        v -= r;
    else if (r == 3 || r == 4)
        v += 5 - r;
    return static_cast<unsigned char>(v);
}

int stringToIndex(const char** begin, const char** end, const char* text) {
    int index = 0;
    for (const char** p = begin; p != end; ++p, ++index) {
        // Null entries are passed over but still counted, and a null text matches nothing, giving
        // the number of entries.
        if (text && *p && std::strcmp(*p, text) == 0)
            return index;
    }
    return index;
}

} // namespace Conversion
