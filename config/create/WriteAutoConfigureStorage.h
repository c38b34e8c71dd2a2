#ifndef VEK_CONFIG_CREATE_WRITEAUTOCONFIGURESTORAGE_H
#define VEK_CONFIG_CREATE_WRITEAUTOCONFIGURESTORAGE_H

// Configures a controller in one operation: its unassigned drives become
// arrays, then every array's free space gets logical drives.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace AutoConfigure {

// The first step: the controller's configure-unassigned-drives operation.
Core::OperationReturn ConsumeUnassignedPhysicalDrives(Common::shared_ptr<Core::Device> storageSystem, const std::string& raidLevel,
                                                      const std::string& assignSpare);
// The second step: each array's configure-unused-space operation, with the
// level "Any" while arrays could still be created.
Core::OperationReturn ConsumeAllUnusedSpace(Common::shared_ptr<Core::Device> storageSystem, const std::string& raidLevel, bool anyLevel);

} // namespace AutoConfigure

namespace Operations {

class WriteAutoConfigureStorage : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteAutoConfigureStorage();
    ~WriteAutoConfigureStorage() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Core::Device& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
