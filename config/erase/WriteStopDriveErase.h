#ifndef VEK_CONFIG_ERASE_WRITESTOPDRIVEERASE_H
#define VEK_CONFIG_ERASE_WRITESTOPDRIVEERASE_H

// Stops a running controller erase of a drive. The same request returns a
// drive whose erase has completed to use (WriteEnableErasedDrive).

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteStopDriveErase : public Schema::VisitorLogicalDrive,
                            public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation {
public:
    WriteStopDriveErase();
    ~WriteStopDriveErase() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

    // Writes the stop request into the drive's entry and, for a logical
    // drive, clears its erase mark.
    static Core::OperationReturn visit(Core::Device& device, BMICDevice& bmic);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The tests stop and re-enable share: a drive of a split-mirror backup
// array (walked for physical drives only unless anyKind), the controller's
// status and activation, and an erase status present.
Core::FilterReturn eraseLifecycleVerdict(Common::shared_ptr<Core::Device> device, bool anyKind);

} // namespace Operations

#endif
