#ifndef VEK_FOUNDATION_SHAREDPTR_H
#define VEK_FOUNDATION_SHAREDPTR_H

#include <type_traits>

namespace Common {

// A counted pointer. The counter is a separately allocated plain integer,
// changed without atomic operations: a pointer and all its copies belong to
// one thread at a time. Every shared_ptr, a null one too, owns a counter.
template <class T>
class shared_ptr {
public:
    typedef T element_type;

    shared_ptr() : object(nullptr), count(new unsigned int(1)) {}
    explicit shared_ptr(T* p) : object(p), count(new unsigned int(1)) {}

    shared_ptr(const shared_ptr& other) : object(other.object), count(other.count) { ++*count; }

    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value> >
    shared_ptr(const shared_ptr<U>& other) : object(other.object), count(other.count) { ++*count; }

    ~shared_ptr() { release(); }

    shared_ptr& operator=(const shared_ptr& other) {
        assign(other.object, other.count);
        return *this;
    }

    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value> >
    shared_ptr& operator=(const shared_ptr<U>& other) {
        assign(other.object, other.count);
        return *this;
    }

    // Gives up this share; the object is deleted with the last share. The
    // pointer is null afterwards, with a counter of its own.
    void dispose() {
        release();
        object = nullptr;
        count = new unsigned int(1);
    }

    // Gives up this share and takes sole ownership of p.
    void reset(T* p = nullptr) {
        release();
        object = p;
        count = new unsigned int(1);
    }

    // A share of an object that keeps its own counter (a self handle): c was
    // allocated with new and is freed with the object by the last share.
    static shared_ptr sharing(T* p, unsigned int* c) { return shared_ptr(p, c); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    unsigned int use_count() const { return *count; }

    template <class U>
    bool operator==(const shared_ptr<U>& o) const { return object == o.get(); }
    template <class U>
    bool operator!=(const shared_ptr<U>& o) const { return object != o.get(); }
    bool operator==(const T* p) const { return object == p; }
    bool operator!=(const T* p) const { return object != p; }
    template <class U>
    bool operator<(const shared_ptr<U>& o) const { return object < o.get(); }

private:
    template <class U>
    friend class shared_ptr;
    template <class U, class V>
    friend shared_ptr<U> dynamic_pointer_cast(const shared_ptr<V>&);
    template <class U, class V>
    friend shared_ptr<U> static_pointer_cast(const shared_ptr<V>&);

    // Shares an object and counter that another pointer already holds.
    shared_ptr(T* p, unsigned int* c) : object(p), count(c) { ++*count; }

    // The new share is counted before the old one is released: the old
    // object may be the only holder of the new one (p = p->next).
    void assign(T* p, unsigned int* c) {
        if (c == count)
            return;
        ++*c;
        release();
        object = p;
        count = c;
    }

    void release() {
        if (--*count == 0) {
            delete object;
            freeCounter(count);
        }
    }

    // Out of line, so the optimizer does not take a counter another share
    // still holds for freed memory.
    [[gnu::noinline]] static void freeCounter(unsigned int* c) { delete c; }

    T* object;
    unsigned int* count;
};

// The same object seen as a U when it is one (sharing the counter), else null.
template <class U, class V>
shared_ptr<U> dynamic_pointer_cast(const shared_ptr<V>& p) {
    U* u = dynamic_cast<U*>(p.object);
    if (u == nullptr)
        return shared_ptr<U>();
    return shared_ptr<U>(u, p.count);
}

template <class U, class V>
shared_ptr<U> static_pointer_cast(const shared_ptr<V>& p) {
    return shared_ptr<U>(static_cast<U*>(p.object), p.count);
}

} // namespace Common

#endif
