#ifndef VEK_FOUNDATION_STACK_H
#define VEK_FOUNDATION_STACK_H

#include "foundation/List.h"

namespace Common {

// A list with stack names: push and pop at the back, top is the last value.
// Being a list, it can also be used as a queue (push_back, front, pop_front).
template <class T>
class stack : public list<T> {
public:
    void push(const T& v) { this->push_back(v); }
    void pop() { this->pop_back(); }
    T& top() { return this->back(); }
    const T& top() const { return this->back(); }
};

} // namespace Common

#endif
