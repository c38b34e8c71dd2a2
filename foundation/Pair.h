/*
 * Holds two values of independent types as public members, with copying, moving and converting
 * construction. Comparison is member by member and is offered only where both types can themselves
 * be compared.
 */
#ifndef VEK_FOUNDATION_PAIR_H
#define VEK_FOUNDATION_PAIR_H

#include <type_traits>
#include <utility>

#include "foundation/Convertible.h"
#include "foundation/Traits.h"

namespace Common {

// A pair of values. Its text is the empty text.
template <class A, class B>
class pair : public Convertible {
public:
    typedef A first_type;
    typedef B second_type;

    pair() : first(), second() {}
    pair(const A& a, const B& b) : first(a), second(b) {}
    pair(A&& a, B&& b) : first(std::move(a)), second(std::move(b)) {}
    // Converts from a pair of other types, such as pair<int, int> to pair<long, long>, member by
    // member.
    template <class C, class D>
    pair(const pair<C, D>& other) : first(other.first), second(other.second) {}

    A first;
    B second;
};

template <class A, class B>
pair<A, B> make_pair(const A& a, const B& b) {
    return pair<A, B>(a, b);
}

// The unnamed third parameter removes this operator from overload resolution when A or B lacks ==,
// so such pairs can still be created and stored.
template <class A, class B,
          class = std::enable_if_t<detail::is_equality_comparable<A>::value &&
                                   detail::is_equality_comparable<B>::value> >
bool operator==(const pair<A, B>& x, const pair<A, B>& y) {
    return x.first == y.first && x.second == y.second;
}

template <class A, class B,
          class = std::enable_if_t<detail::is_equality_comparable<A>::value &&
                                   detail::is_equality_comparable<B>::value> >
bool operator!=(const pair<A, B>& x, const pair<A, B>& y) {
    return !(x == y);
}

} // namespace Common

#endif
