/*
 * Moves an array's logical drives onto another array, either an existing empty one or one built
 * from chosen drives, and then marks the source deleted. getCapabilityPtr offers the two ways: it
 * gathers the source's facts once, tests the other arrays against them and asks the array creation
 * code for drives for a new one. visit works from the arguments: it finds the target or has
 * buildTarget make it, applies the last checks and moves the logical drives. buildTarget reports
 * through both the refused flag and the result, so visit has to look at both before the move.
 */
#include "config/transform/WriteReplaceArray.h"

#include "command/BMICDevice.h"
#include "command/DeviceCommandReturn.h"
#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

using namespace DataDriveChoices;

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

Core::Attribute attribute(const char* name, const std::string& value) { return Core::Attribute(name, Core::AttributeValue(value)); }

// Callers have to test the pointer, since a value that matches nothing finds no device.
DevicePtr findBelow(const DevicePtr& root, const char* name, const std::string& value) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(attribute(name, value));
    return finder.find(Core::DeviceFinder::DOWN);
}

// The source's facts the choice of targets depends on.
struct Source {
    unsigned short drives = 0;
    bool raid0 = false;
    std::uint64_t totalBlocks = 0;
    // Where the last logical drive ends, used to size the drives of a new array, while totalBlocks
    // serves the test of existing arrays.
    std::uint64_t perDriveEnd = 0;
};

Source sourceFacts(const DevicePtr& array, const Schema::Array& schema) {
    Source s;
    s.drives = static_cast<unsigned short>(schema.dataDriveList().count());
    for (const DevicePtr& drive : logicalDriveFinder(array)) {
        s.raid0 = s.raid0 || drive->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0);
        s.totalBlocks += Common::toQWord(drive->getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
    }
    s.perDriveEnd = lastLogicalDriveEnd(array);
    return s;
}

// An empty array of the source's drive count, status OK and room for its
// logical drives. A target without a block size is judged without alignment.
bool qualifies(const DevicePtr& source, const Source& s, const DevicePtr& controller, const DevicePtr& target) {
    const Schema::Array* x = dynamic_cast<const Schema::Array*>(target.get());
    if (x == nullptr || x->logicalDriveMap().count() != 0 || static_cast<unsigned short>(x->dataDriveList().count()) != s.drives)
        return false;
    if (!target->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK))
        return false;
    // RAID 0 has no redundancy to rebuild from. A target in roaming spare mode is accepted for it
    // only when the controller has predictive spare rebuild enabled.
    if (s.raid0 && target->hasAttributeAndIs(AR::ATTR_NAME_SPARE_REBUILD_MODE, AR::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING) &&
        !controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
        return false;
    // Summed over all drives: 4 drives of 1000 blocks with 10 RIS blocks each give 4 * 990 = 3960.
    const std::uint64_t capacity = static_cast<std::uint64_t>(s.drives) *
                                   (Common::toQWord(target->getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) -
                                    Common::toDWord(target->getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE)));
    const std::uint64_t alignment = Conversion::toNumber<unsigned long long>(target->getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    const std::uint64_t blockSize = Common::toQWord(target->getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    std::uint64_t need = s.totalBlocks;
    // An alignment of 4096 with blocks of 512 spans 8 blocks, so the aligned use per drive times
    // the drive count replaces the plain sum; at 512 over 512 the sum stands. Testing the block
    // size first keeps out a division by zero.
    if (blockSize != 0 && alignment / blockSize > 1)
        need = static_cast<std::uint64_t>(s.drives) * VirtualArrayFactory::getVirtualArray(source)->GetAlignedLogicalDriveBlocksUsed(alignment);
    return need <= capacity;
}

} // namespace

