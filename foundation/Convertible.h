#ifndef VEK_FOUNDATION_CONVERTIBLE_H
#define VEK_FOUNDATION_CONVERTIBLE_H

#include <string>

namespace Common {

// An object that can be turned into text. The default text is empty.
class Convertible {
public:
    virtual ~Convertible() {}
    virtual std::string toString() const { return std::string(); }
};

// A base that forbids copying.
class NonCopyable {
public:
    NonCopyable() {}
    virtual ~NonCopyable() {}
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace Common

#endif
