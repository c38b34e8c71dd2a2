#ifndef VEK_STORAGE_DISCOVERY_DISCOVERPARITYGROUP_H
#define VEK_STORAGE_DISCOVERY_DISCOVERPARITYGROUP_H

// The groups of a nested logical drive: parity groups of RAID 50 and 60,
// mirror sets of RAID 10 ZUR and mirror pairs of RAID 10.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class DiscoverParityGroup : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    DiscoverParityGroup();
    ~DiscoverParityGroup() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
