#ifndef VEK_FLASH_WRITEFLASHDRIVETRIVEXCARRIER_H
#define VEK_FLASH_WRITEFLASHDRIVETRIVEXCARRIER_H

// Flashes the carrier that holds a physical drive in its bay: the whole
// image goes to the controller in one controller write addressed by the
// drive's device number. Declared for physical drives and enabled by no
// command of the system.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteFlashDriveTrivexCarrier : public Schema::VisitorPhysicalDrive,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    WriteFlashDriveTrivexCarrier();
    ~WriteFlashDriveTrivexCarrier() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
