#ifndef VEK_TESTS_BROWSING_CAPABILITYTREE_H
#define VEK_TESTS_BROWSING_CAPABILITYTREE_H

// Capability trees written out by hand: a node of (name, text) attributes
// in order and its children; and controls read back as one line each.

#include <initializer_list>
#include <string>
#include <utility>

#include "browsing/operations/SALOperationModel.h"
#include "core/Capability.h"

namespace CapabilityTree {

typedef Common::shared_ptr<Core::Capability> Cap;
typedef std::pair<const char*, std::string> Pair;

inline Cap node(std::initializer_list<Pair> attributes, std::initializer_list<Cap> children = {}) {
    Cap made(new Core::Capability());
    for (const Pair& a : attributes)
        Core::AttributePublisher::Publish(*made, a.first, a.second);
    for (const Cap& child : children)
        made->Subscribe(child);
    return made;
}

// An argument node named by its attribute, with its allowed values.
inline Cap argument(const char* name, std::initializer_list<Cap> values) {
    return node({{"ATTR_NAME_ATTRIBUTE_NAME", name}}, values);
}

// A value node of the argument; "d" marks it default, "c" current.
inline Cap value(const char* argumentName, const std::string& text, const char* marks = "",
                 std::initializer_list<Cap> nested = {}) {
    const std::string m(marks);
    Cap made(new Core::Capability());
    if (m.find('d') != std::string::npos)
        Core::AttributePublisher::Publish(*made, "ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE");
    Core::AttributePublisher::Publish(*made, argumentName, text);
    if (m.find('c') != std::string::npos)
        Core::AttributePublisher::Publish(*made, "ATTR_NAME_CURRENT_VALUE", "ATTR_VALUE_CURRENT_VALUE_TRUE");
    for (const Cap& child : nested)
        made->Subscribe(child);
    return made;
}

// "name: A=v B=w [x y]" of a control.
inline std::string line(const VEKSAL::OperationControl& control) {
    std::string out = control.name + ":";
    for (const VEKSAL::NameValue& a : control.attributes)
        out += " " + a.first + "=" + a.second;
    out += " [";
    for (unsigned int i = 0; i < control.values.size(); ++i)
        out += (i ? " " : "") + control.values[i];
    return out + "]";
}

} // namespace CapabilityTree

#endif
