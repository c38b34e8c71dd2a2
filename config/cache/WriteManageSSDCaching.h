#ifndef VEK_CONFIG_CACHE_WRITEMANAGESSDCACHING_H
#define VEK_CONFIG_CACHE_WRITEMANAGESSDCACHING_H

// Changes an SSD caching pair's write policy and command limits, from
// either member; one command, sent through the primary logical drive.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteManageSSDCaching : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    WriteManageSSDCaching();
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
