/*
 * Moves a logical drive from its array to another array of the same controller, and decides
 * beforehand whether the move may be offered. The filter checks the drive, controller and array in
 * stages and finally asks the operation's own capability whether a target exists. On execution,
 * visit picks an existing array or has createTarget build one, then saves the target's virtual
 * array before it touches the source. That order matters: a failed target save leaves the source
 * as it was. Once the target is committed, the source gives up the drive's number and is flagged
 * deleted if it holds no other.
 */
#include "config/change/WriteMoveLogicalDrive.h"

#include "command/BMICDevice.h"
#include "command/DeviceCommandReturn.h"
#include "config/DeviceKindFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/DataDriveChoices.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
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
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

using LogicalDriveChange::argumentProblem;
using LogicalDriveChange::failure;

// Runs its checks in stages and returns at the first stage that refuses, so later checks can count
// on the devices and states proved by earlier ones.
class WriteMoveLogicalDriveFilter : public Core::Filter {
public:
    // The operation is borrowed, not owned, and must outlive the filter.
    explicit WriteMoveLogicalDriveFilter(WriteMoveLogicalDrive* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        using LogicalDriveChange::FilterStep;
        Core::FilterReturn verdict = LogicalDriveChange::firstRefusal({{FilterIsDataLogicalDevice(false), drive}, {FilterIsNotCaching(), drive}});
        DevicePtr array = arrayFinderUp(drive);
        DevicePtr controller = LogicalDriveChange::firstBelow(storageSystemFinder(array), Dev::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        if (!verdict)
            return verdict;
        // The checks below are applied to both devices, so a missing one ends the filter with an
        // internal error rather than a refusal about the drive.
        if (array.get() == nullptr || controller.get() == nullptr) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_INTERNAL_ERROR;
            return verdict;
        }
        verdict = LogicalDriveChange::firstRefusal({
            {FilterControllerStatus(), controller},
            {FilterOFAStatus(1), controller},
            {FilterTransformationCapable(), drive},
            {FilterArrayTransformationCapable(), array},
            {FilterCacheStatus(false), drive},
        });
        if (!verdict)
            return verdict;
        verdict = LogicalDriveChange::arrayStatusAllows(array);
        // Move support is looked at only while the array's status still allows the change, so a
        // status refusal keeps its own reason.
        if (verdict && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MOVE_LUN_SUPPORTED))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        if (!verdict)
            return verdict;
        verdict = LogicalDriveChange::firstRefusal({{FilterArrayLDStatus(), array}, {FilterArrayLDTransformStatus(), array}});
        if (!verdict)
            return verdict;
        // Left to the end because it searches the whole controller for targets. A reason attribute
        // on the root means that no target was found, and that reason becomes the verdict.
        CapabilityPtr targets = m_operation->getCapabilityPtr(drive);
        if (targets->hasAttribute(ZReason::ATTR_NAME_UNAVAILABLE_REASON)) {
            const std::string reason = targets->getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON);
            verdict = reason.c_str();
        }
        return verdict;
    }

private:
    WriteMoveLogicalDrive* m_operation;
};

} // namespace

WriteMoveLogicalDrive::WriteMoveLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteMoveLogicalDrive::~WriteMoveLogicalDrive() {}

std::string WriteMoveLogicalDrive::nameImpl() const { return CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE; }

unsigned int WriteMoveLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteMoveLogicalDrive::pFilterImpl() const {
    // The cast is needed because this method is const while getCapabilityPtr, which the filter
    // calls, is not.
    return Common::shared_ptr<Core::Filter>(new WriteMoveLogicalDriveFilter(const_cast<WriteMoveLogicalDrive*>(this)));
}

