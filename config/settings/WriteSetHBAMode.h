#ifndef VEK_CONFIG_SETTINGS_WRITESETHBAMODE_H
#define VEK_CONFIG_SETTINGS_WRITESETHBAMODE_H

// HBA mode for the controller's next restart: one bit (KorHBA) or two of the
// parameter block's NVRAM flags.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetHBAMode : public Schema::VisitorArrayController,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    WriteSetHBAMode();
    ~WriteSetHBAMode() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    Core::OperationReturn visitBMICDevice(BMICDevice& device);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
