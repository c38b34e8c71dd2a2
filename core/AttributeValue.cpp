#include "core/AttributeValue.h"

namespace Core {

AttributeValue::AttributeValue() : m_value(std::string()) {}

AttributeValue::AttributeValue(const char* text) : m_value() {
    if (text != nullptr)
        m_value = Common::Any(std::string(text));
}

AttributeValue::AttributeValue(const AttributeValue& other) : Common::Convertible(other), m_value(other.m_value) {}

AttributeValue& AttributeValue::operator=(const AttributeValue& other) {
    if (this != &other)
        m_value = other.m_value;
    return *this;
}

AttributeValue::~AttributeValue() {}

bool AttributeValue::operator==(const char* text) const {
    return m_value.toString() == std::string(text != nullptr ? text : "");
}

void AttributeValue::wipe() {
    std::string* held = m_value.get<std::string>();
    if (held != nullptr && !held->empty()) {
        volatile char* p = &(*held)[0];
        for (std::size_t i = 0; i < held->size(); ++i)
            p[i] = 0;
    }
    m_value = Common::Any(std::string());
}

} // namespace Core
