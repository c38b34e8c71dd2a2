#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEMIXEDVOLS_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEMIXEDVOLS_H

// Allows or forbids plaintext logical drives beside encrypted ones, keeping
// the key manager and the on/off state the controller reports.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionModeMixedVols : public EncryptionControllerOperation {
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
