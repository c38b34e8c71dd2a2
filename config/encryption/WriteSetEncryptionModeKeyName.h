#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEKEYNAME_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODEKEYNAME_H

// Renames the master key in the key manager mode the controller reports.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionModeKeyName : public EncryptionControllerOperation {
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
