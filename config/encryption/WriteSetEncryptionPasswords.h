#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONPASSWORDS_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONPASSWORDS_H

// Sets or changes the password of one encryption role; a role that changes
// its own password is logged in again with the new one.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionPasswords : public EncryptionControllerOperation {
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
