#ifndef VEK_STORAGE_DISCOVERY_READSTORAGEENCLOSUREINFO_H
#define VEK_STORAGE_DISCOVERY_READSTORAGEENCLOSUREINFO_H

// The two publishers of the storage enclosure reader that enclosure
// discovery calls on the enclosures it builds: backplane attributes from a
// box's sense bus parameters, and the marketing name of its product id.
// The rest of the reader is not built yet.

#include "command/payload/Structures.h"
#include "core/Device.h"
#include "foundation/CopyPtr.h"

namespace Operations {

class ReadStorageEnclosureInfo {
public:
    static void publishBackplaneInfo(Core::Device& enclosure, const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload);
    // The name the model table gives the product id, else "Storage Enclosure".
    static void publishMarketingName(Common::shared_ptr<Core::Device> enclosure);
};

} // namespace Operations

#endif
