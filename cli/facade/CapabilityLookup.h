#ifndef VEK_CLI_FACADE_CAPABILITYLOOKUP_H
#define VEK_CLI_FACADE_CAPABILITYLOOKUP_H

// Lookups in a capability tree shared by the option listings and the
// parameter processing of the keyword facade.

#include <string>

#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"

namespace CapabilityLookup {

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// The first direct child holding exactly (name, value); empty when none or
// when the node is empty.
inline CapabilityPtr childMatching(const CapabilityPtr& node, const std::string& name, const std::string& value) {
    if (!node.get())
        return CapabilityPtr();
    Core::CapabilityFinder finder(node);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder.find();
}

// The first direct child that describes the argument.
inline CapabilityPtr classNamed(const CapabilityPtr& node, const std::string& name) {
    return childMatching(node, Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME, name);
}

inline bool isDefaultMarked(const CapabilityPtr& node) {
    return node->hasAttributeAndIs(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                                   Interface::ZELTMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

inline bool isCurrentMarked(const CapabilityPtr& node) {
    return node->hasAttributeAndIs(Interface::ZELTMod::Capability::ATTR_NAME_CURRENT_VALUE,
                                   Interface::ZELTMod::Capability::ATTR_VALUE_CURRENT_VALUE_TRUE);
}

// The number at the start of the text; 0 without one.
inline double decimalOf(const std::string& text) {
    double value = 0;
    Conversion::toNumber(value, text);
    return value;
}

} // namespace CapabilityLookup

#endif
