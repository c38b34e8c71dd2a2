#ifndef VEK_CONFIG_CHANGE_WRITEMOVELOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEMOVELOGICALDRIVE_H

// Moves a data logical drive to the end of another array of its controller,
// an existing one or one made of chosen unassigned drives, committed with
// the target's and then the source's model save. Only targets the
// capability offers are taken.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteMoveLogicalDrive : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    WriteMoveLogicalDrive();
    ~WriteMoveLogicalDrive() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The existing arrays that can take the drive and the drives a new
    // array may be made of; a root with the reason and no child when none.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The new array of the drives named by the arguments, inserted under
    // the controller; its return carries the array number.
    Core::OperationReturn createTarget(Common::shared_ptr<Core::Device> controller, Common::shared_ptr<Core::Device>& target);
};

} // namespace Operations

#endif
