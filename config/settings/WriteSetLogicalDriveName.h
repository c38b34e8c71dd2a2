#ifndef VEK_CONFIG_SETTINGS_WRITESETLOGICALDRIVENAME_H
#define VEK_CONFIG_SETTINGS_WRITESETLOGICALDRIVENAME_H

// The logical drive's label: up to 64 printable characters.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteSetLogicalDriveName : public Schema::VisitorLogicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteSetLogicalDriveName();
    ~WriteSetLogicalDriveName() override;

    Core::OperationReturn visit(Schema::LogicalDrive& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
