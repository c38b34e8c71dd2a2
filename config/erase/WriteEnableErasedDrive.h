#ifndef VEK_CONFIG_ERASE_WRITEENABLEERASEDDRIVE_H
#define VEK_CONFIG_ERASE_WRITEENABLEERASEDDRIVE_H

// Returns a drive whose erase has completed to use: the stop request sent
// once the erase is done.

#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteEnableErasedDrive : public Schema::VisitorLogicalDrive,
                               public Schema::VisitorPhysicalDrive,
                               public Core::DeviceOperation {
public:
    WriteEnableErasedDrive();
    ~WriteEnableErasedDrive() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
