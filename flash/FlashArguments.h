#ifndef VEK_FLASH_FLASHARGUMENTS_H
#define VEK_FLASH_FLASHARGUMENTS_H

// A single, absolute argument of an open range with one offered value
// (neither current nor, unless told, default), as the flash operations
// offer their image, size and file arguments.

#include <string>

#include "core/Capability.h"

namespace Operations {

Common::shared_ptr<Core::Capability> OpenArgumentClass(const char* name, const char* instanceType,
                                                       const std::string& offered, bool isDefault);

} // namespace Operations

#endif
