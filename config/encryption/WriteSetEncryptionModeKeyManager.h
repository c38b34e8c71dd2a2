#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEKEYMANAGER_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEKEYMANAGER_H

// Moves the controller to the local or the remote key manager, naming
// the master key where that manager has none.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionModeKeyManager : public EncryptionControllerOperation {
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
