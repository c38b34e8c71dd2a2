#ifndef VEK_CONFIG_SETTINGS_WRITESETBOOTDEVICE_H
#define VEK_CONFIG_SETTINGS_WRITESETBOOTDEVICE_H

// The first device of the server firmware's boot order (experimental).

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class WriteSetBootDevice : public Schema::VisitorModRoot,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    WriteSetBootDevice();
    ~WriteSetBootDevice() override;

    Core::OperationReturn visit(Schema::ModRoot& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
