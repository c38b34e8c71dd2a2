#ifndef VEK_CONFIG_SETTINGS_WRITESETSANITIZELOCK_H
#define VEK_CONFIG_SETTINGS_WRITESETSANITIZELOCK_H

// The sanitize lock a controller applies to its drives from its next
// reboot: none, freeze or anti-freeze.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetSanitizeLock : public Schema::VisitorArrayController,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    WriteSetSanitizeLock();
    ~WriteSetSanitizeLock() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
