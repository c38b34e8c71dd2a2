#ifndef VEK_CONFIG_ERASE_WRITESPLITARRAY_H
#define VEK_CONFIG_ERASE_WRITESPLITARRAY_H

// Splits a mirrored array in offline mode: every logical drive is sent a
// join/split request naming the drives to split off, one per mirror pair
// (two-way) or per three-drive group (N-way), as the controller's mirror
// drive-pair information pairs them. The pairing routines serve the
// split-mirror backup too.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteSplitArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteSplitArray();
    ~WriteSplitArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // One single choice per mirror pair of the first logical drive, the same
    // pairing required of every later one; false when unusable.
    bool DoRaid1or10(PhysicalDriveMap& dataDrives, Core::DeviceList& logicalDrives, Common::shared_ptr<Core::Device> controller,
                     Common::shared_ptr<Core::Capability> capability);
    // One multiple choice per three-drive group; false when unusable.
    bool DoRaidNWay(PhysicalDriveMap& dataDrives, Core::DeviceList& logicalDrives, Common::shared_ptr<Core::Device> controller,
                    Common::shared_ptr<Core::Capability> capability);
    // The unique id of the physical drive of that number below root, or "".
    std::string GetUniqueIDForPhysicalDrive(Common::shared_ptr<Core::Device> root, unsigned short number);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The drive choices of the array (pairing reason on the root when they
    // cannot be offered), without the hide class.
    Common::shared_ptr<Core::Capability> driveChoices(Common::shared_ptr<Core::Device> array);
};

} // namespace Operations

#endif
