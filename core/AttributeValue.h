#ifndef VEK_CORE_ATTRIBUTEVALUE_H
#define VEK_CORE_ATTRIBUTEVALUE_H

// The one value type of the device model: a typed value held in a
// Common::Any, readable as text.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Any.h"
#include "foundation/Convertible.h"

namespace Core {

class AttributeValue : public Common::Convertible {
public:
    // Holds the empty string.
    AttributeValue();
    // A null text leaves the value empty; any other text is copied.
    AttributeValue(const char* text);
    // A writable text is copied the same way: the value never points into
    // the caller's buffer.
    AttributeValue(char* text) : AttributeValue(static_cast<const char*>(text)) {}
    template <std::size_t N>
    AttributeValue(const char (&text)[N]) : m_value(std::string(text)) {}
    template <class T>
    AttributeValue(const T& value) : m_value(value) {}
    // An object's content is taken instead of copied.
    template <class T, class = std::enable_if_t<std::is_class<T>::value && !std::is_reference<T>::value &&
                                                !std::is_const<T>::value &&
                                                !std::is_same<std::decay_t<T>, AttributeValue>::value &&
                                                !std::is_same<std::decay_t<T>, Common::Any>::value> >
    AttributeValue(T&& value) : m_value(std::move(value)) {}

    AttributeValue(const AttributeValue& other);
    AttributeValue& operator=(const AttributeValue& other);
    // The source is left empty.
    AttributeValue(AttributeValue&& other) noexcept : Common::Convertible(other), m_value(std::move(other.m_value)) {}
    AttributeValue& operator=(AttributeValue&& other) noexcept {
        if (this != &other)
            m_value = std::move(other.m_value);
        return *this;
    }
    ~AttributeValue() override;

    // The held value is replaced and takes the new type. A text pointer is
    // stored as a pointer; the text must outlive the value.
    template <class T>
    AttributeValue& operator=(const T& value) {
        m_value = Common::Any(value);
        return *this;
    }
    AttributeValue& operator=(const char* text) {
        m_value = Common::Any(text);
        return *this;
    }
    AttributeValue& operator=(char* text) {
        m_value = Common::Any(text);
        return *this;
    }

    // Same type and equal value; an empty value equals nothing.
    bool operator==(const AttributeValue& other) const { return m_value == other.m_value; }
    bool operator!=(const AttributeValue& other) const { return !(m_value == other.m_value); }

    // The value's text compared exactly with the given text.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    // A copy of the held value when it is exactly a T, else a default T.
    template <class T>
    operator T() const {
        const T* held = m_value.template get<T>();
        return held ? T(*held) : T();
    }

    // The text of the held value.
    std::string text() const { return m_value.toString(); }
    bool empty() const { return m_value.empty(); }
    const Common::Any& any() const { return m_value; }
    // The held value, to change in place.
    Common::Any& mutableAny() { return m_value; }
    // Overwrites a held text with zeros, then drops the value (secrets).
    void wipe();

private:
    Common::Any m_value;
};

} // namespace Core

#endif
