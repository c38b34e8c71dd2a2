#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONRESCANKEYS_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONRESCANKEYS_H

// Asks a controller in remote key manager mode to fetch its keys again.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionRescanKeys : public EncryptionControllerOperation {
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
