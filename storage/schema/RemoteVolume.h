#ifndef VEK_STORAGE_SCHEMA_REMOTEVOLUME_H
#define VEK_STORAGE_SCHEMA_REMOTEVOLUME_H

// A volume of an external controller, reached through a local controller.
// Its identity is in the attributes its discovery publishes.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(RemoteVolume)

class RemoteVolume : public SchemaDevice<RemoteVolume, VisitorRemoteVolume>,
                     public DeviceOperationRegistry<RemoteVolume> {
public:
    RemoteVolume();
    ~RemoteVolume() override;

    // "RV:", the unique identifier, then ",V:" and the volume number, each
    // part only when its attribute is there.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;
};

} // namespace Schema

#endif
