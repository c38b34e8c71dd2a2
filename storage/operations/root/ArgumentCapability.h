#ifndef VEK_STORAGE_OPERATIONS_ROOT_ARGUMENTCAPABILITY_H
#define VEK_STORAGE_OPERATIONS_ROOT_ARGUMENTCAPABILITY_H

// Capability nodes of the root and controller switches: one closed,
// absolute string argument (single unless told otherwise) and its offered
// values.

#include <string>

#include "core/Capability.h"

namespace Operations {

Common::shared_ptr<Core::Capability> stringArgumentClass(
    const char* name, const char* cardinality = Interface::ZELTMod::Capability::ATTR_VALUE_CARDINALITY_SINGLE);

// Subscribes an instance of the value to the argument and returns it.
Common::shared_ptr<Core::Capability> offerValue(Core::Capability& argument, const std::string& value, bool isDefault,
                                                bool isCurrent);

} // namespace Operations

#endif
