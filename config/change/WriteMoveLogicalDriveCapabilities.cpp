// Where a logical drive may move: existing data arrays of the same data
// drive count with room and no failed or keyless logical drive, and a new
// array of as many unassigned drives while one may be made.

#include "config/change/WriteMoveLogicalDrive.h"

#include "command/BMICDevice.h"
#include "config/create/CreateArrayFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/TransformationNames.h"
#include "config/create/WriteCreateArray.h"
#include "foundation/Conversion.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using LogicalDriveChange::CapabilityPtr;
using LogicalDriveChange::DevicePtr;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;

// Returns 0 for a device that is not an array, so callers need no type check of their own.
unsigned int dataDriveCount(const DevicePtr& array) {
    const Schema::Array* a = dynamic_cast<const Schema::Array*>(array.get());
    return a == nullptr ? 0 : a->dataDriveList().count();
}

// True when at least one logical drive below the array has exactly this status.
bool holdsLogicalDriveIn(const DevicePtr& array, const char* status) {
    Core::DeviceList drives;
    Schema::findDown(array, Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_STATUS, status, drives);
    return !drives.empty();
}

// Decides whether an existing array can receive the drive. The data drive counts must be equal, so
// the drive's total blocks can be compared with the free blocks without rescaling; an exact fit is
// accepted. A RAID 0 drive is kept off an array with roaming spares unless predictive spare
// rebuild is enabled, the same rule the migration applies to its levels.
bool takes(const DevicePtr& array, const DevicePtr& source, const DevicePtr& drive, const DevicePtr& controller) {
    return array.get() != source.get() && dataDriveCount(array) == dataDriveCount(source) &&
           array->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_OK) &&
           array->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_DATA) &&
           !(drive->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) &&
             array->hasAttributeAndIs(SA::ATTR_NAME_SPARE_REBUILD_MODE, SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING) &&
             !controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)) &&
           !holdsLogicalDriveIn(array, LD::ATTR_VALUE_STATUS_FAILED) &&
           !holdsLogicalDriveIn(array, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY) &&
           Conversion::toNumber<unsigned long long>(drive->getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS)) <=
               Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
}

// Follows the array creation filter, with one exception: a refusal because the array count is at
// its maximum is overruled while neither count exceeds the controller's logical unit limit. With a
// limit of 64, 64 arrays and 64 logical drives still pass, and 65 of either do not. Any other
// refusal stands.
bool newArrayAllowed(const DevicePtr& controller, std::size_t arrays, std::size_t logicalDrives) {
    const Core::FilterReturn verdict = FilterCreateArray(false).apply(controller);
    if (verdict)
        return true;
    const BMICDevice* bmic = dynamic_cast<const BMICDevice*>(controller.get());
    return bmic != nullptr &&
           verdict.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON) == Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED &&
           static_cast<unsigned short>(logicalDrives) <= bmic->maxLogicalUnits() && static_cast<unsigned short>(arrays) <= bmic->maxLogicalUnits();
}

} // namespace

// Offers up to two move types, an existing array and a new one, each with its own list of ids. The
// filter calls this too and reads the outcome from the root, so a root without a move type must
// carry a reason.
Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr source = arrayFinderUp(device);
    DevicePtr controller = arrayControllerFinder(device);
    CapabilityPtr moveType = LogicalDriveChange::argumentClass(CLD::ATTR_NAME_MOVE_TYPE);
    if (source.get() != nullptr && controller.get() != nullptr) {
        Core::DeviceList arrays;
        Core::DeviceList logicalDrives;
        Schema::findDown(controller, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, arrays);
        Schema::findDown(controller, Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, logicalDrives);
        const unsigned short blockSize = Common::toWord(source->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
        // The room each new drive must provide, from the blocks the logical drive uses per drive:
        // 2097152 blocks of 512 bytes make 1048576 KiB. The block size is widened first so the
        // product is formed in 64 bits.
        const unsigned long long minimumKiB =
            static_cast<unsigned long long>(blockSize) * Common::toQWord(device->getValueFor(LD::ATTR_NAME_BLOCKS_PER_DRIVE)) / 1024u;
        CapabilityPtr ids = LogicalDriveChange::argumentClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE);
        // The first array that qualifies becomes the default, because the class is still empty
        // when its node is built.
        for (const DevicePtr& array : arrays)
            if (takes(array, source, device, controller))
                ids->Subscribe(LogicalDriveChange::valueNode(array->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), ids->size() == 0));
        CapabilityPtr newArray;
        // Passed as both drive count bounds below, so a new array gets as many data drives as the
        // source has.
        const unsigned short n = static_cast<unsigned short>(dataDriveCount(source));
        if (newArrayAllowed(controller, arrays.size(), logicalDrives.size()))
            newArray = WriteCreateArray::getCapabilityPtrEx(controller, minimumKiB, n, n, blockSize, true, WriteCreateArray::eAnyConnectorDrives);
        // An existing array is the default move type whenever one qualifies; the new array is the
        // default only when none does, so one type at most carries the mark.
        if (ids->size() != 0) {
            CapabilityPtr existing = LogicalDriveChange::valueNode(CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY, true);
            existing->Subscribe(ids);
            moveType->Subscribe(existing);
        }
        // The size test also protects the next step, which dereferences the first child.
        if (newArray.get() != nullptr && newArray->size() != 0) {
            LogicalDriveChange::markDefault(*newArray->beginChild());
            CapabilityPtr fresh = LogicalDriveChange::valueNode(CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY, ids->size() == 0);
            fresh->Subscribe(newArray);
            moveType->Subscribe(fresh);
        }
    }
    // Covers a missing source or controller as well as a search that found no target.
    if (moveType->size() == 0)
        root->Receive(Core::Attribute(ZReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      Core::AttributeValue(std::string(Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE))));
    else
        root->Subscribe(moveType);
    return root;
}

} // namespace Operations
