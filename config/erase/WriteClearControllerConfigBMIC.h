#ifndef VEK_CONFIG_ERASE_WRITECLEARCONTROLLERCONFIGBMIC_H
#define VEK_CONFIG_ERASE_WRITECLEARCONTROLLERCONFIGBMIC_H

// Clears a controller's configuration (all volumes by default) and, when
// asked, its NVRAM. On a physical drive it clears the drive's reserved
// information sector.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteClearControllerConfigBMIC : public Schema::VisitorArrayController,
                                       public Schema::VisitorPhysicalDrive,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    WriteClearControllerConfigBMIC();
    ~WriteClearControllerConfigBMIC() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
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
