#ifndef VEK_FOUNDATION_ALGORITHM_H
#define VEK_FOUNDATION_ALGORITHM_H

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "foundation/Less.h"

namespace Common {

// Exchange sort of neighbours over [first, last). With n elements it makes
// passes over the first n, n-1, ..., 2 elements; in each pass two neighbours
// are exchanged whenever predicate(earlier, later) is false. So elements the
// predicate finds equal are exchanged each time they meet, and a pair for
// which it answers true both ways stays in place.
template <class It, class Predicate>
void sort(It first, It last, Predicate predicate) {
    typedef typename std::decay<decltype(*first)>::type Value;
    std::size_t n = 0;
    for (It i = first; i != last; ++i)
        ++n;
    while (n > 1) {
        It earlier = first;
        It later = first;
        ++later;
        for (std::size_t j = 1; j < n; ++j, ++earlier, ++later) {
            if (!predicate(*earlier, *later)) {
                Value held = *earlier;
                *earlier = *later;
                *later = held;
            }
        }
        --n;
    }
}

// Ascending by the values' own <.
template <class It>
void sort(It first, It last) {
    typedef typename std::decay<decltype(*first)>::type Value;
    Common::sort(first, last, LessThanPredicate<Value>());
}

// Calls one copy of f on every element in order and returns that copy.
template <class It, class F>
F for_each(It first, It last, F f) {
    for (; first != last; ++first)
        f(*first);
    return f;
}

// Writes, in ascending order from out on, the values present in both
// ascending ranges; returns the position after the last one written.
template <class It1, class It2, class Out>
Out set_intersection(It1 first1, It1 last1, It2 first2, It2 last2, Out out) {
    while (first1 != last1 && first2 != last2) {
        if (*first1 < *first2) {
            ++first1;
        } else if (*first2 < *first1) {
            ++first2;
        } else {
            *out = *first1;
            ++out;
            ++first1;
            ++first2;
        }
    }
    return out;
}

// Writes, in ascending order from out on, the values of the first ascending
// range that the second one lacks; returns the output position.
template <class It1, class It2, class Out>
Out set_difference(It1 first1, It1 last1, It2 first2, It2 last2, Out out) {
    while (first1 != last1) {
        if (first2 == last2) {
            for (; first1 != last1; ++first1) {
                *out = *first1;
                ++out;
            }
            break;
        }
        if (*first1 < *first2) {
            *out = *first1;
            ++out;
            ++first1;
        } else if (*first2 < *first1) {
            ++first2;
        } else {
            ++first1;
            ++first2;
        }
    }
    return out;
}

// An output position that inserts every value written through it into a
// container (a Common::set).
template <class Container>
class insert_iterator {
public:
    typedef std::output_iterator_tag iterator_category;
    typedef void value_type;
    typedef void difference_type;
    typedef void pointer;
    typedef void reference;

    insert_iterator(Container& c, typename Container::iterator i) : container(&c), position(i) {}

    insert_iterator& operator=(const typename Container::value_type& v) {
        position = container->insert(position, v);
        ++position;
        return *this;
    }
    insert_iterator& operator*() { return *this; }
    insert_iterator& operator++() { return *this; }
    insert_iterator& operator++(int) { return *this; }

private:
    Container* container;
    typename Container::iterator position;
};

template <class Container>
insert_iterator<Container> inserter(Container& c, typename Container::iterator i) {
    return insert_iterator<Container>(c, i);
}

} // namespace Common

#endif
