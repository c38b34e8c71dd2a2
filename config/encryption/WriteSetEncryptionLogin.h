#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOGIN_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOGIN_H

// Proves the password of one encryption role to the controller; the engine
// then holds the login.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionLogin : public EncryptionControllerOperation {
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
