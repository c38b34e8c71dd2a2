#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONFOREIGNLOCALKEYIMPORT_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONFOREIGNLOCALKEYIMPORT_H

// Names a foreign local master key for logical drives waiting for theirs.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionForeignLocalKeyImport : public EncryptionControllerOperation {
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
