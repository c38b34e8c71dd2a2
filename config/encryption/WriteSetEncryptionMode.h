#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODE_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODE_H

// The first encryption setup of a controller, and later changes of its
// mode: automatic (the one-button steps) or by hand (crypto officer
// password, master key name, then the mode word).

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionMode : public EncryptionControllerOperation {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using EncryptionControllerOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    Core::OperationReturn visitAutomatic(Schema::ArrayController& controller);
    Core::OperationReturn visitManual(Schema::ArrayController& controller);
};

} // namespace Operations

#endif
