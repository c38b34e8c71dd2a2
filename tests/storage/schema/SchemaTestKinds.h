#ifndef VEK_TESTS_STORAGE_SCHEMA_SCHEMATESTKINDS_H
#define VEK_TESTS_STORAGE_SCHEMA_SCHEMATESTKINDS_H

// A device kind of the schema shape whose type value a test chooses, for
// tree positions whose own kind is not under test.

#include <string>

#include "storage/schema/SchemaDevice.h"

namespace TestKinds {

VEK_SCHEMA_VISITOR(Plain)

class Plain : public Schema::SchemaDevice<Plain, VisitorPlain>, public DeviceOperationRegistry<Plain> {
public:
    Plain(const std::string& type, const std::string& text) : m_text(text) { publishType(type.c_str()); }
    std::string toStringImpl() const override { return m_text; }
    bool operator==(const Core::Device& other) const override {
        const Plain* same = sameKind(other);
        return same != nullptr && same->m_text == m_text;
    }
    // Stays through re-enumerations, which have no discovery for it.
    bool isDeletable() const override { return false; }
    void Set(const std::string& name, const Core::AttributeValue& value) { Receive(Core::Attribute(name, value)); }

private:
    std::string m_text;
};

inline Schema::DevicePtr plain(const std::string& type, const std::string& text) {
    return Schema::DevicePtr(new Plain(type, text));
}

} // namespace TestKinds

#endif
