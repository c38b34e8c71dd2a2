#ifndef VEK_CONFIG_ERASE_WRITEERASEDRIVE_H
#define VEK_CONFIG_ERASE_WRITEERASEDRIVE_H

// Erases a physical drive with a controller pattern, or sanitizes it through
// the controller or, when the controller cannot, straight on the drive.

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteEraseDrive : public Schema::VisitorLogicalDrive,
                        public Schema::VisitorPhysicalDrive,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    WriteEraseDrive();
    ~WriteEraseDrive() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    Core::OperationReturn visit(Core::Device& device, BMICDevice& bmic);
    Core::OperationReturn visitDirectErase(Core::Device& device, BMICDevice& bmic, unsigned short code);

    // The request code of a pattern (and completion mode); a pattern
    // outside the table gives pattern 2's code.
    static void eraseCode(const std::string& pattern, const std::string& completionMode, unsigned short& code,
                          bool& sanitize);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Whether a sanitize, and a controller erase, can be run on the device.
bool driveSupportsSanitize(Common::shared_ptr<Core::Device> device);
bool driveAllowsControllerWriteErase(Common::shared_ptr<Core::Device> device);

} // namespace Operations

#endif
