#ifndef VEK_STORAGE_SCHEMA_SEPUTILS_H
#define VEK_STORAGE_SCHEMA_SEPUTILS_H

// The product family of an enclosure processor.

#include <string>

#include "core/Device.h"

namespace SepUtils {

// The product id of the processor's family: variants map to their family
// id, expander family ids below a storage-array controller to its own;
// any other id comes back as it is. Empty without one. Safe to call from
// several threads.
std::string getProductId(Common::shared_ptr<Core::Device> sep);

} // namespace SepUtils

#endif
