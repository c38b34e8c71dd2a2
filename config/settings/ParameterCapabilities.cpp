/*
 * Builds the capability nodes that describe a setting's permitted values. argumentClass makes the
 * parent node, limits gives it bounds, and offer subscribes value instances to it; namedClass,
 * switchClass and numberClass combine these for the common shapes. Values are offered in call
 * order, and the current one is found by comparing texts.
 */
#include "config/settings/ParameterCapabilities.h"

namespace Operations {
namespace ParameterCapabilities {

namespace CAP = Interface::ZELTMod::Capability;

CapabilityPtr argumentClass(const std::string& name, const char* instanceType, const char* range) {
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(instanceType),
                                             Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                             Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE), Core::AttributeValue(range)));
}

void limits(const CapabilityPtr& cls, const std::string& minimum, const std::string& maximum) {
    if (!maximum.empty())
        cls->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(maximum)));
    if (!minimum.empty())
        cls->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(minimum)));
}

void offer(const CapabilityPtr& cls, const Core::AttributeValue& value, bool isDefault, bool isCurrent) {
    cls->Subscribe(CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent)));
}

CapabilityPtr namedClass(const char* name, std::initializer_list<Named> values, const std::string& current) {
    CapabilityPtr cls = argumentClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // A current text that equals none of the values leaves the class without a current instance.
    for (const Named& v : values)
        offer(cls, Core::AttributeValue(std::string(v.value)), v.isDefault, current == v.value);
    return cls;
}

CapabilityPtr switchClass(const char* name, Named first, Named second, const std::string& current) {
    CapabilityPtr cls = argumentClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // Just the first value is compared, so exactly one of the two is current even when the text is
    // neither of them.
    const bool isFirst = current == first.value;
    offer(cls, Core::AttributeValue(std::string(first.value)), first.isDefault, isFirst);
    offer(cls, Core::AttributeValue(std::string(second.value)), second.isDefault, !isFirst);
    return cls;
}

CapabilityPtr numberClass(const char* name, const char* instanceType, const std::string& minimum,
                          const std::string& maximum, const std::string& current, const std::string& byDefault, bool merge) {
    CapabilityPtr cls = argumentClass(name, instanceType, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    limits(cls, minimum, maximum);
    // The comparison is textual: "5" and "05" would stay two instances. Without merge, equal texts
    // are also offered twice, once as current and once as default.
    if (merge && current == byDefault) {
        offer(cls, Core::AttributeValue(current), true, true);
        return cls;
    }
    offer(cls, Core::AttributeValue(current), false, true);
    offer(cls, Core::AttributeValue(byDefault), true, false);
    return cls;
}

} // namespace ParameterCapabilities
} // namespace Operations
