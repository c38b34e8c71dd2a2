/*
 * Creates an array from chosen drives and gives it logical drives with the settings of those on a
 * source array. The capability and the filter share one test, candidates, so the operation is
 * available under the same condition that makes the capability list a cloneable array. The visit
 * hands the drives to the controller's create-array operation, then cloneLogicalVolumes reads the
 * source settings into strings and performs one create-logical-drive operation per source drive.
 * The target array is looked up again by number after each creation, because re-enumeration
 * replaces the devices.
 */
#include "config/create/WriteCreateArrayClone.h"

#include <vector>

#include "command/DeviceCommandReturn.h"
#include "config/create/CreateArrayFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/create/WriteCreateArray.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace {

using LogicalDriveChange::CapabilityPtr;
using LogicalDriveChange::DevicePtr;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

// The status of a failed lookup, a text of this operation.
const char* const kFailed = "ATTR_VALUE_STATUS_FAILED";

// What each copy takes from its source logical drive.
const char* const kCopied[] = {LD::ATTR_NAME_RAID, LD::ATTR_NAME_USEABLE_BLOCKS, LD::ATTR_NAME_STRIPE_SIZE, LD::ATTR_NAME_SECTORS,
                               LD::ATTR_NAME_ARRAY_ACCELERATOR};

// The number of drives a clone of this array needs; 0 for a device that is not an array.
unsigned int dataDriveCount(const DevicePtr& array) {
    const Schema::Array* a = dynamic_cast<const Schema::Array*>(array.get());
    return a == nullptr ? 0 : a->dataDriveList().count();
}

// The end of the logical drive with the greatest data offset on the
// controller: what a drive must hold after its reserved blocks.
unsigned long long minimumDriveSize(const DevicePtr& controller) {
    // Blocks per drive are counted, not the volume's total size. With offsets 0 and 2048 and 2000
    // and 1000 blocks per drive, the second has the greater offset and the result is 2048 + 1000 =
    // 3048. Without logical drives the result is 0, which sets no lower limit.
    unsigned long long offset = 0;
    unsigned long long end = 0;
    Core::DeviceList drives = logicalDriveFinder(controller);
    for (const DevicePtr& ld : drives) {
        const unsigned long long o = Common::toQWord(ld->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
        // The comparison includes equality so that a drive at offset 0 is taken too; with a strict
        // one, a single logical drive at offset 0 would leave the end at 0.
        if (o >= offset) {
            offset = o;
            end = o + Common::toQWord(ld->getValueFor(LD::ATTR_NAME_BLOCKS_PER_DRIVE));
        }
    }
    return end;
}

// The unassigned drives of the array's interface, and those that qualify.
void candidates(const DevicePtr& controller, const DevicePtr& array, Core::DeviceList& all, Core::DeviceList& qualifying) {
    Core::DeviceList unassigned;
    Schema::findDown(controller, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                     unassigned);
    // When the controller has predictive spare rebuild enabled, the status test below is told to
    // be stricter about the drives it accepts.
    const bool rejectPredictive = controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    const unsigned long long minimum = minimumDriveSize(controller);
    for (const DevicePtr& drive : unassigned) {
        // The interface must be present and equal to the array's. A drive that fails this is in
        // neither list, so an empty first list means that no unassigned drive fits the interface.
        if (!drive->hasAttribute(PD::ATTR_NAME_INTERFACE) || drive->getValueFor(PD::ATTR_NAME_INTERFACE) != array->getValueFor(SA::ATTR_NAME_INTERFACE))
            continue;
        all.push_back(drive);
        // The reserved blocks do not count as room for data: 10000 total blocks with 64 reserved
        // leave 9936 to compare with the minimum.
        const unsigned long long usable =
            Common::toQWord(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) - Common::toQWord(drive->getValueFor(PD::ATTR_NAME_RIS_BLOCKS));
        if (Operations::WriteCreateArray::PhysicalDriveHasGoodStatus(drive, rejectPredictive) && usable >= minimum)
            qualifying.push_back(drive);
    }
}

// Decides whether the clone operation is available on a controller: the general create-array,
// status and activation filters come first, then the search for an array that can be cloned.
class WriteSetEncryptionRecoverPasswordFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr controller) const override {
        Core::FilterReturn verdict = LogicalDriveChange::firstRefusal(
            {{FilterCreateArray(false), controller}, {FilterControllerStatus(), controller}, {FilterOFAStatus(1), controller}});
        // The search runs only when the earlier filters pass, so their reason for refusing is kept
        // and the walk over arrays and drives is spared.
        if (verdict && !Operations::WriteCreateArrayClone::hasCloneableArray(controller))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CLONEABLE_ARRAYS;
        return verdict;
    }
};

} // namespace

