#ifndef VEK_CONFIG_ERASE_WRITESETSPAREMODE_H
#define VEK_CONFIG_ERASE_WRITESETSPAREMODE_H

// The controller's spare activation mode: legacy, or predictive spare
// rebuild (bit 7 of the parameters' drive configuration flags). The RAID 0
// logical drives carry their array's spares only in predictive mode, so a
// switch rewrites them too.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetSpareMode : public Schema::VisitorArrayController,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    WriteSetSpareMode();
    ~WriteSetSpareMode() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> controller) override;

    // Switches predictive spare rebuild off when the controller's bit is
    // set, the RAID 0 spare maps cleared first. Sends nothing once `ret`
    // has failed; refreshes nothing.
    static void TurnOffPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& ret);
    // Inverts the mode the controller's parameters hold.
    void FlipPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& ret);
    // Every RAID 0 logical drive that has not failed gets its array's
    // spares, or none with `clear`.
    static void AddOrClearSparesToRaid0Volumes(Schema::ArrayController& controller, Core::OperationReturn& ret,
                                               bool clear);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
