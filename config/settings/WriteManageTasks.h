#ifndef VEK_CONFIG_SETTINGS_WRITEMANAGETASKS_H
#define VEK_CONFIG_SETTINGS_WRITEMANAGETASKS_H

// Starts a surface-scan task with a delay, or stops it, through the task
// device's controller.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Tasks.h"

namespace Operations {

class WriteManageTasks : public Schema::VisitorTasks,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    WriteManageTasks();
    ~WriteManageTasks() override;

    Core::OperationReturn visit(Schema::Tasks& task) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    Core::OperationReturn visitSurfaceScan(Schema::Tasks& task, Core::OperationReturn& ret);
    Common::shared_ptr<Core::Capability> getCapabilityPtrSurfaceScan(Common::shared_ptr<Core::Device> device);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
