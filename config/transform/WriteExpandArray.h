#ifndef VEK_CONFIG_TRANSFORM_WRITEEXPANDARRAY_H
#define VEK_CONFIG_TRANSFORM_WRITEEXPANDARRAY_H

// Adds unassigned physical drives to an array's data drives, keeping the
// layout of its logical drives or adding parity groups to its RAID 50 and
// RAID 60 logical drives. The capability offers each kind with the drives
// and counts the controller's limits allow; the visit takes only a kind,
// drives and a count the capability offers now.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteExpandArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteExpandArray();
    ~WriteExpandArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

    // Leaves result as it is when every logical drive's full stripe on the
    // grown array fits the controller's safe limit; otherwise a failure
    // with the most drives the widest stripe allows.
    static void IsMaxStripOK(Schema::Array& array, Common::shared_ptr<Core::Device> controller, unsigned int added,
                             bool addParityGroups, Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