namespace Operations {

WriteCreateArrayClone::WriteCreateArrayClone() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteCreateArrayClone::~WriteCreateArrayClone() {}

std::string WriteCreateArrayClone::nameImpl() const { return CA::OPERATION_WRITE_CLONE_ARRAY; }

unsigned int WriteCreateArrayClone::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCreateArrayClone::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionRecoverPasswordFilter());
}

// Stops at the first array that can be cloned. The condition has to stay the same as in
// getCapabilityPtr, or the operation could be available with nothing to choose from.
bool WriteCreateArrayClone::hasCloneableArray(DevicePtr controller) {
    Core::DeviceList arrays = arrayFinder(controller);
    for (const DevicePtr& array : arrays) {
        Core::DeviceList all;
        Core::DeviceList qualifying;
        candidates(controller, array, all, qualifying);
        // The first test matters when the data drive count is 0: the second is then true even
        // without a single drive.
        if (!all.empty() && qualifying.size() >= dataDriveCount(array))
            return true;
    }
    return false;
}

// Builds a tree of array identifiers, with the choice of drives below each cloneable array. The
// root comes back without children when there is no controller or no array can be cloned.
Common::shared_ptr<Core::Capability> WriteCreateArrayClone::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr controller = storageSystemFinder(device);
    if (controller.get() == nullptr)
        return root;
    CapabilityPtr ids = LogicalDriveChange::argumentClass(CAC::ATTR_NAME_ARRAY_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE);
    bool cloneable = false;
    Core::DeviceList arrays = arrayFinder(device);
    for (const DevicePtr& array : arrays) {
        Core::DeviceList all;
        Core::DeviceList qualifying;
        candidates(controller, array, all, qualifying);
        if (all.empty())
            continue;
        // The flag is true only for the first array listed, while the list is still empty, so it
        // has to be evaluated before the Subscribe that follows.
        CapabilityPtr instance = LogicalDriveChange::valueNode(array->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), ids->size() == 0);
        ids->Subscribe(instance);
        const unsigned int n = dataDriveCount(array);
        // The array is already listed at this point, so one with too few qualifying drives appears
        // without a choice of drives below it.
        if (qualifying.size() < n)
            continue;
        CapabilityPtr drives = LogicalDriveChange::argumentClass(CAC::ATTR_NAME_PHYSICAL_DRIVE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                                                 CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
        for (const DevicePtr& drive : qualifying)
            drives->Subscribe(LogicalDriveChange::valueNode(drive->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), false));
        // Minimum and maximum are the same number, so the choice must be exact: a source with 4
        // data drives asks for 4 drives, however many qualify.
        const Core::AttributeValue count(Conversion::toString(n));
        drives->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, count));
        drives->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, count));
        instance->Subscribe(drives);
        cloneable = true;
    }
    // Arrays listed without drives are not enough; the list is attached only when at least one of
    // them can be cloned.
    if (cloneable)
        root->Subscribe(ids);
    return root;
}

Core::OperationReturn WriteCreateArrayClone::visit(Schema::ArrayController& controller) { return visit(controller, controller); }

