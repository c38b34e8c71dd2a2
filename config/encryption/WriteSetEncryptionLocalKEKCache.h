#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOCALKEKCACHE_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONLOCALKEKCACHE_H

// Switches the local master-key cache of a remote-mode controller on or
// off and sets its retry attempts and interval.

#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionLocalKEKCache : public EncryptionControllerOperation {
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
