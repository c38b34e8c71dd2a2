#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONSETSERVERNAME_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONSETSERVERNAME_H

// Names the remote key server of one controller.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionSetServerName : public EncryptionControllerOperation {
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
