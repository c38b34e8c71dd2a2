#ifndef VEK_CONFIG_SETTINGS_WRITESETSEPZONING_H
#define VEK_CONFIG_SETTINGS_WRITESETSEPZONING_H

// Switches an enclosure processor's zoning on or off; the SEP shows the
// value sent once the processor took it.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteSetSEPZoning : public Schema::VisitorSEP,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    WriteSetSEPZoning();
    ~WriteSetSEPZoning() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
