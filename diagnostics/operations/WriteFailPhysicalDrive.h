#ifndef VEK_DIAGNOSTICS_OPERATIONS_WRITEFAILPHYSICALDRIVE_H
#define VEK_DIAGNOSTICS_OPERATIONS_WRITEFAILPHYSICALDRIVE_H

// Has the controller mark one physical drive failed. No availability test:
// the controller decides.

#include "core/DeviceOperation.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteFailPhysicalDrive : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    WriteFailPhysicalDrive();
    ~WriteFailPhysicalDrive() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
