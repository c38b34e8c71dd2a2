#ifndef VEK_CONFIG_CHANGE_WRITEEXTENDLOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEEXTENDLOGICALDRIVE_H

// Grows a logical drive into its array's free space on the array's model,
// committed with the model's save. The capability offers the new size in
// blocks and KiB, from the current size up to the largest possible.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteExtendLogicalDrive : public Schema::VisitorLogicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteExtendLogicalDrive();
    ~WriteExtendLogicalDrive() override;
    using Core::DeviceOperation::visit;

    // Refuses a size that is missing, not above the current size or above
    // the largest; never shrinks the drive.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
