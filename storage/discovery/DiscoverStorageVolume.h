#ifndef VEK_STORAGE_DISCOVERY_DISCOVERSTORAGEVOLUME_H
#define VEK_STORAGE_DISCOVERY_DISCOVERSTORAGEVOLUME_H

// The operating system's storage volumes of an array controller or a host
// bus adapter, from the volume handles the system layer lists for the
// device, with their bus type, in-use flag and geometry. Sends no command.

#include <string>

#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "system/EsxiDiscovery.h"

namespace Operations {

class DiscoverStorageVolume : public Schema::VisitorArrayController,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation {
public:
    DiscoverStorageVolume();
    ~DiscoverStorageVolume() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    using Core::DeviceOperation::visit;

    // Always succeeds; its effect is the volumes handed to the parent.
    static Core::OperationReturn discover(Core::Device& parent, ConcreteSCSIDevice& scsi);
    // The bus type value of a handle's bus text.
    static const char* volumeBusType(const std::string& field);
    // The record's values whose validity bits are set.
    static void publishGeometry(Core::Device& volume, const Interface::SysMod::Discovery::StorageVolumeInformation& info);

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
