#ifndef VEK_CONFIG_SETTINGS_WRITEMANAGEADVANCEDCONTROLLERPARAMETERS_H
#define VEK_CONFIG_SETTINGS_WRITEMANAGEADVANCEDCONTROLLERPARAMETERS_H

// The advanced controller parameters: elevator sort, queue depth, request
// coalescing, the latency scheduler, degraded-mode optimisation, repair
// policy, RAID 1 write buffering, inconsistency notification, SMART-error
// failing, the cache error handling values and the MNP delay. Its
// capability tree offers the performance profiles.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteManageAdvancedControllerParameters : public Schema::VisitorArrayController,
                                                public Core::DeviceOperation,
                                                public Core::CapabilityPublisher {
public:
    WriteManageAdvancedControllerParameters();
    ~WriteManageAdvancedControllerParameters() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The work on the controller's command access.
    Core::OperationReturn visitBMICDevice(Common::shared_ptr<Core::Device> device, BMICDevice& bmic);

    // One profile's node with the child classes of the present settings.
    Common::shared_ptr<Core::Capability> createProfileCapability(
        const Core::AttributeValue& profile, bool isDefault, bool isCurrent, bool dpoPresent, bool dpoOn, bool sortOn,
        bool repairPresent, bool repairOn, bool depthPresent, const std::string& depth, bool delayPresent,
        const std::string& delay, bool schedulerSupported, const std::string& scheduler);

    // Whether the data (true) or instruction (false) cache error handling is configurable.
    bool SupportsConfiguringCacheErrorBehavior(Common::shared_ptr<Core::Device> controller, bool dataCache);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
