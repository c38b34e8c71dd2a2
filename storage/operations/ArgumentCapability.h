#ifndef VEK_STORAGE_OPERATIONS_ARGUMENTCAPABILITY_H
#define VEK_STORAGE_OPERATIONS_ARGUMENTCAPABILITY_H

// Capability nodes of the root and controller switches: one closed,
// single, absolute string argument and its offered values.

#include "core/Capability.h"

namespace Operations {

Common::shared_ptr<Core::Capability> stringArgumentClass(const char* name);

// Subscribes an instance of the value to the argument and returns it.
Common::shared_ptr<Core::Capability> offerValue(Core::Capability& argument, const char* value, bool isDefault,
                                                bool isCurrent);

} // namespace Operations

#endif
