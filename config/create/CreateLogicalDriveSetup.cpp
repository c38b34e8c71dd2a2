// What a new logical drive needs besides its block: its number among the
// controller's, its node in the tree, its controller cache setting, its
// label, and the boot entries its drives leave.

#include "config/create/WriteCreateLogicalDrive.h"

#include <algorithm>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/PhysicalDeviceIterator.h"
#include "config/create/CreateNames.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Dev = Interface::ZELTMod::Device;

typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Payload::Layout::_LABEL_LOGICAL_DRIVE LB;
typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE ID;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const std::size_t kLabelBytes = 64;

// Zeroes the controller's boot entries that name one of the drives; sends
// the parameters back only when one changed. Nothing is reported.
void clearBootEntries(const DevicePtr& controller, const Core::DeviceList& drives) {
    BMICDevice* access = dynamic_cast<BMICDevice*>(controller.get());
    if (access == nullptr)
        return;
    // Errors stay in this local result, so a failed read or write of the parameters never reaches
    // the caller.
    Core::OperationReturn own;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, *access, own) || !own)
        return;
    // The whole block is read, at most two fields are changed in it and the same block goes back,
    // so the other parameters keep the values just sensed.
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    Payload::Typed<CP> fields = Payload::typed(parameters);
    const unsigned char zero[16] = {0};
    bool changed = false;
    // Matching uses the boot volume ids that the controller device publishes, not the bytes of the
    // sensed block. One drive can be both primary and secondary, so both tests run for it.
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d) {
        if (!(*d)->hasAttribute(PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG))
            continue;
        const std::string id = (*d)->getValueFor(PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG);
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, id)) {
            fields.setBytes(CP::sPrimaryBootLUN, zero, sizeof zero);
            changed = true;
        }
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY, id)) {
            fields.setBytes(CP::sSecondaryBootLUN, zero, sizeof zero);
            changed = true;
        }
    }
    if (!changed)
        return;
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, *access, own);
}

} // namespace

// Walks the candidates up from 0 beside the existing drives and collects the gaps, then goes on
// past the last drive until count numbers are found. The list must be in ascending order of drive
// number, as a candidate is not compared with drives already passed. With drives 0, 2 and 3 and a
// count of 2, candidate 0 matches, 1 is taken, 2 and 3 match, and the second loop takes 4.
void WriteCreateLogicalDrive::GetUnusedLogicalDriveNumbers(Core::DeviceList& existing, Common::list<unsigned short>& numbers,
                                                           unsigned short count) {
    unsigned short candidate = 0;
    unsigned short remaining = count;
    Core::DeviceList::iterator at = existing.begin();
    for (; at != existing.end(); ++candidate) {
        if (remaining == 0)
            return;
        if ((*at)->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) &&
            (*at)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) != Conversion::toString(static_cast<unsigned int>(candidate))) {
            numbers.push_back(candidate);
            --remaining;
        } else {
            ++at;
        }
    }
    for (; remaining > 0; --remaining)
        numbers.push_back(candidate++);
}

// Turns each number set in created into a LogicalDrive under the array. The drives must already
// exist on the controller, because each is looked up by number among the storage system's logical
// devices; a number not listed there is skipped without a report.
void WriteCreateLogicalDrive::AddVolume(Schema::Array& array, LogicalDriveMap& created) {
    DevicePtr self = array.getDevicePtr();
    DevicePtr system = storageSystemFinder(array.pParent());
    ConcreteSCSIDevice* scsi = dynamic_cast<ConcreteSCSIDevice*>(system.get());
    if (scsi == nullptr)
        return;
    LogicalDeviceIterator devices(*scsi);
    for (unsigned int n = 0; n < created.size(); ++n) {
        if (!created.isSet(n))
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        LogicalDeviceIterator::IndexMap::iterator listed = devices.findInternal(number);
        if (listed == devices.endInternal())
            continue;
        DevicePtr drive(new Schema::LogicalDrive(number, listed->second));
        // The drive joins the array before it is enumerated, and its number is added before the
        // array's Refresh, so that the refresh runs with both in place.
        array.receive(drive);
        drive->Reenumerate(Core::Device::ReenumeratePredicate());
        array.AddLogicalDriveNumber(number);
        array.Refresh();
    }
    // Runs once after the additions and covers the array's older logical drives too; the parent is
    // refreshed last, after the drives below it.
    for (Core::DeviceList::iterator child = array.beginChild(); child != array.endChild(); ++child)
        if ((*child)->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            (*child)->Refresh();
    if (array.pParent().get() != nullptr)
        array.pParent()->Refresh();
}

void WriteCreateLogicalDrive::SetupControllerCache(Schema::Array& array, unsigned short number, bool firstDrive,
                                                   Core::OperationReturn& result) {
    // Without either argument the new drive gets no cache. The array accelerator argument is read
    // second and overrides the logical drive one; a caching volume ends with false whatever the
    // arguments say.
    bool enable = false;
    if (hasArgument(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR))
        enable = hasArgumentAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE);
    if (hasArgument(LD::ATTR_NAME_ARRAY_ACCELERATOR) || m_isCachingVolume)
        enable = !m_isCachingVolume && !hasArgumentAndIs(LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED);
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, array, result) || !result)
        return;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    Payload::Typed<CS> fields = Payload::typed(status);
    CacheDisabledLogicalDriveMap disabled(array, status);
    // With this status bit set, only the new drive's entry in the disabled map changes: enable,
    // the cache shares and the disable flag take no part.
    if ((fields.value(CS::dwStatus) & 0x04) != 0) {
        disabled.set(number);
    } else {
        // Copied and then emptied, so no drive is enabled at the start; it stays so for a first
        // drive or when the disable flag was set.
        CacheDisabledLogicalDriveMap enabled(disabled);
        enabled.clear();
        // Other drives may be using the cache, so their state is carried over as the inverse of
        // the disabled map. With drive 2 disabled, enabled starts as all but 2; adding drive 3
        // without cache clears 3, and the map written back disables 2 and 3.
        if (!firstDrive && fields.value(CS::bDisableFlag) == 0) {
            enabled = disabled;
            enabled.complement();
            const double percent = Schema::ArrayController::calculateMaxWritePercent(arrayControllerFinder(array.getDevicePtr()),
                                                                                    Schema::ArrayController::NBWC_CHECK_CONTROLLER);
            // The write share is lowered to the limit but not raised to it. With a limit of 75, a
            // share of 90 becomes 75 and the read share 25, while a share of 50 stays.
            if (fields.value(CS::bPercentWriteCache) > static_cast<std::uint64_t>(percent)) {
                fields.set(CS::bPercentWriteCache, static_cast<std::uint64_t>(percent));
                fields.set(CS::bPercentReadCache, static_cast<std::uint64_t>(100.0 - percent));
            }
            // The same limit as a size: a total of 1000 at 75 percent allows 750, so a write size
            // of 800 becomes 750 and the read size 250, which keeps their sum at the total.
            const std::uint64_t total = fields.value(CS::wTotalMemorySize);
            const std::uint64_t write = static_cast<std::uint64_t>(static_cast<double>(total) * percent / 100.0);
            if (fields.value(CS::wWriteCacheSize) > write) {
                fields.set(CS::wWriteCacheSize, write);
                fields.set(CS::wReadCacheSize, total - write);
            }
        }
        if (enable)
            enabled.set(number);
        else
            enabled.clear(number);
        // Has to follow the new drive's entry, since the flag depends on the final map: 1 when no
        // drive is enabled, 0 as soon as one is.
        fields.set(CS::bDisableFlag, enabled.count() == 0 ? 1 : 0);
        disabled = enabled;
        disabled.complement();
    }
    disabled.WriteTo(status);
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
    DeviceCommandReturn::executeCommand(set, array, result);
}

