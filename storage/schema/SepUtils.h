#ifndef VEK_STORAGE_SCHEMA_SEPUTILS_H
#define VEK_STORAGE_SCHEMA_SEPUTILS_H

// The product family of an enclosure processor.

#include <string>

#include "core/Device.h"

namespace SepUtils {

// The processor's product identification; no family groups several
// identifications yet, so each is its own family. Empty without one.
std::string getProductId(Common::shared_ptr<Core::Device> sep);

} // namespace SepUtils

#endif
