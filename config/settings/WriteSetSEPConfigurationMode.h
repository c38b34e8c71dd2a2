/*
 * Declares the operation that publishes the configuration modes as a capability and writes the
 * chosen one when it visits an SEP.
 */
#ifndef VEK_CONFIG_SETTINGS_WRITESETSEPCONFIGURATIONMODE_H
#define VEK_CONFIG_SETTINGS_WRITESETSEPCONFIGURATIONMODE_H

// Stores an enclosure processor's configuration mode (0 to 7); the SEP
// shows it after the next configuration-mode read.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteSetSEPConfigurationMode : public Schema::VisitorSEP,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    WriteSetSEPConfigurationMode();
    ~WriteSetSEPConfigurationMode() override;

    // Needs the configuration mode argument and reports it as missing otherwise; the command's
    // outcome comes back in the return value.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;
    // Accepts a null device and still lists the modes, with mode 0 taken as the stored one.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
