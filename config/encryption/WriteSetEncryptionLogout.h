#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOGOUT_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOGOUT_H

// Ends the encryption login held for the controller; the controller is not
// told.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionLogout : public EncryptionControllerOperation {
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
