#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEENABLE_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEENABLE_H

// Switches encryption on or off after the first setup, keeping the key
// manager and the plaintext-volume setting the controller reports.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionModeEnable : public EncryptionControllerOperation {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using EncryptionControllerOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
