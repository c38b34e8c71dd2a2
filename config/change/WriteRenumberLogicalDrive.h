#ifndef VEK_CONFIG_CHANGE_WRITERENUMBERLOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITERENUMBERLOGICALDRIVE_H

// Gives a logical drive another number on its controller: the drive and the
// one holding the requested number exchange numbers in the map sent with
// Reorder Logical Drives.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteRenumberLogicalDrive : public Schema::VisitorLogicalDrive,
                                  public Core::DeviceOperation,
                                  public Core::CapabilityPublisher {
public:
    // The long map of N entries fills the 512-byte payload at this N.
    static const unsigned int kLargestMap = 234;

    WriteRenumberLogicalDrive();
    ~WriteRenumberLogicalDrive() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The numbers 0 to N-1, the drive's own marked current and default.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
