#ifndef VEK_CONFIG_CACHE_WRITEDELETESSDCACHING_H
#define VEK_CONFIG_CACHE_WRITEDELETESSDCACHING_H

// Dissolves an SSD caching pair, from either member: the destroy command
// for the pair's caching logical drive. Declared for logical drives but
// attached by no registration row.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteDeleteSSDCaching : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    WriteDeleteSSDCaching();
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
