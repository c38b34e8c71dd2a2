#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONKEK_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONKEK_H

// Renames the master key with the key manager the controller reports.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionKEK : public EncryptionControllerOperation {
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
