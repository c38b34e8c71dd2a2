/*
 * Declares the operation that publishes and writes the expander scan duration, acting both as a
 * visitor of array controllers and as a source of capabilities.
 */
#ifndef VEK_CONFIG_SETTINGS_WRITEMANAGEEXPANDERSCANDURATION_H
#define VEK_CONFIG_SETTINGS_WRITEMANAGEEXPANDERSCANDURATION_H

// The expander minimum scan duration in seconds, at most the controller's
// expander scan time-out.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteManageExpanderScanDuration : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    WriteManageExpanderScanDuration();
    ~WriteManageExpanderScanDuration() override;

    // Refuses a missing argument or one above the time-out before anything is written.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    // Gives an empty root for a null device, otherwise a root with one class.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