// Collects the chosen drives into a map, creates the array on the controller, then brings the
// device model up to date and hands back the new array in target. On success the return value is
// the one from CreateArray, which carries the array number.
Core::OperationReturn WriteMoveLogicalDrive::createTarget(DevicePtr controller, DevicePtr& target) {
    // A reference cast throws on the wrong type; visit has already checked that the controller is
    // a BMICDevice.
    const BMICDevice& bmic = dynamic_cast<const BMICDevice&>(*controller);
    PhysicalDriveMap map(bmic);
    std::string savedInterface;
    Core::DeviceList accepted;
    // The unique id may be given several times, once per drive, so the arguments are walked rather
    // than read with getArgValue.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        const std::string id = a->second.second.text();
        DevicePtr drive = LogicalDriveChange::firstBelow(controller, Dev::ATTR_NAME_UNIQUE_ID, id);
        if (drive.get() == nullptr)
            return argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID);
        // An id that names a device without a device number, so not a physical drive, is passed
        // over without an error.
        if (!drive->hasAttribute(PD::ATTR_NAME_DEVICE_NUMBER))
            continue;
        // A failed drive or one an array holds would lose what it carries.
        if (DataDriveChoices::heldOrFailed(drive, nullptr, true))
            return argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID);
        const std::string interface = drive->getValueFor(PD::ATTR_NAME_INTERFACE);
        // The first drive fixes the interface and the others must match it, since the array is
        // created with a single interface value.
        if (!savedInterface.empty() && savedInterface != interface)
            return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        if (savedInterface.empty())
            savedInterface = interface;
        // The full device number: one beyond the map sets no bit.
        map.set(Conversion::toNumber<unsigned int>(drive->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER)));
        accepted.push_back(drive);
    }
    // Catches the case where every id was skipped, and the one where no device number fell inside
    // the map.
    if (savedInterface.empty() || map.count() == 0)
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    DevicePtr made;
    Core::OperationReturn result = WriteCreateArray::CreateArray(false, map, savedInterface, controller, bmic, made);
    if (!result)
        return result;
    if (made.get() == nullptr)
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    // Done only after the array exists, so a failed creation leaves the drives' types unchanged.
    for (const DevicePtr& drive : accepted)
        drive->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_TYPE_DATA))));
    // The array must be under the controller before the search below can find it by its number.
    Core::DevicePublisher().publish(*controller, made);
    target = LogicalDriveChange::firstBelow(controller, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER,
                                            result.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
    if (target.get() == nullptr)
        return failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    // Each bit of the map stands for a device number, so the scan covers eight numbers per byte: a
    // 16-byte map is scanned from 0 to 127. Drives now in the array are taken off the boot volume
    // list.
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        for (unsigned int n = 0; n < map.byteSize() * 8u; ++n)
            if (map.isSet(n)) {
                DevicePtr drive = LogicalDriveChange::firstBelow(controller, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                                                 PD::ATTR_NAME_DEVICE_NUMBER, Conversion::toString(n));
                if (drive.get() != nullptr)
                    WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(controller, drive);
            }
    return result;
}

// Checks the arguments, settles on a target, commits the drive there and then clears it from the
// source. Every return before the target's save leaves the source array unchanged.
Core::OperationReturn WriteMoveLogicalDrive::visit(Schema::LogicalDrive& drive) {
    if (!hasArgument(CLD::ATTR_NAME_MOVE_TYPE))
        return argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CLD::ATTR_NAME_MOVE_TYPE);
    if (!hasArgument(Dev::ATTR_NAME_UNIQUE_ID))
        return argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Dev::ATTR_NAME_UNIQUE_ID);
    DevicePtr self = drive.getDevicePtr();
    DevicePtr sourceDevice = arrayFinderUp(self);
    Schema::Array* source = dynamic_cast<Schema::Array*>(sourceDevice.get());
    DevicePtr controller = storageSystemFinder(sourceDevice);
    // The BMICDevice test also covers the reference cast in createTarget.
    if (source == nullptr || controller.get() == nullptr || dynamic_cast<BMICDevice*>(controller.get()) == nullptr)
        return failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    DevicePtr target;
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (getArgValue(CLD::ATTR_NAME_MOVE_TYPE) == CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY) {
        result = createTarget(controller, target);
        if (!result)
            return result;
    } else {
        // An array other than the source: moved onto its own array the
        // drive would be written twice and then deleted.
        target = LogicalDriveChange::firstBelow(controller, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, Dev::ATTR_NAME_UNIQUE_ID,
                                                getArgValue(Dev::ATTR_NAME_UNIQUE_ID));
        if (target.get() == nullptr || target.get() == sourceDevice.get())
            return argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID);
    }
    // Applies to both kinds of target, the newly made array included.
    if (!target->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_OK))
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    const unsigned short physicalDrives = Conversion::toNumber<unsigned short>(controller->getValueFor(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
    VirtualLogicalDrive moved(self);
    // The moved copy takes its layout from the source's data drives, so it has to be prepared
    // while the source still holds the drive.
    moved.UpdateVirtualLogicalDriveInfo(source->dataDriveList(), physicalDrives);
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(target);
    model->MoveLogicalDrive(moved, true);
    result = model->save(false);
    // Disposed before the result is tested, so the model is released on failure too.
    VirtualArrayFactory::dispose(model);
    if (!result)
        return result;
    const unsigned short number = drive.logicalDriveNumber();
    // From here the target holds the drive. Its number leaves the source's map now, and the
    // emptiness test at the end depends on that.
    source->RemoveLogicalDriveNumber(number);
    // When the source already names this drive as its last deleteable one, the second save is
    // skipped and the result stays the success of the target's save.
    if (sourceDevice->getValueFor(SA::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) != drive.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)) {
        // A partial commit stays when this save fails: the drive is already
        // on the target.
        model = VirtualArrayFactory::getVirtualArray(sourceDevice);
        model->Delete(number);
        result = model->save(false);
        VirtualArrayFactory::dispose(model);
    }
    // Only a fully successful move may retire the source, and only when no logical drive number is
    // left in its map.
    if (result && source->logicalDriveMap().count() == 0)
        source->isDeleted(true);
    return result;
}

} // namespace Operations
