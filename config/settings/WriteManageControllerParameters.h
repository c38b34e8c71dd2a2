#ifndef VEK_CONFIG_SETTINGS_WRITEMANAGECONTROLLERPARAMETERS_H
#define VEK_CONFIG_SETTINGS_WRITEMANAGECONTROLLERPARAMETERS_H

// The basic persistent controller parameters: expand and rebuild priority,
// the power-on prompt time-out, the physical-drive write cache, right-hand
// phys, spare search at boot, driver notification, and the surface-analysis
// delay and parallel scan count (sent with a command of their own).

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteManageControllerParameters : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    WriteManageControllerParameters();
    ~WriteManageControllerParameters() override;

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
