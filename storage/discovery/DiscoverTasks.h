#ifndef VEK_STORAGE_DISCOVERY_DISCOVERTASKS_H
#define VEK_STORAGE_DISCOVERY_DISCOVERTASKS_H

// The background surface scan of an array controller as one task child,
// running or stopped by the controller's surface-scan delay. Declared but
// attached by no start-up list.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class DiscoverTasks : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    DiscoverTasks();
    ~DiscoverTasks() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    // Always success: a failed sense only leaves the task without status.
    Core::OperationReturn discover(Core::Device& device, BMICDevice& access, ConcreteSCSIDevice& scsi);
    void DiscoverSurfaceScan(Core::Device& controller, BMICDevice& access, ConcreteSCSIDevice& scsi);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
