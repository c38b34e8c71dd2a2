#ifndef VEK_CONFIG_CREATE_WRITECREATEARRAYCLONE_H
#define VEK_CONFIG_CREATE_WRITECREATEARRAYCLONE_H

// Builds a new array of chosen unassigned drives and recreates on it every
// logical drive of a source array with the same level, size, stripe,
// sectors and accelerator setting, through the controller's create-array
// and the new array's create-logical-drive operations. No data is copied.

#include <string>

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteCreateArrayClone : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteCreateArrayClone();
    ~WriteCreateArrayClone() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The arrays with unassigned drives of their interface, and under each
    // cloneable one the drives that qualify, as many as it has data drives.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    Core::OperationReturn visit(Core::Device& controller, const BMICDevice& bmicDevice);
    void cloneLogicalVolumes(Core::Device& controller, std::string& newArrayNumber, std::string& sourceArrayId, Core::OperationReturn& result);
    static bool hasCloneableArray(Common::shared_ptr<Core::Device> controller);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
