#ifndef VEK_FOUNDATION_ANY_H
#define VEK_FOUNDATION_ANY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/List.h"
#include "foundation/SharedPtr.h"
#include "foundation/Traits.h"

namespace Common {

namespace detail {
template <class T, class = void>
struct has_to_string : std::false_type {};
template <class T>
struct has_to_string<T, std::void_t<decltype(std::string(std::declval<const T&>().toString()))> >
    : std::true_type {};
} // namespace detail

// The text of a value held in a Common::Any. Integers are decimal ("%d",
// "%u"), floating point "%f", objects with a toString() give its text, other
// types the empty text. Specialise it for a type with a text of its own.
template <class T>
struct TextOf {
    static std::string toString(const T& v) {
        char buffer[64];
        if constexpr (std::is_integral<T>::value && std::is_signed<T>::value) {
            std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
            return buffer;
        } else if constexpr (std::is_integral<T>::value) {
            std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(v));
            return buffer;
        } else if constexpr (std::is_floating_point<T>::value) {
            std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v));
            return buffer;
        } else if constexpr (std::is_enum<T>::value) {
            std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
            return buffer;
        } else if constexpr (detail::has_to_string<T>::value) {
            return v.toString();
        } else {
            (void)v;
            return std::string();
        }
    }
};

template <>
struct TextOf<std::string> {
    static std::string toString(const std::string& v) { return v; }
};

template <>
struct TextOf<const char*> {
    static std::string toString(const char* v) { return v ? std::string(v) : std::string(); }
};

template <>
struct TextOf<char*> {
    static std::string toString(const char* v) { return v ? std::string(v) : std::string(); }
};

// Other pointers: the address in decimal.
template <class T>
struct TextOf<T*> {
    static std::string toString(const T* v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llu",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(v)));
        return buffer;
    }
};

// The object's address and share count in hexadecimal.
template <class T>
struct TextOf<shared_ptr<T> > {
    static std::string toString(const shared_ptr<T>& v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%llx:%lx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(v.get())),
                      static_cast<unsigned long>(v.use_count()));
        return buffer;
    }
};

// One value of any copyable type, with its type. Copies clone the value. A
// small value that moves without throwing is held in place, others on the
// heap; a held value's address changes when its Any is moved.
class Any {
    // Room for a holder of a string, a shared pointer or a number.
    static constexpr std::size_t kInline = 40;

public:
    class ValueInterface {
    public:
        virtual ~ValueInterface() {}
        virtual const std::type_info& type() const = 0;
        virtual ValueInterface* clone() const = 0;
        // A copy in the storage when it fits there, else on the heap.
        virtual ValueInterface* cloneInto(void* storage) const = 0;
        // Called only on a holder kept in place: moves it into the storage.
        virtual ValueInterface* moveInto(void* storage) = 0;
        virtual std::string toString() const = 0;
        // Equality with a holder of the same type.
        virtual bool operator==(const ValueInterface& other) const = 0;
    };

    template <class T>
    class Value : public ValueInterface {
    public:
        explicit Value(const T& v) : held(v) {}
        explicit Value(T&& v) : held(std::move(v)) {}
        const std::type_info& type() const override { return typeid(T); }
        ValueInterface* clone() const override { return new Value(held); }
        ValueInterface* cloneInto(void* storage) const override {
            if constexpr (Any::fits<T>())
                return new (storage) Value(held);
            else
                return clone();
        }
        ValueInterface* moveInto(void* storage) override {
            if constexpr (Any::fits<T>())
                return new (storage) Value(std::move(held));
            else
                return nullptr;
        }
        std::string toString() const override { return TextOf<T>::toString(held); }
        bool operator==(const ValueInterface& other) const override {
            const Value* same = dynamic_cast<const Value*>(&other);
            if (same == nullptr)
                return false;
            if constexpr (detail::is_equality_comparable<T>::value)
                return static_cast<bool>(held == same->held);
            else
                return false;
        }
        T held;
    };

    Any() : value(nullptr) {}

    template <class T, class = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value> >
    Any(const T& v) : value(make<std::decay_t<const T&> >(v)) {}
    // Takes an object's content instead of copying it.
    template <class T, class = std::enable_if_t<std::is_class<T>::value && !std::is_reference<T>::value &&
                                                !std::is_const<T>::value &&
                                                !std::is_same<std::decay_t<T>, Any>::value> >
    Any(T&& v) : value(make<T>(std::move(v))) {}

    Any(const Any& other) : value(other.value ? other.value->cloneInto(storage) : nullptr) {}
    Any(Any&& other) noexcept : value(nullptr) { take(other); }

    Any& operator=(const Any& other) {
        if (this == &other)
            return *this;
        // Copied before the old value goes: other may live inside it.
        Any copy(other);
        reset();
        take(copy);
        return *this;
    }

    Any& operator=(Any&& other) noexcept {
        if (this == &other)
            return *this;
        reset();
        take(other);
        return *this;
    }

    template <class T, class = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value> >
    Any& operator=(const T& v) {
        Any copy(v);
        reset();
        take(copy);
        return *this;
    }

    ~Any() { reset(); }

    bool empty() const { return value == nullptr; }

    // The held value's type; the type of void when empty.
    const std::type_info& type() const { return value ? value->type() : typeid(void); }

    // Holds a value of exactly type T.
    template <class T>
    bool is() const {
        return value != nullptr && sameType(value->type(), typeid(T));
    }

    // The held value when it is exactly a T, else null.
    template <class T>
    const T* get() const {
        if (!is<T>())
            return nullptr;
        return &static_cast<const Value<T>*>(value)->held;
    }

    template <class T>
    T* get() {
        if (!is<T>())
            return nullptr;
        return &static_cast<Value<T>*>(value)->held;
    }

    // False when either is empty or the types differ; else the values' own
    // equality.
    bool operator==(const Any& other) const {
        if (value == nullptr || other.value == nullptr)
            return false;
        if (!sameType(value->type(), other.value->type()))
            return false;
        return *value == *other.value;
    }

    bool operator!=(const Any& other) const { return !(*this == other); }

    // The held value's text; the empty text when empty.
    std::string toString() const { return value ? value->toString() : std::string(); }

private:
    template <class T>
    static constexpr bool fits() {
        return sizeof(Value<T>) <= kInline && alignof(Value<T>) <= alignof(void*) &&
               std::is_nothrow_move_constructible<T>::value;
    }

    template <class T, class A>
    ValueInterface* make(A&& v) {
        if constexpr (fits<T>())
            return new (storage) Value<T>(std::forward<A>(v));
        else
            return new Value<T>(std::forward<A>(v));
    }

    bool inPlace() const { return static_cast<const void*>(value) == static_cast<const void*>(storage); }

    void reset() {
        if (inPlace())
            value->~ValueInterface();
        else
            delete value;
        value = nullptr;
    }

    // Takes other's value, leaving other empty; this is empty before.
    void take(Any& other) noexcept {
        if (other.value == nullptr)
            return;
        if (!other.inPlace()) {
            value = other.value;
            other.value = nullptr;
            return;
        }
        value = other.value->moveInto(storage);
        other.reset();
    }

    // Types of the same name are the same, whichever unit made them; the
    // names are compared once.
    static bool sameType(const std::type_info& a, const std::type_info& b) {
        return a.name() == b.name() || std::strcmp(a.name(), b.name()) == 0;
    }

    ValueInterface* value;
    alignas(void*) unsigned char storage[kInline];
};

} // namespace Common

#endif
