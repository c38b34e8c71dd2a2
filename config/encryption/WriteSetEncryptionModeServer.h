#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODESERVER_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONMODESERVER_H

// The first encryption setup of several controllers from the root, one
// after another, stopping at the first that fails.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class WriteSetEncryptionModeServer : public Schema::VisitorModRoot,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    WriteSetEncryptionModeServer();
    ~WriteSetEncryptionModeServer() override;

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Sets up one controller; a controller that took the new password is
    // returned to factory state when a later step fails.
    Core::OperationReturn SetupController(Common::shared_ptr<Core::Device> controller, std::string password,
                                          std::string keyName, std::string standaloneMode, std::string encryptionEnabled,
                                          std::string mixedVolumes);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
