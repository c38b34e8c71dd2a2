#ifndef VEK_CONFIG_CHANGE_WRITEMIGRATELOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEMIGRATELOGICALDRIVE_H

// Changes a logical drive's RAID level, stripe size and parity layout in
// place on its array's model, committed with the model's save. Only values
// the capability offers on the drive are taken.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteMigrateLogicalDrive : public Schema::VisitorLogicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteMigrateLogicalDrive();
    ~WriteMigrateLogicalDrive() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The target levels the array's data drives can carry, each with its
    // stripe sizes (and parity group counts for RAID 50 and 60).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
