#ifndef VEK_FOUNDATION_MAP_H
#define VEK_FOUNDATION_MAP_H

#include <cstddef>
#include <type_traits>
#include <utility>

#include "foundation/Convertible.h"
#include "foundation/Less.h"
#include "foundation/List.h"
#include "foundation/Pair.h"
#include "foundation/PairListIndex.h"
#include "foundation/Traits.h"

namespace Common {

template <class T>
class vector;

// (key, value) pairs kept in ascending key order by P. A lookup gives the
// first entry with an equal key; the key inserted last is cached with its
// entry. Under the default order of a key whose < agrees with ==, an index of
// the entries answers lookups and finds the place of an insert by binary
// search; other maps scan from the front.
template <class K, class V, class P = less<K> >
class map : public Convertible {
public:
    typedef K key_type;
    typedef V mapped_type;
    typedef pair<K, V> value_type;
    typedef list<value_type> entry_list;
    typedef typename entry_list::iterator iterator;
    typedef typename entry_list::const_iterator const_iterator;

    map() : entries(), cacheValid(false), cachedKey(), cachedEntry(), index() {}

    // A copy holds its own entries; the cache would point into the source.
    map(const map& other)
        : Convertible(other), entries(other.entries), cacheValid(false), cachedKey(), cachedEntry(), index() {
        reindex();
    }

    // The entries move with their nodes, so the cache and index stay valid.
    map(map&& other) noexcept
        : Convertible(other), entries(std::move(other.entries)), cacheValid(other.cacheValid),
          cachedKey(std::move(other.cachedKey)), cachedEntry(other.cachedEntry), index(std::move(other.index)) {
        other.cacheValid = false;
        other.index.clear();
    }

    // A copy that fails part way leaves the map empty, its index and cache
    // with it.
    map& operator=(const map& other) {
        if (this == &other)
            return *this;
        try {
            entries = other.entries;
            cacheValid = false;
            reindex();
        } catch (...) {
            clear();
            throw;
        }
        return *this;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    std::size_t size() const {
        if constexpr (indexed)
            return index.size();
        return entries.size();
    }
    bool empty() const { return entries.empty(); }

    // The cached entry when the key is the cached one, else the first entry
    // with an equal key, else end(). Leaves the cache as it is.
    iterator find(const K& key) {
        if (cacheValid && cachedKey == key)
            return cachedEntry;
        if constexpr (indexed) {
            typename index_type::Node* n = index.find(key);
            return n != nullptr ? iterator(n) : entries.end();
        }
        for (iterator i = entries.begin(); i != entries.end(); ++i)
            if (i->first == key)
                return i;
        return entries.end();
    }

    const_iterator find(const K& key) const { return const_cast<map*>(this)->find(key); }

    // A present key keeps its place and takes the new value: (entry, false).
    // A new key goes before the first entry not ordered before it and
    // becomes the cached key: (new entry, true).
    pair<iterator, bool> insert(const value_type& entry) {
        iterator found = find(entry.first);
        if (found != entries.end()) {
            found->second = entry.second;
            return pair<iterator, bool>(found, false);
        }
        return pair<iterator, bool>(add(value_type(entry)), true);
    }
    // The same, taking the entry's key and value.
    pair<iterator, bool> insert(value_type&& entry) {
        iterator found = find(entry.first);
        if (found != entries.end()) {
            found->second = std::move(entry.second);
            return pair<iterator, bool>(found, false);
        }
        return pair<iterator, bool>(add(std::move(entry)), true);
    }

    // Appends an entry whose key orders after every key present, without
    // the scan of insert: for maps built from keys already in order.
    void push_back_ordered(const value_type& entry) { push_back_ordered(value_type(entry)); }
    void push_back_ordered(value_type&& entry) {
        iterator added = entries.insert(entries.end(), std::move(entry));
        if constexpr (indexed)
            index.add(index.size(), added.node);
    }

    // Room in the index for n entries.
    void reserve(std::size_t n) {
        if constexpr (indexed)
            index.reserve(n);
    }

    V& operator[](const K& key) {
        iterator found = find(key);
        if (found != entries.end())
            return found->second;
        return insert(value_type(key, V())).first->second;
    }

    // Removes the entry at position; returns the next position.
    iterator erase(iterator position) {
        if (position == entries.end())
            return position;
        if (cacheValid && cachedEntry == position)
            cacheValid = false;
        if constexpr (indexed)
            index.remove(position.node);
        return entries.erase(position);
    }

    // Removes the entry of key; returns how many were removed (0 or 1).
    std::size_t erase(const K& key) {
        iterator found = find(key);
        if (found == entries.end())
            return 0;
        erase(found);
        return 1;
    }

    void clear() {
        entries.clear();
        index.clear();
        cacheValid = false;
    }

private:
    template <class>
    friend class vector;

    typedef PairListIndex<K, V> index_type;
    static constexpr bool indexed = std::is_same<P, less<K> >::value && OrderAgreesWithEquality<K>::value;

    // A new key's entry at its place in the order, made the cached key.
    iterator add(value_type&& entry) {
        iterator added;
        if constexpr (indexed) {
            std::size_t slot = index.slotFor(entry.first);
            typename index_type::Node* n = index.at(slot);
            added = entries.insert(n != nullptr ? iterator(n) : entries.end(), std::move(entry));
            index.add(slot, added.node);
        } else {
            P before;
            iterator at = entries.begin();
            while (at != entries.end() && before(at->first, entry.first))
                ++at;
            added = entries.insert(at, std::move(entry));
        }
        cacheValid = true;
        cachedKey = added->first;
        cachedEntry = added;
        return added;
    }

    void reindex() {
        if constexpr (indexed)
            index.rebuild(entries);
    }

    entry_list entries;
    bool cacheValid;
    K cachedKey;
    iterator cachedEntry;
    index_type index;
};

template <class K, class V, class P,
          class = std::enable_if_t<detail::is_equality_comparable<K>::value &&
                                   detail::is_equality_comparable<V>::value> >
bool operator==(const map<K, V, P>& a, const map<K, V, P>& b) {
    typename map<K, V, P>::const_iterator i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
        if (!(i->first == j->first) || !(i->second == j->second))
            return false;
    return i == a.end() && j == b.end();
}

template <class K, class V, class P,
          class = std::enable_if_t<detail::is_equality_comparable<K>::value &&
                                   detail::is_equality_comparable<V>::value> >
bool operator!=(const map<K, V, P>& a, const map<K, V, P>& b) {
    return !(a == b);
}

} // namespace Common

#endif