// Sends the label together with the drive's volume identifier, which is read from the drive first.
// The default name counts from 1, so drive number 0 becomes "Logical Drive 1".
void WriteCreateLogicalDrive::SetupLogicalDriveName(Schema::Array& array, unsigned short number, Core::OperationReturn& result) {
    const std::string name = hasArgument(LD::ATTR_NAME_LOGICAL_DRIVE_NAME)
                                 ? argument(LD::ATTR_NAME_LOGICAL_DRIVE_NAME)
                                 : "Logical Drive " + Conversion::toString(static_cast<unsigned int>(number) + 1);
    if (!result)
        return;
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(number);
    if (!DeviceCommandReturn::executeCommand(identify, array, result) || !result)
        return;
    SetLogicalDriveCommand<LabelLogicalDriveTrait>::Payload label;
    std::memset(&label, 0, sizeof label);
    Payload::Typed<LB> fields(static_cast<void*>(&label), sizeof label);
    fields.set(LB::dwLogicalDriveIdentifier, Payload::typed(identify.payload()).value(ID::dwVolumeIdentifier));
    unsigned char text[kLabelBytes] = {0};
    // A name of 64 bytes or more fills the field with no closing zero. Bytes outside 0x20 to 0x7E
    // become blanks one for one, so a two-byte UTF-8 character turns into two blanks.
    for (std::size_t i = 0; i < name.size() && i < kLabelBytes; ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        text[i] = byte >= 0x20 && byte <= 0x7E ? byte : ' ';
    }
    fields.setBytes(LB::pbLogicalDriveLabel, text, sizeof text);
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(number, label);
    DeviceCommandReturn::executeCommand(set, array, result);
}

// Wraps the drive in a list of one for clearBootEntries, which reads its attributes without a null
// check, so the drive must not be null. A null controller is skipped there.
void WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(DevicePtr controller, DevicePtr drive) {
    Core::DeviceList drives;
    drives.push_back(drive);
    clearBootEntries(controller, drives);
}

// Takes the drives from the array's data drive association; without one the list is empty and no
// parameters are sent back.
void WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyVolume(DevicePtr controller, Schema::Array& array, unsigned short) {
    Core::DeviceList drives;
    Common::shared_ptr<Core::DeviceAssociation> data = array.getAssociation(SA::ASSOCIATION_DATA_DRIVE);
    if (data.get() != nullptr)
        for (Core::DeviceList::iterator d = data->beginDevice(); d != data->endDevice(); ++d)
            drives.push_back(*d);
    clearBootEntries(controller, drives);
}

void WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyArray(DevicePtr controller, Schema::Array& array) {
    const Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
        ClearPdrivesFromBootVolumeListbyVolume(controller, array, Common::toWord((*d)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));
}

// Answers from the array's present acceleration mode; a null array counts as no, and the second
// device takes no part.
bool WriteCreateLogicalDrive::IsIOBypassDefaultForCurrentConfig(DevicePtr array, DevicePtr) {
    return array.get() != nullptr &&
           array->hasAttributeAndIs(SA::ATTR_NAME_ACCELERATION_MODE, SA::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
}

} // namespace Operations
