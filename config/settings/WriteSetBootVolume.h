#ifndef VEK_CONFIG_SETTINGS_WRITESETBOOTVOLUME_H
#define VEK_CONFIG_SETTINGS_WRITESETBOOTVOLUME_H

// The controller's primary and secondary boot volumes, kept in its parameter
// block, with the candidates each may take.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteSetBootVolume : public Schema::VisitorArrayController,
                           public Schema::VisitorLogicalDrive,
                           public Schema::VisitorPhysicalDrive,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    WriteSetBootVolume();
    ~WriteSetBootVolume() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::LogicalDrive& device) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    bool checkStatusGood(Common::shared_ptr<Core::Device> device) const;
    Common::shared_ptr<Core::Capability> buildTree(Common::shared_ptr<Core::Device> device, const std::string& current) const;

private:
    Core::OperationReturn setEntry(BMICDevice& device, const std::string& id, bool primary, bool visible);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
