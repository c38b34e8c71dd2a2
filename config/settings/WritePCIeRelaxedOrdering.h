#ifndef VEK_CONFIG_SETTINGS_WRITEPCIERELAXEDORDERING_H
#define VEK_CONFIG_SETTINGS_WRITEPCIERELAXEDORDERING_H

// PCIe relaxed ordering for the controller's next reboot: only the pending
// member of the parameter block changes.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WritePCIeRelaxedOrdering : public Schema::VisitorArrayController,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WritePCIeRelaxedOrdering();
    ~WritePCIeRelaxedOrdering() override;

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
