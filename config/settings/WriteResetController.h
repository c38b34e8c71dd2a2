#ifndef VEK_CONFIG_SETTINGS_WRITERESETCONTROLLER_H
#define VEK_CONFIG_SETTINGS_WRITERESETCONTROLLER_H

// Asks the controller's host driver for an IOP, driver soft or full reset.
// Offered only on controllers owned by a driver known to take the request.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteResetController : public Schema::VisitorArrayController,
                             public Core::DeviceOperation,
                             public Core::CapabilityPublisher {
public:
    WriteResetController();
    ~WriteResetController() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
