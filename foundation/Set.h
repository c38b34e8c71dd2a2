#ifndef VEK_FOUNDATION_SET_H
#define VEK_FOUNDATION_SET_H

#include <cstddef>
#include <iterator>

#include "foundation/Less.h"
#include "foundation/Map.h"

namespace Common {

// A position in a Common::set; reading it gives the value.
template <class T, class P>
class SetIterator {
public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef T value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const T* pointer;
    typedef const T& reference;
    typedef typename map<T, char, P>::const_iterator entry_iterator;

    SetIterator() : entry() {}
    explicit SetIterator(entry_iterator e) : entry(e) {}

    const T& operator*() const { return entry->first; }
    const T* operator->() const { return &entry->first; }

    SetIterator& operator++() { ++entry; return *this; }
    SetIterator operator++(int) { SetIterator old(*this); ++entry; return old; }
    SetIterator& operator--() { --entry; return *this; }
    SetIterator operator--(int) { SetIterator old(*this); --entry; return old; }

    bool operator==(const SetIterator& o) const { return entry == o.entry; }
    bool operator!=(const SetIterator& o) const { return entry != o.entry; }

    entry_iterator entry;
};

// Distinct values in ascending order by P, kept as a map from value to an
// unused character, with the map's lookup and cache.
template <class T, class P = less<T> >
class set {
public:
    typedef T value_type;
    typedef T key_type;
    typedef SetIterator<T, P> iterator;
    typedef SetIterator<T, P> const_iterator;

    iterator begin() const { return iterator(values.begin()); }
    iterator end() const { return iterator(values.end()); }
    std::size_t size() const { return values.size(); }
    bool empty() const { return values.empty(); }

    // Adds the value unless an equal one is present: (position, added).
    pair<iterator, bool> insert(const T& v) {
        pair<typename map<T, char, P>::iterator, bool> r = values.insert(pair<T, char>(v, 0));
        return pair<iterator, bool>(iterator(r.first), r.second);
    }

    // Adds the value; the position is only a hint and is not used.
    iterator insert(iterator, const T& v) { return insert(v).first; }

    iterator find(const T& v) const { return iterator(values.find(v)); }
    std::size_t count(const T& v) const { return values.find(v) != values.end() ? 1 : 0; }
    bool contains(const T& v) const { return count(v) != 0; }

    std::size_t erase(const T& v) { return values.erase(v); }
    void clear() { values.clear(); }

private:
    map<T, char, P> values;
};

template <class T, class P>
bool operator==(const set<T, P>& a, const set<T, P>& b) {
    typename set<T, P>::iterator i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
        if (!(*i == *j))
            return false;
    return i == a.end() && j == b.end();
}

template <class T, class P>
bool operator!=(const set<T, P>& a, const set<T, P>& b) {
    return !(a == b);
}

} // namespace Common

#endif
