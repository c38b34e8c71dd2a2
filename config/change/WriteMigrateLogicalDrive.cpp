/*
 * Moves a logical drive to another RAID level, stripe size or parity layout. The filter first
 * checks the drive, its array and the other logical drives there, then asks the operation's
 * capability whether any target is left. The visit gathers the new layout from the arguments,
 * filling most gaps from the drive's present attributes, applies it to a virtual model of the
 * array and commits it by saving the model.
 */
#include "config/change/WriteMigrateLogicalDrive.h"

#include "config/create/CreateHelpers.h"
#include "config/DeviceKindFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using LogicalDriveChange::DevicePtr;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// For these levels the visit passes an empty parity distribution and shift, even when the drive or
// the arguments hold some.
const char* const kMirrorLevels[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10, LD::ATTR_VALUE_RAID_1E};

// The argument when given, else the drive's own attribute of that name.
std::string argumentOrOwn(const Core::DeviceOperation& operation, const Core::Device& drive, const char* name) {
    return operation.hasArgument(name) ? operation.getArgValue(name) : drive.getValueFor(name);
}

// Decides whether a drive can be migrated; an empty capability, the last thing checked, is
// reported as lack of space.
class WriteMigrateLogicalDriveFilter : public Core::Filter {
public:
    explicit WriteMigrateLogicalDriveFilter(WriteMigrateLogicalDrive* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        using LogicalDriveChange::FilterStep;
        DevicePtr array;
        // Also fills in array, which everything below works on.
        Core::FilterReturn verdict = LogicalDriveChange::reshapeAllowed(drive, array);
        if (!verdict)
            return verdict;
        Core::DeviceList drives = logicalDriveFinder(array);
        // Every logical drive of the array is checked, not just the one to migrate, so a single
        // oversized stripe refuses them all.
        for (const DevicePtr& each : drives)
            if (each->hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM)) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM;
                verdict.Comment("The array has a logical volume with a stripe size too large to transform");
                return verdict;
            }
        verdict = LogicalDriveChange::arrayAllowsChange(drive, array);
        if (!verdict)
            return verdict;
        verdict = FilterArrayLDStatus().apply(array);
        // The capability is asked for only once the status filter has passed, so a refusal from
        // that filter keeps its own reason.
        if (verdict && m_operation->getCapabilityPtr(drive)->size() == 0)
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE;
        return verdict;
    }

private:
    // Not owned: the operation has to outlive this filter.
    WriteMigrateLogicalDrive* m_operation;
};

} // namespace

WriteMigrateLogicalDrive::WriteMigrateLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteMigrateLogicalDrive::~WriteMigrateLogicalDrive() {}

std::string WriteMigrateLogicalDrive::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE; }

unsigned int WriteMigrateLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteMigrateLogicalDrive::pFilterImpl() const {
    // The filter needs a non-const operation to call getCapabilityPtr, hence the cast in this
    // const method.
    return Common::shared_ptr<Core::Filter>(new WriteMigrateLogicalDriveFilter(const_cast<WriteMigrateLogicalDrive*>(this)));
}

Core::OperationReturn WriteMigrateLogicalDrive::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr self = drive.getDevicePtr();
    DevicePtr array = arrayFinderUp(self);
    if (array.get() == nullptr) {
        return LogicalDriveChange::failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    }
    const unsigned short number = drive.logicalDriveNumber();
    // The RAID level has no fallback to the drive's present one, so the caller has to supply it; a
    // parity group count left out becomes 0.
    const std::string raid = getArgValue(LD::ATTR_NAME_RAID);
    const unsigned char groups = hasArgument(LD::ATTR_NAME_PARITY_GROUP_COUNT) ? Common::toByte(getArgValue(LD::ATTR_NAME_PARITY_GROUP_COUNT)) : 0;
    const unsigned int blockSize = Common::toDWord(array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    // Without a stripe the drive keeps its own, in blocks of the array's
    // block size (32-bit arithmetic); the engine takes its low 16 bits.
    unsigned int stripe = 0;
    // A stripe given in blocks is used only when none is given in KiB; with both, the KiB value
    // wins.
    if (!hasArgument(LD::ATTR_NAME_STRIPE_SIZE_KB) && hasArgument(LD::ATTR_NAME_STRIPE_SIZE))
        stripe = Common::toDWord(getArgValue(LD::ATTR_NAME_STRIPE_SIZE));
    else if (blockSize != 0)
        stripe = Common::toDWord(argumentOrOwn(*this, drive, LD::ATTR_NAME_STRIPE_SIZE_KB)) * 1024u / blockSize;
    std::string distribution;
    std::string shift;
    if (!CreateHelpers::among(raid, kMirrorLevels)) {
        distribution = argumentOrOwn(*this, drive, LD::ATTR_NAME_PARITY_DISTRIBUTION);
        shift = argumentOrOwn(*this, drive, LD::ATTR_NAME_PARITY_SHIFT);
    }
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array);
    // The shift goes before the distribution here. Both are strings, so swapping them would still
    // compile.
    model->Migrate(number, raid, groups, static_cast<unsigned short>(stripe), shift, distribution);
    // Migrate only changes the model; the save commits it, and its result outlives the disposal
    // below.
    result = model->save(false);
    VirtualArrayFactory::dispose(model);
    return result;
}

} // namespace Operations
