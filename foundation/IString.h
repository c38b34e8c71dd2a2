#ifndef VEK_FOUNDATION_ISTRING_H
#define VEK_FOUNDATION_ISTRING_H

// A string whose comparisons and searches ignore the case of ASCII letters.
// The characters are stored unchanged.

#include <string>

namespace Common {

class istring {
public:
    typedef std::string::size_type size_type;
    static const size_type npos = std::string::npos;

    istring();
    istring(const std::string& text);  // up to the first NUL
    istring(const istring& other);
    istring(const char* text);         // null gives an empty string
    istring(const char* text, unsigned int length);
    istring(char c);
    // The part of text starting at position (empty beyond the text's end).
    istring(const char* text, unsigned int position, unsigned int length);

    istring& operator=(const istring& other);
    istring& operator=(const std::string& text);
    istring& operator=(const char* text);
    istring& operator=(char c);

    istring& operator+=(const std::string& text);
    istring& operator+=(const istring& text);
    istring& operator+=(const char* text);

    operator std::string() const { return value; }

    size_type size() const { return value.size(); }
    bool empty() const { return value.empty(); }
    const char* c_str() const { return value.c_str(); }
    // No bounds check.
    char& operator[](unsigned int index) { return value[index]; }
    const char& operator[](unsigned int index) const { return value[index]; }
    void clear() { value.clear(); }

    // As the standard string's replace: a position beyond the end throws
    // std::out_of_range.
    istring& replace(size_type position, size_type count, const std::string& text);
    istring& replace(size_type position, size_type count, const istring& text);
    istring& replace(size_type position, size_type count, const char* text);
    // A position beyond the end throws std::out_of_range.
    istring substr(size_type position = 0, size_type count = npos) const;

    size_type find(const char* text, size_type position, size_type length) const;
    size_type find(const char* text, size_type position = 0) const;
    size_type find(const istring& text, size_type position = 0) const;
    size_type find(const std::string& text, size_type position = 0) const;
    size_type find(char c, size_type position = 0) const;

    size_type rfind(const char* text, size_type position, size_type length) const;
    size_type rfind(const char* text, size_type position = npos) const;
    size_type rfind(const istring& text, size_type position = npos) const;
    size_type rfind(const std::string& text, size_type position = npos) const;
    size_type rfind(char c, size_type position = npos) const;

    // Equal ignoring case (same length).
    bool equals(const char* text, size_type length) const;
    // Negative, 0 or positive like strcmp, ignoring case.
    int compare(const char* text) const;

private:
    std::string value;
};

bool operator==(const istring& a, const istring& b);
bool operator==(const istring& a, const std::string& b);
bool operator==(const std::string& a, const istring& b);
bool operator==(const istring& a, const char* b);
bool operator==(const char* a, const istring& b);
bool operator!=(const istring& a, const istring& b);
bool operator!=(const istring& a, const std::string& b);
bool operator!=(const std::string& a, const istring& b);
bool operator!=(const istring& a, const char* b);
bool operator!=(const char* a, const istring& b);
bool operator<(const istring& a, const istring& b);
bool operator<(const istring& a, const std::string& b);
bool operator<(const std::string& a, const istring& b);
bool operator<(const istring& a, const char* b);
bool operator<(const char* a, const istring& b);

istring operator+(const istring& a, const istring& b);
istring operator+(const istring& a, const std::string& b);
istring operator+(const std::string& a, const istring& b);
istring operator+(const istring& a, const char* b);
istring operator+(const char* a, const istring& b);

} // namespace Common

#endif
