#ifndef VEK_STORAGE_DISCOVERY_DISCOVERDISKEXTENT_H
#define VEK_STORAGE_DISCOVERY_DISCOVERDISKEXTENT_H

// The extents (partitions) the system layer lists for an operating-system
// storage volume, as its children. Held back only while a controller above
// performs an online firmware activation.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/StorageVolume.h"

namespace Operations {

class DiscoverDiskExtent : public Schema::VisitorStorageVolume, public Core::DeviceOperation {
public:
    DiscoverDiskExtent();
    ~DiscoverDiskExtent() override;

    // Always succeeds; its effect is the extents handed to the volume.
    Core::OperationReturn visit(Schema::StorageVolume& volume) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
