#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONCRYPTOERASE_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONCRYPTOERASE_H

// Erases an encrypted logical drive at once by replacing its data key. The
// volume is hidden from the host while the erase is sent and shown again
// afterwards, also when the erase fails.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteSetEncryptionCryptoErase : public Schema::VisitorLogicalDrive,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    WriteSetEncryptionCryptoErase();
    ~WriteSetEncryptionCryptoErase() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
