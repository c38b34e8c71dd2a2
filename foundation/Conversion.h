#ifndef VEK_FOUNDATION_CONVERSION_H
#define VEK_FOUNDATION_CONVERSION_H

// Conversions between texts and numbers, and small string helpers.
//
// Decimal parsing (toByte ... toQWord, Conversion::toNumber) works like
// atoi: leading white space is skipped, one "+" or "-" is accepted, digits
// are read up to the first non-digit, no digit gives 0 and "-" negates.
// There is no range check: the value wraps modulo the width of the result
// type ("300" as a byte is 44, "-1" as a dword is 4294967295). Callers that
// need a range check the text themselves.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace Common {

unsigned char toByte(const std::string& text);
unsigned short toWord(const std::string& text);
unsigned int toDWord(const std::string& text);
unsigned long long toQWord(const std::string& text);

std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
// Drop white space (isspace) and NUL characters at the start / end / both.
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);
// Drops every leading "0"; a text of zeros only becomes empty.
std::string TrimLeadingZeros(const std::string& text);
// Tab, blank, line feed or carriage return.
bool IsWhiteSpace(char c);

} // namespace Common

namespace Conversion {

namespace Detail {

// atoi-style parse with wrap-around in the width of T.
template <class T>
T parseDecimal(const std::string& text) {
    std::string::size_type i = 0;
    const std::string::size_type n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned long long value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<unsigned long long>(text[i] - '0');
        ++i;
    }
    if (negative)
        value = 0ull - value;
    using U = typename std::make_unsigned<T>::type;
    return static_cast<T>(static_cast<U>(value));
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace Detail

// Decimal parse (wraps; see above).
template <class T>
T toNumber(const std::string& text) {
    static_assert(std::is_integral<T>::value, "integral result");
    return Detail::parseDecimal<T>(text);
}

// Decimal parse into out (wraps; see above); out is 0 without digits.
template <class T>
void toNumber(T& out, const std::string& text) {
    static_assert(std::is_integral<T>::value, "integral result");
    out = 0;
    out = Detail::parseDecimal<T>(text);
}

// out = strtod of the text in the "C" locale (the decimal point is always
// "."): decimals, hexadecimal floats, inf and nan; no number gives 0, a
// number beyond the range gives infinity; no error report.
void toNumber(double& out, const std::string& text);

// A double as an integer of type T, truncated towards zero and held to the
// type's range: NaN gives 0, values beyond either end give that end (so an
// unsigned type takes every negative value as 0).
template <class T>
T saturatingCast(double value) {
    static_assert(std::is_integral<T>::value, "integral result");
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // The limit as a double may round up past the limit: compare with >=.
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// printf into a buffer of the capacity; a text that would not fit gives the
// empty text, as a bounded print clears its buffer.
template <class... A>
std::string printBounded(std::size_t capacity, const char* format, A... args) {
    std::string buffer(capacity, '\0');
    const int n = std::snprintf(&buffer[0], capacity, format, args...);
    if (n < 0 || static_cast<std::size_t>(n) >= capacity)
        return std::string();
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// Decimal text of a number: int "%d"; unsigned int, short and char "%u"
// (a byte prints as its number); unsigned long "%lu"; unsigned long long
// digits; double "%f"; long double "%Lf".
template <class T>
std::string toString(const T& value);
template <> std::string toString<int>(const int& value);
template <> std::string toString<unsigned int>(const unsigned int& value);
template <> std::string toString<unsigned short>(const unsigned short& value);
template <> std::string toString<unsigned char>(const unsigned char& value);
template <> std::string toString<unsigned long>(const unsigned long& value);
template <> std::string toString<unsigned long long>(const unsigned long long& value);
template <> std::string toString<double>(const double& value);
template <> std::string toString<long double>(const long double& value);

// Hexadecimal text to a number. A "0x"/"0X" prefix (on a text longer than
// two characters) or an "x"/"X" prefix is dropped; digits are read from the
// end backwards, stopping at the first non-digit or after 2 * sizeof(T)
// digits. Nothing is reported for skipped characters: "12G34" gives 0x34.
template <class T>
T hexStringToInt(const std::string& text) {
    static_assert(std::is_unsigned<T>::value, "unsigned result");
    std::string s(text);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.erase(0, 2);
    else if (s.size() >= 2 && (s[0] == 'x' || s[0] == 'X'))
        s.erase(0, 1);
    T value = 0;
    unsigned int shift = 0;
    const unsigned int maxDigits = 2u * sizeof(T);
    for (std::string::size_type i = s.size(); i > 0 && shift / 4 < maxDigits; --i) {
        int d = Detail::hexDigit(s[i - 1]);
        if (d < 0)
            break;
        value = static_cast<T>(value | (static_cast<T>(d) << shift));
        shift += 4;
    }
    return value;
}

unsigned char hexStringToByte(const std::string& text);
unsigned char hexStringToByte2(const std::string& text);

// The value's bytes, most significant first, each "%02X" (0x1A as an
// unsigned short gives "001A").
template <class T>
std::string hexToString(const T& value) {
    static_assert(std::is_integral<T>::value, "integral value");
    using U = typename std::make_unsigned<T>::type;
    static const char digits[] = "0123456789ABCDEF";
    U v = static_cast<U>(value);
    std::string out;
    for (std::size_t i = sizeof(T); i > 0; --i) {
        unsigned int byte = static_cast<unsigned int>((static_cast<unsigned long long>(v) >> (8 * (i - 1))) & 0xFFu);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

// Hexadecimal text (at most 8 digits, no prefix) to out. Returns 0 when all
// characters are digits, 1 for an empty text, 2 for a text longer than 8
// characters, 4 at a non-digit (out then holds the digits to its right).
int xtoi(const std::string& text, unsigned int& out);

// Pairs of hexadecimal characters to bytes ("41424" gives "AB\x04").
std::string stringToArray(const std::string& text);
// Writes min(capacity, length / 2) bytes into dest; nothing when dest is null.
void stringToArray(const std::string& text, unsigned char* dest, unsigned int capacity);

// Six bytes as 00:1A:2B:3C:4D:5E.
std::string MacToString(const unsigned char* six);
// Four bytes in order as a.b.c.d.
std::string toIpV4String(const unsigned char* four);
// The value's bytes in memory order, lowest first.
std::string toIpV4String(unsigned int address);
// Reads a.b.c.d into four bytes; true when four values were read, each <= 255.
bool ipToNumber(unsigned char* four, const std::string& text);

// Year (two bytes, most significant first), month, day as YYYY-MM-DD.
std::string dateToString(const unsigned char* date);
// Year in the upper 16 bits, then month, then day in the lowest byte.
std::string dateToString(unsigned int date);

// Keeps only the digits and dots of a text field of length bytes.
std::string hexToVersion(const unsigned char* field, unsigned short length);

// Rounds to a multiple of 5 (remainder 1, 2 down; 3, 4 up).
unsigned char clampPercentage(const unsigned char& value);

// Index of the first entry equal to text, else the number of entries.
int stringToIndex(const char** begin, const char** end, const char* text);

} // namespace Conversion

#endif
