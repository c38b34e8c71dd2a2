#ifndef VEK_CONFIG_SETTINGS_WRITESETMCTP_H
#define VEK_CONFIG_SETTINGS_WRITESETMCTP_H

// The controller's MCTP endpoint id, bus, device and function.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetMCTP : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    WriteSetMCTP();
    ~WriteSetMCTP() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
