#ifndef VEK_CONFIG_SETTINGS_PARAMETERCAPABILITIES_H
#define VEK_CONFIG_SETTINGS_PARAMETERCAPABILITIES_H

// The capability nodes the controller settings offer: one class per
// argument (single, absolute) and its offered values.

#include <initializer_list>
#include <string>

#include "core/Capability.h"

namespace Operations {
namespace ParameterCapabilities {

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

CapabilityPtr argumentClass(const std::string& name, const char* instanceType, const char* range);

// The open range's limits; an empty text sets no limit.
void limits(const CapabilityPtr& cls, const std::string& minimum, const std::string& maximum);

void offer(const CapabilityPtr& cls, const Core::AttributeValue& value, bool isDefault, bool isCurrent);

// A named value and whether it is the default.
struct Named {
    const char* value;
    bool isDefault;
};

// A closed class of named values, each current when `current` is its text.
CapabilityPtr namedClass(const char* name, std::initializer_list<Named> values, const std::string& current);

// A two-valued switch: the first value current when `current` is its text,
// the second otherwise.
CapabilityPtr switchClass(const char* name, Named first, Named second, const std::string& current);

// A number offered as its current text, then its default; merged into one
// instance when the two texts are equal and `merge` holds.
CapabilityPtr numberClass(const char* name, const char* instanceType, const std::string& minimum,
                          const std::string& maximum, const std::string& current, const std::string& byDefault, bool merge);

} // namespace ParameterCapabilities
} // namespace Operations

#endif
