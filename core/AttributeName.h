#ifndef VEK_CORE_ATTRIBUTENAME_H
#define VEK_CORE_ATTRIBUTENAME_H

// An attribute's name: one process-wide copy of each distinct text, so the
// many devices that carry an attribute hold a pointer to its name instead
// of a copy each. Reads as the text it names.

#include <cstddef>
#include <ostream>
#include <string>

namespace Core {

class AttributeName {
public:
    AttributeName();
    AttributeName(const std::string& text);
    AttributeName(const char* text);

    operator const std::string&() const { return *m_text; }
    const std::string& str() const { return *m_text; }
    const char* c_str() const { return m_text->c_str(); }
    std::size_t size() const { return m_text->size(); }
    bool empty() const { return m_text->empty(); }

    int compare(std::size_t at, std::size_t count, const std::string& other) const {
        return m_text->compare(at, count, other);
    }
    int compare(std::size_t at, std::size_t count, const char* other) const {
        return m_text->compare(at, count, other);
    }
    std::size_t find(const std::string& text, std::size_t at = 0) const { return m_text->find(text, at); }
    std::string substr(std::size_t at = 0, std::size_t count = std::string::npos) const {
        return m_text->substr(at, count);
    }

    // Equal names share their text: equal exactly when the pointers are.
    bool operator==(const AttributeName& other) const { return m_text == other.m_text; }
    bool operator!=(const AttributeName& other) const { return m_text != other.m_text; }
    bool operator<(const AttributeName& other) const { return *m_text < *other.m_text; }

private:
    const std::string* m_text;
};

inline bool operator==(const AttributeName& a, const std::string& b) { return a.str() == b; }
inline bool operator==(const std::string& a, const AttributeName& b) { return a == b.str(); }
inline bool operator==(const AttributeName& a, const char* b) { return a.str() == b; }
inline bool operator==(const char* a, const AttributeName& b) { return a == b.str(); }
inline bool operator!=(const AttributeName& a, const std::string& b) { return a.str() != b; }
inline bool operator!=(const std::string& a, const AttributeName& b) { return a != b.str(); }
inline bool operator!=(const AttributeName& a, const char* b) { return a.str() != b; }
inline bool operator!=(const char* a, const AttributeName& b) { return a != b.str(); }
inline bool operator<(const AttributeName& a, const std::string& b) { return a.str() < b; }
inline bool operator<(const std::string& a, const AttributeName& b) { return a < b.str(); }
inline std::string operator+(const AttributeName& a, const std::string& b) { return a.str() + b; }
inline std::string operator+(const std::string& a, const AttributeName& b) { return a + b.str(); }
inline std::string operator+(const AttributeName& a, const char* b) { return a.str() + b; }
inline std::ostream& operator<<(std::ostream& out, const AttributeName& name) { return out << name.str(); }

} // namespace Core

#endif
