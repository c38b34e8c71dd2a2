#ifndef VEK_FOUNDATION_LIST_H
#define VEK_FOUNDATION_LIST_H

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "foundation/Traits.h"

namespace Common {

template <class T>
struct ListNode {
    ListNode* next;
    ListNode* previous;
    T value;

    ListNode() : next(this), previous(this), value() {}
    explicit ListNode(const T& v) : next(nullptr), previous(nullptr), value(v) {}
    explicit ListNode(T&& v) : next(nullptr), previous(nullptr), value(std::move(v)) {}
};

template <class T>
class list;

// A position in a Common::list. The end position is the list's sentinel,
// so reading it yields a default-constructed element.
template <class T, class Ref, class Ptr>
class ListIterator {
public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef T value_type;
    typedef std::ptrdiff_t difference_type;
    typedef Ptr pointer;
    typedef Ref reference;
    typedef ListNode<T> Node;

    ListIterator() : node(nullptr) {}
    explicit ListIterator(Node* n) : node(n) {}
    // A mutable position converts to a read-only one.
    template <class R, class P,
              class = std::enable_if_t<std::is_same<R, T&>::value && !std::is_same<Ref, T&>::value> >
    ListIterator(const ListIterator<T, R, P>& other) : node(other.node) {}

    Ref operator*() const { return node->value; }
    Ptr operator->() const { return &node->value; }

    ListIterator& operator++() { node = node->next; return *this; }
    ListIterator operator++(int) { ListIterator old(*this); node = node->next; return old; }
    ListIterator& operator--() { node = node->previous; return *this; }
    ListIterator operator--(int) { ListIterator old(*this); node = node->previous; return old; }

    template <class R, class P>
    bool operator==(const ListIterator<T, R, P>& other) const { return node == other.node; }
    template <class R, class P>
    bool operator!=(const ListIterator<T, R, P>& other) const { return node != other.node; }

    Node* node;
};

// A circular doubly linked list with one sentinel node, made on first use.
// All-zero storage is a valid empty list.
template <class T>
class list {
public:
    typedef T value_type;
    typedef T& reference;
    typedef const T& const_reference;
    typedef ListIterator<T, T&, T*> iterator;
    typedef ListIterator<T, const T&, const T*> const_iterator;
    typedef ListNode<T> Node;

    list() : sentinel(nullptr), initialised(false) {}

    // Made through the empty list, so a copy that fails part way frees
    // what it had copied.
    list(const list& other) : list() {
        for (const_iterator i = other.begin(); i != other.end(); ++i)
            push_back(*i);
    }

    list(list&& other) noexcept : sentinel(other.sentinel), initialised(other.initialised) {
        other.sentinel = nullptr;
        other.initialised = false;
    }

    list& operator=(const list& other) {
        if (this == &other)
            return *this;
        clear();
        for (const_iterator i = other.begin(); i != other.end(); ++i)
            push_back(*i);
        return *this;
    }

    list& operator=(list&& other) noexcept {
        if (this == &other)
            return *this;
        destroy();
        sentinel = other.sentinel;
        initialised = other.initialised;
        other.sentinel = nullptr;
        other.initialised = false;
        return *this;
    }

    ~list() { destroy(); }

    iterator begin() { return iterator(head()->next); }
    iterator end() { return iterator(head()); }
    const_iterator begin() const { return const_iterator(head()->next); }
    const_iterator end() const { return const_iterator(head()); }

    // Counts the nodes.
    std::size_t size() const {
        if (!initialised)
            return 0;
        std::size_t n = 0;
        for (const_iterator i = begin(); i != end(); ++i)
            ++n;
        return n;
    }

    // Makes no sentinel.
    bool empty() const { return !initialised || sentinel->next == sentinel; }

    // On an empty list these read the sentinel's default element.
    T& front() { return head()->next->value; }
    const T& front() const { return head()->next->value; }
    T& back() { return head()->previous->value; }
    const T& back() const { return head()->previous->value; }

    void push_back(const T& v) { insert(end(), v); }
    void push_back(T&& v) { insert(end(), std::move(v)); }
    void push_front(const T& v) { insert(begin(), v); }

    // Inserts before position; returns the new element's position.
    iterator insert(iterator position, const T& v) { return link(position, new Node(v)); }
    iterator insert(iterator position, T&& v) { return link(position, new Node(std::move(v))); }

    // Removes the element at position and returns the next position;
    // erasing the end does nothing.
    iterator erase(iterator position) {
        Node* n = position.node;
        if (n == nullptr || n == head())
            return end();
        Node* next = n->next;
        n->previous->next = next;
        next->previous = n->previous;
        delete n;
        return iterator(next);
    }

    void pop_back() {
        if (!empty())
            erase(iterator(head()->previous));
    }

    void pop_front() {
        if (!empty())
            erase(begin());
    }

    void clear() {
        if (!initialised)
            return;
        Node* n = sentinel->next;
        while (n != sentinel) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        sentinel->next = sentinel;
        sentinel->previous = sentinel;
    }

private:
    iterator link(iterator position, Node* n) {
        head();
        Node* at = position.node;
        n->next = at;
        n->previous = at->previous;
        at->previous->next = n;
        at->previous = n;
        return iterator(n);
    }

    Node* head() const {
        if (!initialised) {
            sentinel = new Node();
            initialised = true;
        }
        return sentinel;
    }

    void destroy() {
        if (!initialised)
            return;
        clear();
        delete sentinel;
        sentinel = nullptr;
        initialised = false;
    }

    mutable Node* sentinel;
    mutable bool initialised;
};

// Removes the first element that holds the very object (pointer identity,
// for elements with get()); returns the position after it, or end() when no
// element holds it.
template <class T, class O>
typename list<T>::iterator eraseFirstHolding(list<T>& elements, const O* object) {
    for (typename list<T>::iterator i = elements.begin(); i != elements.end(); ++i)
        if (i->get() == object)
            return elements.erase(i);
    return elements.end();
}

// Element-wise equality, for element types that have one.
template <class T, class = std::enable_if_t<detail::is_equality_comparable<T>::value> >
bool operator==(const list<T>& a, const list<T>& b) {
    typename list<T>::const_iterator i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
        if (!(*i == *j))
            return false;
    return i == a.end() && j == b.end();
}

template <class T, class = std::enable_if_t<detail::is_equality_comparable<T>::value> >
bool operator!=(const list<T>& a, const list<T>& b) {
    return !(a == b);
}

} // namespace Common

#endif
