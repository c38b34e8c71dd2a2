#ifndef VEK_STORAGE_DISCOVERY_DISCOVERDRIVECAGE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERDRIVECAGE_H

// The drive cages of a storage enclosure: one per drive-cage location that
// enclosure discovery recorded, with the box's identity, bays, port and
// installed drives.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class DiscoverDriveCage : public Schema::VisitorStorageEnclosure, public Core::DeviceOperation {
public:
    DiscoverDriveCage();
    ~DiscoverDriveCage() override;

    // Always succeeds; a location whose command fails gets no cage.
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