namespace Operations {

WriteReplaceArray::WriteReplaceArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteReplaceArray::~WriteReplaceArray() {}

std::string WriteReplaceArray::nameImpl() const { return CA::OPERATION_WRITE_REPLACE_ARRAY; }

unsigned int WriteReplaceArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteReplaceArray::pFilterImpl() const {
    // The const_cast is needed because getCapabilityPtr is not const. The filter keeps this bare
    // pointer, so it must not be used once the operation is gone.
    WriteReplaceArray* self = const_cast<WriteReplaceArray*>(this);
    return Common::shared_ptr<Core::Filter>(new CapabilityFilter([self](DevicePtr array) { return self->getCapabilityPtr(array); }, true));
}

// Builds up to two replace types, existing array and new array, and publishes each only if it has
// something to choose. When neither has, or there is no schema array or controller, the root
// carries the unavailable reason instead.
Common::shared_ptr<Core::Capability> WriteReplaceArray::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    DevicePtr controller = arrayControllerFinder(array);
    CapabilityPtr replaceType = newClass(CA::ATTR_NAME_REPLACE_TYPE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    CapabilityPtr targets = newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    if (schema != nullptr && controller.get()) {
        const Source s = sourceFacts(array, *schema);
        Core::DeviceList arrays;
        // The search can also return the source, which the loop skips by comparing pointers. The
        // first target that qualifies becomes the default.
        Schema::findDown(controller, Dev::ATTR_NAME_TYPE, AR::ATTR_VALUE_TYPE_ARRAY, arrays);
        for (const DevicePtr& other : arrays)
            if (other.get() != array.get() && qualifies(array, s, controller, other))
                Core::CapabilityPublisher::Publish(*targets, newInstance(other->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), targets->size() == 0));
        if (targets->size() != 0) {
            CapabilityPtr existing = newInstance(CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY, true);
            Core::CapabilityPublisher::Publish(*existing, targets);
            Core::CapabilityPublisher::Publish(*replaceType, existing);
        }
        const unsigned short blockSize = Common::toWord(array->getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
        // The side of the boot connector counts only where the controller has one.
        WriteCreateArray::eBootConnectorFlag side = WriteCreateArray::eAnyConnectorDrives;
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
            side = array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) ? WriteCreateArray::eBootConnectorDrivesOnly
                                                                                     : WriteCreateArray::eNonBootConnectorDrivesOnly;
        // Blocks times block size, shifted right by 10, gives units of 1024: an end of 2097152
        // blocks with a block size of 512 becomes 1048576.
        CapabilityPtr interfaces =
            WriteCreateArray::getCapabilityPtrEx(controller, (s.perDriveEnd * blockSize) >> 10, s.drives, s.drives, blockSize, true, side);
        // The size test is what makes it valid to take the first child, which is marked as the
        // default.
        if (interfaces.get() && interfaces->size() != 0) {
            (*interfaces->beginChild())->Receive(
                Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
            // A new array is the default only when no existing one qualifies.
            CapabilityPtr fresh = newInstance(CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, targets->size() == 0);
            Core::CapabilityPublisher::Publish(*fresh, interfaces);
            Core::CapabilityPublisher::Publish(*replaceType, fresh);
        }
    }
    if (replaceType->size() != 0)
        Core::CapabilityPublisher::Publish(*root, replaceType);
    else
        root->Receive(attribute(Why::ATTR_NAME_UNAVAILABLE_REASON, Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE));
    return root;
}

// Makes the new array from the drives named in the arguments, or returns null with the reason in
// result. The loop goes on after a bad drive, so later IDs are still examined.
DevicePtr WriteReplaceArray::buildTarget(Schema::Array& source, DevicePtr controller, bool& refused, Core::OperationReturn& result) {
    PhysicalDriveMap drives = emptyMapFor(*controller);
    std::string driveInterface;
    for (auto a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        DevicePtr drive = findBelow(controller, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text());
        if (!drive.get()) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        // A device without a number cannot be entered in the map. It is skipped without an error
        // and adds nothing to the count tested below.
        if (!drive->hasAttribute(PD::ATTR_NAME_DEVICE_NUMBER))
            continue;
        const std::string text = drive->getValueFor(PD::ATTR_NAME_INTERFACE);
        // The first interface found is the one the other drives must share, and it is passed on to
        // the new array.
        if (driveInterface.empty()) {
            driveInterface = text;
        } else if (text != driveInterface) {
            result = failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
            continue;
        }
        // Held or failed drives are only noted here; visit turns the flag into a refusal after it
        // has checked the target.
        refused = refused || heldOrFailed(drive, nullptr, true);
        drive->Receive(attribute(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA));
        drives.set(Common::toWord(drive->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER)));
    }
    // A repeated ID counts once, so 4 IDs with one repeated leave 3 drives and are refused for a
    // source of 4. An earlier failure skips this test and keeps its own reason.
    if (result && static_cast<unsigned short>(source.dataDriveList().count()) != drives.count())
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return DevicePtr();
    return addNewArray(controller, drives, driveInterface, result);
}

Core::OperationReturn WriteReplaceArray::visit(Schema::Array& source) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Dev::ATTR_NAME_UNIQUE_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Dev::ATTR_NAME_UNIQUE_ID, result);
    // Tested even if the ID is missing too, so both problems are passed to result before the
    // return below.
    if (!hasArgument(CA::ATTR_NAME_REPLACE_TYPE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_REPLACE_TYPE, result);
    DevicePtr device = source.getDevicePtr();
    DevicePtr controller = storageSystemFinder(device);
    if (!result)
        return result;
    if (!controller.get())
        return invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
    // Any type but the new array names an existing target.
    const bool fresh = getArgValue(CA::ATTR_NAME_REPLACE_TYPE) == CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY;
    bool refused = false;
    DevicePtr target = fresh ? buildTarget(source, controller, refused, result)
                             : findBelow(controller, Dev::ATTR_NAME_UNIQUE_ID, getArgValue(Dev::ATTR_NAME_UNIQUE_ID));
    // Has to come before the target is used: a failed buildTarget returns null, and the cast below
    // would hide its reason behind an invalid argument.
    if (!result)
        return result;
    Schema::Array* targetArray = dynamic_cast<Schema::Array*>(target.get());
    // Catches an ID that finds nothing as well as one that belongs to a device other than an
    // array.
    if (targetArray == nullptr)
        return invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
    if (!target->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK))
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    // Once the status test has passed, the source itself (its logical drives
    // would be moved onto the model they are read from) and a new array of
    // drives in use or failed are refused before anything is sent.
    if (targetArray == &source)
        return invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
    refuseChosen(refused, result);
    if (!result)
        return result;
    result = moveLogicalDrivesOnto(device, target);
    // The source is marked deleted only once the move has succeeded; after a failure it is left
    // unmarked.
    if (result)
        source.isDeleted(true);
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyArray(controller, *targetArray);
    return result;
}

} // namespace Operations
