#ifndef VEK_CONFIG_SETTINGS_WRITESETI2C_H
#define VEK_CONFIG_SETTINGS_WRITESETI2C_H

// The controller's I2C slave address, clock speed and clock stretching.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetI2C : public Schema::VisitorArrayController,
                    public Core::DeviceOperation,
                    public Core::CapabilityPublisher {
public:
    WriteSetI2C();
    ~WriteSetI2C() override;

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
