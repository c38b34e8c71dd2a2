#ifndef VEK_DIAGNOSTICS_OPERATIONS_WRITERESCANPHYSICALDRIVES_H
#define VEK_DIAGNOSTICS_OPERATIONS_WRITERESCANPHYSICALDRIVES_H

// Has a controller rescan its physical drives: pause background activity
// (address 1), then resume it at once.

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteRescanPhysicalDrives : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteRescanPhysicalDrives();
    ~WriteRescanPhysicalDrives() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
