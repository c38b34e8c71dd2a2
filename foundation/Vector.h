#ifndef VEK_FOUNDATION_VECTOR_H
#define VEK_FOUNDATION_VECTOR_H

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "foundation/Map.h"
#include "foundation/Traits.h"

namespace Common {

template <class T>
class vector;

// A position in a Common::vector: the vector and an index. Reading it looks
// the index up in the vector (a missing index is created with a default value).
template <class T, class Ref, class Ptr>
class VectorIterator {
public:
    typedef std::random_access_iterator_tag iterator_category;
    typedef T value_type;
    typedef std::ptrdiff_t difference_type;
    typedef Ptr pointer;
    typedef Ref reference;

    VectorIterator() : owner(nullptr), index(0) {}
    VectorIterator(const vector<T>* v, unsigned int i) : owner(const_cast<vector<T>*>(v)), index(i) {}
    template <class R, class P,
              class = std::enable_if_t<std::is_same<R, T&>::value && !std::is_same<Ref, T&>::value> >
    VectorIterator(const VectorIterator<T, R, P>& other) : owner(other.owner), index(other.index) {}

    Ref operator*() const { return (*owner)[index]; }
    Ptr operator->() const { return &(*owner)[index]; }
    Ref operator[](difference_type n) const { return *(*this + n); }

    VectorIterator& operator++() { ++index; return *this; }
    VectorIterator operator++(int) { VectorIterator old(*this); ++index; return old; }
    VectorIterator& operator--() { if (index > 0) --index; return *this; }
    VectorIterator operator--(int) { VectorIterator old(*this); --*this; return old; }

    // Moves stay within 0 and the vector's size.
    VectorIterator operator+(difference_type n) const {
        VectorIterator r(*this);
        r.index = clamp(static_cast<long long>(index) + n);
        return r;
    }
    VectorIterator operator-(difference_type n) const { return *this + (-n); }
    VectorIterator& operator+=(difference_type n) { *this = *this + n; return *this; }
    VectorIterator& operator-=(difference_type n) { *this = *this + (-n); return *this; }

    template <class R, class P>
    difference_type operator-(const VectorIterator<T, R, P>& other) const {
        return static_cast<difference_type>(index) - static_cast<difference_type>(other.index);
    }

    template <class R, class P>
    bool operator==(const VectorIterator<T, R, P>& o) const { return owner == o.owner && index == o.index; }
    template <class R, class P>
    bool operator!=(const VectorIterator<T, R, P>& o) const { return !(*this == o); }
    template <class R, class P>
    bool operator<(const VectorIterator<T, R, P>& o) const { return index < o.index; }
    template <class R, class P>
    bool operator>(const VectorIterator<T, R, P>& o) const { return index > o.index; }
    template <class R, class P>
    bool operator<=(const VectorIterator<T, R, P>& o) const { return index <= o.index; }
    template <class R, class P>
    bool operator>=(const VectorIterator<T, R, P>& o) const { return index >= o.index; }

    vector<T>* owner;
    unsigned int index;

private:
    unsigned int clamp(long long i) const {
        long long top = owner ? static_cast<long long>(owner->size()) : 0;
        if (i < 0)
            return 0;
        if (i > top)
            return static_cast<unsigned int>(top);
        return static_cast<unsigned int>(i);
    }
};

// Values stored under unsigned indexes in a Common::map; not contiguous and
// indexes need not be dense.
template <class T>
class vector {
public:
    typedef T value_type;
    typedef T& reference;
    typedef const T& const_reference;
    typedef VectorIterator<T, T&, T*> iterator;
    typedef VectorIterator<T, const T&, const T*> const_iterator;
    typedef map<unsigned int, T, less<unsigned int> > store_type;

    vector() {}
    vector(unsigned int n, const T& value) { assign(n, value); }

    // The value under index; a missing index gets a default value first.
    T& operator[](const unsigned int& index) { return values[index]; }
    const T& operator[](const unsigned int& index) const { return const_cast<store_type&>(values)[index]; }

    // Stores under the index equal to the current size.
    void push_back(const T& v) { values[static_cast<unsigned int>(values.size())] = v; }

    std::size_t size() const { return values.size(); }
    bool empty() const { return values.empty(); }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, static_cast<unsigned int>(size())); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, static_cast<unsigned int>(size())); }

    // Removes the value at position; the values stored after it move down
    // one index. Returns the position of the value that followed it.
    iterator erase(iterator position) {
        removeIndex(position.index);
        return iterator(this, position.index);
    }

    // Removes the values in [first, last).
    iterator erase(iterator first, iterator last) {
        unsigned int from = first.index;
        unsigned int count = last.index > first.index ? last.index - first.index : 0;
        for (unsigned int i = 0; i < count; ++i)
            removeIndex(from);
        return iterator(this, from);
    }

    // Removes the value with the highest index.
    void pop_back() {
        if (values.empty())
            return;
        typename store_type::iterator last = values.end();
        --last;
        values.erase(last);
    }

    void clear() { values.clear(); }

    void assign(unsigned int n, const T& value) {
        clear();
        for (unsigned int i = 0; i < n; ++i)
            push_back(value);
    }

    template <class It, class = std::enable_if_t<!std::is_integral<It>::value> >
    void assign(It first, It last) {
        vector copy;
        for (; first != last; ++first)
            copy.push_back(*first);
        *this = copy;
    }

private:
    void removeIndex(unsigned int index) {
        typename store_type::iterator i = values.find(index);
        if (i == values.end())
            return;
        i = values.erase(i);
        // Keys stay ascending and distinct, so the map's index keeps its order.
        for (; i != values.end(); ++i)
            --i->first;
        // The keys moved under the cache.
        values.cacheValid = false;
    }

    store_type values;
};

template <class T, class = std::enable_if_t<detail::is_equality_comparable<T>::value> >
bool operator==(const vector<T>& a, const vector<T>& b) {
    if (a.size() != b.size())
        return false;
    for (unsigned int i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <class T, class = std::enable_if_t<detail::is_equality_comparable<T>::value> >
bool operator!=(const vector<T>& a, const vector<T>& b) {
    return !(a == b);
}

} // namespace Common

#endif
