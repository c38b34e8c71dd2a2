/*
 * Wraps a std::string so that equality, ordering and searching ignore letter case while the stored
 * characters keep theirs. Two helpers do the comparing: memicmp works on counted ranges and serves
 * the searches and equality, while stricmp works on NUL-terminated text and serves ordering. The
 * overloads reduce their arguments to a pointer, with a length where one is needed, and hand them
 * to one worker each for find, rfind, equals and compare. Null C strings pass through orEmpty and
 * count as empty text, except in the find and rfind forms that take a length, which return npos.
 */
#include "foundation/IString.h"

#include <cctype>
#include <cstring>

namespace Common {

namespace {

// The cast keeps bytes above 127 in the range std::tolower accepts; a negative char other than EOF
// would be undefined behaviour.
int lower(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

// 0 when the first n characters are equal ignoring case, else 1.
int memicmp(const char* a, const char* b, std::string::size_type n) {
    for (std::string::size_type i = 0; i < n; ++i) {
        if (lower(a[i]) != lower(b[i]))
            return 1;
    }
    return 0;
}

// strcmp of the lower-cased texts; a proper prefix sorts first.
int stricmp(const char* a, const char* b) {
    // Testing only ca for 0 is enough, because a NUL in just one text already makes ca and cb
    // differ. "ab" against "ABC" ends with 0 - 99 = -99, so the prefix sorts first.
    for (;; ++a, ++b) {
        int ca = lower(*a);
        int cb = lower(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

const char* orEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

const istring::size_type istring::npos;

istring::istring() {}
// Going through c_str() cuts the text at its first NUL; assignment from a std::string does the
// same.
istring::istring(const std::string& text) : value(text.c_str()) {}
istring::istring(const istring& other) : value(other.value) {}
istring::istring(const char* text) : value(orEmpty(text)) {}
// A null text forces the length to 0, since reading length characters from the empty literal would
// run past it.
istring::istring(const char* text, unsigned int length) : value(orEmpty(text), text ? length : 0) {}
istring::istring(char c) : value(1, c) {}
// A length reaching past the end is cut there by substr. The position test keeps substr from
// throwing: "abc" gives an empty string for position 3 as well as for 4.
istring::istring(const char* text, unsigned int position, unsigned int length) {
    std::string whole(orEmpty(text));
    if (position <= whole.size())
        value = whole.substr(position, length);
}

istring& istring::operator=(const istring& other) {
    value = other.value;
    return *this;
}
istring& istring::operator=(const std::string& text) {
    value = text.c_str();
    return *this;
}
istring& istring::operator=(const char* text) {
    value = orEmpty(text);
    return *this;
}
istring& istring::operator=(char c) {
    value.assign(1, c);
    return *this;
}

istring& istring::operator+=(const std::string& text) {
    value += text;
    return *this;
}
istring& istring::operator+=(const istring& text) {
    value += text.value;
    return *this;
}
istring& istring::operator+=(const char* text) {
    value += orEmpty(text);
    return *this;
}

istring& istring::replace(size_type position, size_type count, const std::string& text) {
    value.replace(position, count, text);
    return *this;
}
istring& istring::replace(size_type position, size_type count, const istring& text) {
    return replace(position, count, text.value);
}
istring& istring::replace(size_type position, size_type count, const char* text) {
    return replace(position, count, std::string(orEmpty(text)));
}

istring istring::substr(size_type position, size_type count) const {
    istring out;
    // Assigned straight to the member because the constructor from std::string would stop at an
    // embedded NUL.
    out.value = value.substr(position, count);
    return out;
}

// A match must start at n - length or earlier; testing length > n first stops that unsigned
// subtraction from wrapping. With 5 characters and a length of 2, the last start tried is 3. A
// length of 0 matches at position itself, if that is at most n.
istring::size_type istring::find(const char* text, size_type position, size_type length) const {
    const size_type n = value.size();
    if (!text || length > n || position > n - length)
        return npos;
    for (size_type i = position; i <= n - length; ++i) {
        if (memicmp(value.data() + i, text, length) == 0)
            return i;
    }
    return npos;
}
istring::size_type istring::find(const char* text, size_type position) const {
    return find(orEmpty(text), position, std::strlen(orEmpty(text)));
}
istring::size_type istring::find(const istring& text, size_type position) const {
    return find(text.value.data(), position, text.value.size());
}
istring::size_type istring::find(const std::string& text, size_type position) const {
    return find(text.data(), position, text.size());
}
istring::size_type istring::find(char c, size_type position) const {
    // A single char has no terminator, so the length is passed explicitly.
    return find(&c, position, 1);
}

istring::size_type istring::rfind(const char* text, size_type position, size_type length) const {
    const size_type n = value.size();
    if (!text || length > n)
        return npos;
    // Clamps the start to the last place where the text fits, so the default npos searches from
    // the very end.
    size_type i = position < n - length ? position : n - length;
    for (;; --i) {
        if (memicmp(value.data() + i, text, length) == 0)
            return i;
        // Tested before the decrement, as the unsigned i would wrap below 0.
        if (i == 0)
            return npos;
    }
}
istring::size_type istring::rfind(const char* text, size_type position) const {
    return rfind(orEmpty(text), position, std::strlen(orEmpty(text)));
}
istring::size_type istring::rfind(const istring& text, size_type position) const {
    return rfind(text.value.data(), position, text.value.size());
}
istring::size_type istring::rfind(const std::string& text, size_type position) const {
    return rfind(text.data(), position, text.size());
}
istring::size_type istring::rfind(char c, size_type position) const {
    return rfind(&c, position, 1);
}

bool istring::equals(const char* text, size_type length) const {
    // The sizes are compared first, so memicmp cannot read past the end of the shorter text.
    return value.size() == length && memicmp(value.data(), text, length) == 0;
}

int istring::compare(const char* text) const {
    return stricmp(value.c_str(), orEmpty(text));
}

bool operator==(const istring& a, const istring& b) { return a.equals(b.c_str(), b.size()); }
bool operator==(const istring& a, const std::string& b) { return a.equals(b.data(), b.size()); }
bool operator==(const std::string& a, const istring& b) { return b == a; }
bool operator==(const istring& a, const char* b) { return a.equals(orEmpty(b), std::strlen(orEmpty(b))); }
bool operator==(const char* a, const istring& b) { return b == a; }
bool operator!=(const istring& a, const istring& b) { return !(a == b); }
bool operator!=(const istring& a, const std::string& b) { return !(a == b); }
bool operator!=(const std::string& a, const istring& b) { return !(a == b); }
bool operator!=(const istring& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const istring& b) { return !(a == b); }
bool operator<(const istring& a, const istring& b) { return a.compare(b.c_str()) < 0; }
bool operator<(const istring& a, const std::string& b) { return a.compare(b.c_str()) < 0; }
// With the istring on the right the operands are swapped, so the sign test is turned round as
// well.
bool operator<(const std::string& a, const istring& b) { return b.compare(a.c_str()) > 0; }
bool operator<(const istring& a, const char* b) { return a.compare(b) < 0; }
bool operator<(const char* a, const istring& b) { return b.compare(a) > 0; }

istring operator+(const istring& a, const istring& b) {
    istring out(a);
    out += b;
    return out;
}
istring operator+(const istring& a, const std::string& b) {
    istring out(a);
    out += b;
    return out;
}
istring operator+(const std::string& a, const istring& b) {
    istring out(a);
    out += b;
    return out;
}
istring operator+(const istring& a, const char* b) {
    istring out(a);
    out += b;
    return out;
}
istring operator+(const char* a, const istring& b) {
    istring out(a);
    out += b;
    return out;
}

} // namespace Common