// Both arguments and the create operation are checked before anything is performed, so these early
// returns leave the controller unchanged.
Core::OperationReturn WriteCreateArrayClone::visit(Core::Device& controller, const BMICDevice&) {
    if (!hasArgument(CAC::ATTR_NAME_PHYSICAL_DRIVE_ID))
        return LogicalDriveChange::argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_PHYSICAL_DRIVE_ID);
    if (!hasArgument(CAC::ATTR_NAME_ARRAY_ID))
        return LogicalDriveChange::argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_ARRAY_ID);
    if (!controller.hasOperation(CAC::OPERATION_WRITE_CREATE_ARRAY))
        return LogicalDriveChange::bare(kFailed);
    Common::shared_ptr<Core::DeviceOperation> create = controller.getOperation(CAC::OPERATION_WRITE_CREATE_ARRAY);
    std::string sourceId;
    // The drive argument may occur several times. Each occurrence is passed on under the name
    // create array expects, and the operation is performed once after the loop, so all the drives
    // go into one array. If the source array is named more than once, the last one counts.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET)
            continue;
        if (a->second.first == CAC::ATTR_NAME_ARRAY_ID)
            sourceId = a->second.second.text();
        else if (a->second.first == CAC::ATTR_NAME_PHYSICAL_DRIVE_ID)
            create->SetArgument(Argument(ACTION_SET, NamedValue(Dev::ATTR_NAME_UNIQUE_ID, a->second.second)));
    }
    Core::OperationReturn result = controller.perform(create);
    if (result) {
        // The number is taken out first because cloneLogicalVolumes replaces the return with that
        // of each logical drive creation. For a source without logical drives the return of create
        // array stands.
        std::string number = result.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER);
        cloneLogicalVolumes(controller, number, sourceId, result);
    }
    return result;
}

void WriteCreateArrayClone::cloneLogicalVolumes(Core::Device& controller, std::string& newArrayNumber, std::string& sourceArrayId,
                                                Core::OperationReturn& result) {
    DevicePtr self = controller.getDevicePtr();
    // The new array has to be in the tree before it can be found by its number.
    controller.Reenumerate(LogicalReenumeratePredicate());
    // The two arrays are identified differently: create array returned a number for the target,
    // while the caller named the source by its unique identifier.
    DevicePtr target = LogicalDriveChange::firstBelow(self, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER, newArrayNumber);
    DevicePtr source = LogicalDriveChange::firstBelow(self, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, Dev::ATTR_NAME_UNIQUE_ID, sourceArrayId);
    if (target.get() == nullptr || source.get() == nullptr || !target->hasOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE)) {
        result = LogicalDriveChange::bare(kFailed);
        return;
    }
    // Read before the re-enumerations replace the devices.
    std::vector<std::vector<std::string> > copies;
    Core::DeviceList drives = logicalDriveFinder(source);
    for (const DevicePtr& ld : drives) {
        // The values are stored in the order of kCopied, so that index k below gives both the
        // attribute name and its value.
        std::vector<std::string> values;
        for (const char* name : kCopied)
            values.push_back(ld->getValueFor(name));
        copies.push_back(values);
    }
    for (std::size_t i = 0; result && i < copies.size(); ++i) {
        // The first pass repeats a check made above; later passes need it, because the lookup at
        // the end of the loop can come back null.
        if (target.get() == nullptr || !target->hasOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE)) {
            result = LogicalDriveChange::bare(kFailed);
            return;
        }
        // Only the copied attributes, each as the source gives it (empty
        // when it lacks one); the creation names the drive itself.
        Common::shared_ptr<Core::DeviceOperation> create = target->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        for (std::size_t k = 0; k < copies[i].size(); ++k)
            create->SetArgument(Argument(ACTION_SET, NamedValue(kCopied[k], Core::AttributeValue(copies[i][k]))));
        result = target->perform(create);
        // Drives created before the failure stay on the new array, and the return tells why the
        // next one failed.
        if (!result)
            return;
        // Creating a logical drive changes the array, so the tree is read again and the target
        // fetched anew before the next creation. The old pointer would describe the array as it
        // was before.
        controller.Reenumerate(Core::Device::ReenumeratePredicate());
        target = LogicalDriveChange::firstBelow(self, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER, newArrayNumber);
    }
}

} // namespace Operations
