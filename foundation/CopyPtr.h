#ifndef VEK_FOUNDATION_COPYPTR_H
#define VEK_FOUNDATION_COPYPTR_H

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Common {

// An owned payload buffer: one T, an array of T, or an untyped block of
// bytes. Copies never share: they get a new buffer of the same kind holding
// the same bytes.
template <class T>
class copy_ptr {
public:
    typedef T element_type;

    // One zero-filled T.
    copy_ptr() : data(nullptr), count(1), raw(false), size(sizeof(T)) { allocate(); }

    // count zero-filled T (one object when count is below 2).
    explicit copy_ptr(unsigned int elements)
        : data(nullptr), count(elements < 1 ? 1 : elements), raw(false),
          size(static_cast<unsigned int>(sizeof(T)) * (elements < 1 ? 1 : elements)) {
        allocate();
    }

    // An untyped, zero-filled block of byteSize bytes, read as T.
    static copy_ptr Raw(unsigned int byteSize) { return copy_ptr(byteSize, RawTag()); }

    copy_ptr(const copy_ptr& other) : data(nullptr), count(other.count), raw(other.raw), size(other.size) {
        Copy(other.data);
    }

    copy_ptr& operator=(const copy_ptr& other) {
        if (this == &other)
            return *this;
        Release();
        count = other.count;
        raw = other.raw;
        size = other.size;
        Copy(other.data);
        return *this;
    }

    ~copy_ptr() { Release(); }

    // A new buffer of the current kind holding size bytes from source.
    // The source may lie in the old buffer, which goes only after the copy.
    template <class U>
    void Copy(const U* source) {
        T* old = data;
        data = nullptr;
        allocate();
        if (source != nullptr && data != nullptr)
            std::memcpy(static_cast<void*>(data), static_cast<const void*>(source), size);
        free(old);
    }

    // Frees the buffer the way it was allocated; the pointer is null after.
    void Release() {
        free(data);
        data = nullptr;
    }

    T* get() const { return data; }
    T* operator->() const { return data; }
    T& operator*() const { return *data; }
    T& operator[](std::size_t i) const { return data[i]; }
    unsigned char* bytes() const { return reinterpret_cast<unsigned char*>(data); }

    unsigned int getCount() const { return count; }
    unsigned int getSize() const { return size; }
    bool isRaw() const { return raw; }

private:
    struct RawTag {};

    copy_ptr(unsigned int byteSize, RawTag) : data(nullptr), count(1), raw(true), size(byteSize) { allocate(); }

    void allocate() {
        if (raw) {
            // Never smaller than one T, so reading the fields of T stays inside.
            std::size_t n = size < sizeof(T) ? sizeof(T) : size;
            unsigned char* block = new unsigned char[n];
            std::memset(block, 0, n);
            data = reinterpret_cast<T*>(block);
        } else if (count < 2) {
            data = new T();
            zero(data, sizeof(T));
        } else {
            data = new T[count]();
            zero(data, sizeof(T) * count);
        }
    }

    // Frees a buffer of the current kind. The kind is known only at run
    // time, so each way of freeing stays out of line where the optimizer
    // cannot pair it with another way of allocating.
    void free(T* p) const {
        if (p == nullptr)
            return;
        if (raw)
            freeBytes(p);
        else if (count < 2)
            freeOne(p);
        else
            freeArray(p);
    }
    [[gnu::noinline]] static void freeBytes(T* p) { delete[] reinterpret_cast<unsigned char*>(p); }
    [[gnu::noinline]] static void freeOne(T* p) { delete p; }
    [[gnu::noinline]] static void freeArray(T* p) { delete[] p; }
    static void zero(T* p, std::size_t n) {
        if (std::is_trivially_copyable<T>::value)
            std::memset(static_cast<void*>(p), 0, n);
    }

    T* data;
    unsigned int count;
    bool raw;
    unsigned int size;
};

} // namespace Common

#endif
