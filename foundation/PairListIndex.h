#ifndef VEK_FOUNDATION_PAIRLISTINDEX_H
#define VEK_FOUNDATION_PAIRLISTINDEX_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/List.h"
#include "foundation/Pair.h"

namespace Common {

// True when a key type's < and == agree: neither a < b nor b < a exactly
// when a == b. Only such keys can be found by a binary search that gives
// what a scan for an equal key gives. Specialise for other key types.
template <class K>
struct OrderAgreesWithEquality
    : std::integral_constant<bool, std::is_integral<K>::value || std::is_enum<K>::value> {};

template <>
struct OrderAgreesWithEquality<std::string> : std::true_type {};

namespace detail {

// Pointers in order: the first few in the object itself, more on the heap.
template <class T>
class SmallPointers {
public:
    SmallPointers() : items(local), count(0), room(kLocal) {}
    SmallPointers(const SmallPointers& other) : SmallPointers() { assign(other); }
    SmallPointers(SmallPointers&& other) noexcept : SmallPointers() { take(other); }
    SmallPointers& operator=(const SmallPointers& other) {
        if (this != &other)
            assign(other);
        return *this;
    }
    SmallPointers& operator=(SmallPointers&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~SmallPointers() { release(); }

    std::size_t size() const { return count; }
    T* const* begin() const { return items; }
    T* const* end() const { return items + count; }
    T* operator[](std::size_t i) const { return items[i]; }
    void clear() { count = 0; }

    void reserve(std::size_t n) {
        if (n <= room)
            return;
        T** grown = new T*[n];
        std::copy(items, items + count, grown);
        if (items != local)
            delete[] items;
        items = grown;
        room = n;
    }

    void push_back(T* p) { insert(count, p); }

    void insert(std::size_t at, T* p) {
        if (count == room)
            reserve(2 * room);
        std::copy_backward(items + at, items + count, items + count + 1);
        items[at] = p;
        ++count;
    }

    void erase(std::size_t at) {
        std::copy(items + at + 1, items + count, items + at);
        --count;
    }

private:
    static constexpr std::size_t kLocal = 6;

    void assign(const SmallPointers& other) {
        count = 0;
        reserve(other.count);
        std::copy(other.items, other.items + other.count, items);
        count = other.count;
    }

    // Takes other's pointers, leaving it empty; this holds none of its own heap.
    void take(SmallPointers& other) {
        if (other.items == other.local) {
            std::copy(other.local, other.local + other.count, local);
            items = local;
            room = kLocal;
        } else {
            items = other.items;
            room = other.room;
            other.items = other.local;
            other.room = kLocal;
        }
        count = other.count;
        other.count = 0;
    }

    void release() {
        if (items != local)
            delete[] items;
        items = local;
        room = kLocal;
        count = 0;
    }

    T** items;
    std::size_t count;
    std::size_t room;
    T* local[kLocal];
};

} // namespace detail

// The nodes of a list of (key, value) pairs that is kept in ascending key
// order with unique keys, in the same order, for a binary search by key.
// The list stays the owner and the order of record; the owner keeps this
// in step with every insert and erase.
template <class K, class V>
class PairListIndex {
public:
    typedef list<pair<K, V> > entry_list;
    typedef typename entry_list::Node Node;

    std::size_t size() const { return nodes.size(); }
    void clear() { nodes.clear(); }
    void reserve(std::size_t n) { nodes.reserve(n); }

    // Takes the nodes of a list that is already in key order.
    void rebuild(const entry_list& entries) {
        nodes.clear();
        for (typename entry_list::const_iterator i = entries.begin(); i != entries.end(); ++i)
            nodes.push_back(const_cast<Node*>(i.node));
    }

    // The slot of the first node whose key is not before the key. The key
    // may be of any type the keys compare with.
    template <class Key>
    std::size_t slotFor(const Key& key) const {
        return static_cast<std::size_t>(
            std::lower_bound(nodes.begin(), nodes.end(), key,
                             [](const Node* n, const Key& k) { return n->value.first < k; }) -
            nodes.begin());
    }

    // The node at a slot; null past the last one.
    Node* at(std::size_t slot) const { return slot < nodes.size() ? nodes[slot] : nullptr; }

    // The node of an equal key, or null.
    template <class Key>
    Node* find(const Key& key) const {
        Node* n = at(slotFor(key));
        return n != nullptr && n->value.first == key ? n : nullptr;
    }

    void add(std::size_t slot, Node* node) { nodes.insert(std::min(slot, nodes.size()), node); }

    void removeSlot(std::size_t slot) {
        if (slot < nodes.size())
            nodes.erase(slot);
    }

    void remove(const Node* node) {
        std::size_t slot = slotFor(node->value.first);
        if (at(slot) == node)
            removeSlot(slot);
    }

private:
    detail::SmallPointers<Node> nodes;
};

} // namespace Common

#endif
