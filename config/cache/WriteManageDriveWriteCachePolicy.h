#ifndef VEK_CONFIG_CACHE_WRITEMANAGEDRIVEWRITECACHEPOLICY_H
#define VEK_CONFIG_CACHE_WRITEMANAGEDRIVEWRITECACHEPOLICY_H

// The physical drives' own write cache policy for configured, unconfigured
// and host-exposed drives, kept in the controller parameters.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteManageDriveWriteCachePolicy : public Schema::VisitorArrayController,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    WriteManageDriveWriteCachePolicy();
    ~WriteManageDriveWriteCachePolicy() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> controller) override;

    // The action values of one drive state, the current policy flagged.
    void publishConfigStatesAction(Common::shared_ptr<Core::Capability> cls, const std::string& current,
                                   bool unchangedSupported);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
