#ifndef VEK_CONFIG_CACHE_SSDCACHINGARGUMENTS_H
#define VEK_CONFIG_CACHE_SSDCACHINGARGUMENTS_H

// What the SSD caching operations read alike from their arguments and the
// controller: the codes of write policies and algorithms, the per-volume
// command limits and the algorithm a controller's caching version defaults
// to.

#include <string>

#include "command/SSDCacheCommands.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

namespace SsdCachingArguments {

// 1 read only, 2 write through, 3 write back; 0 for any other text.
unsigned char writePolicyCode(const std::string& value);

// 1 to 4 by the algorithm's name; 0 for any other text.
unsigned char algorithmCode(const std::string& value);

// A command limit is decimal, 0 to 64. The text is read wide: "300" or "-1"
// is refused, never cut to 8 bits.
bool commandLimit(const std::string& text, unsigned char& limit);

// An all-zero cache payload.
SetSSDCacheConfigBase::Payload zeroedPayload();

// The text of the operation's first argument of that name, or empty.
std::string argumentText(const Core::DeviceOperation& operation, const char* name);

// The write policy and the two command limits the operation is given, into
// the cache payload; a refused value is an argument error on its name, and
// the later ones are still read.
void readPolicyAndLimits(const Core::DeviceOperation& operation, Payload::Typed<Payload::Layout::_LU_CACHE_CREATE>& payload,
                         Core::OperationReturn& result);

// 1 when the controller's caching version is exactly "1", else 2.
SetSSDCacheConfigCreate::eCachingAlgorithm defaultAlgorithm(const Common::shared_ptr<Core::Device>& controller);

// The smallest data volume that can be cached and caching volume that can
// be made, in blocks.
const unsigned long long kSmallestVolume = 0x2000000ull;

// Whether a logical drive can be cached: not bypassing the caches, status
// OK and of kSmallestVolume to `largest` blocks. `asData` adds: a data
// drive with no caching association whose 4096-byte blocks the controller
// can cache; `bootConnector` adds: its array is not on the boot connector.
bool isCacheableVolume(const Common::shared_ptr<Core::Device>& logicalDrive,
                       const Common::shared_ptr<Core::Device>& controller, unsigned long long largest, bool asData,
                       bool bootConnector);

} // namespace SsdCachingArguments

#endif
