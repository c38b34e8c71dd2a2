#ifndef VEK_STORAGE_SCHEMA_HOSTBUSADAPTER_H
#define VEK_STORAGE_SCHEMA_HOSTBUSADAPTER_H

// A storage adapter of the host that is not an array controller; the host
// sees its drives directly. It names itself from whichever identifying
// attribute its discovery published.

#include <string>

#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(HostBusAdapter)

class HostBusAdapter : public SchemaDevice<HostBusAdapter, VisitorHostBusAdapter>,
                       public ConcreteSCSIDevice,
                       public DeviceOperationRegistry<HostBusAdapter> {
public:
    explicit HostBusAdapter(const std::string& handle);
    ~HostBusAdapter() override;

    // "HBA:" and the first identification present: node name checksum (with
    // the IDE channel), WWN port, first SAS address, PCI location, device
    // id, subsystem id, marketing name; ":Fallthru:" without any.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;
};

} // namespace Schema

#endif
