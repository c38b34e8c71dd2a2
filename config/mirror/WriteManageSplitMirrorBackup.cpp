/*
 * Ends a split-mirror backup through one of three actions chosen by argument. The filter and
 * getCapabilityPtr both sort arrays into orphans, which stand alone, and primaries, which need a
 * backup found by GetSyncableArray. visit makes the same split again, then hands over to activate,
 * which rewrites the drives of one array, or to join, which merges two arrays pair by pair. Both
 * helpers report through the result reference that visit returns, and a failed result stops their
 * loops.
 */
#include "config/mirror/WriteManageSplitMirrorBackup.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/mirror/FilterMirrorBackupAndRollbackSupported.h"
#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

bool isOrphan(const Core::Device& array) {
    return array.hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN);
}

// An empty controller pointer counts as not enabled, so callers need not test for it.
bool nWayEnabled(const DevicePtr& controller) {
    return controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_NWAY_MIRRORING_ENABLED, AC::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
}

bool isRaid1(const Core::Device& d) { return d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1); }

// Runs from general state checks to the partner search. Each check is skipped once the verdict has
// failed, which keeps the first reason. The operation is held by plain pointer and must outlive
// the filter.
class WriteJoinArrayFilter : public Core::Filter {
public:
    explicit WriteJoinArrayFilter(WriteManageSplitMirrorBackup* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = FilterControllerStatus().apply(array);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(array);
        if (verdict)
            verdict = FilterIsNotCaching().apply(array);
        if (verdict)
            verdict = FilterMirrorBackupAndRollbackSupported().apply(array);
        if (verdict)
            verdict = SplitMirror::arrayStatus(array, false);
        if (!verdict)
            return verdict;
        const Schema::Array* saved = dynamic_cast<const Schema::Array*>(array.get());
        // A failed cast and an array without logical drives give the same reason, since neither
        // has anything to work on.
        if (saved == nullptr || saved->logicalDriveMap().count() == 0) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
            return verdict;
        }
        SplitMirror::joinableLevels(arrayControllerFinder(array), logicalDriveFinder(array), verdict);
        // An orphan is accepted here without a partner search, because activation works on the
        // orphan itself.
        if (!verdict || isOrphan(*array))
            return verdict;
        if (!array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
            verdict.Comment("Array type is neither Split Mirror Set Primary nor Split Mirror Set Backup Orphan");
        } else if (!m_operation->GetSyncableArray(array).get()) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND;
        }
        return verdict;
    }

private:
    WriteManageSplitMirrorBackup* m_operation;
};

} // namespace

WriteManageSplitMirrorBackup::WriteManageSplitMirrorBackup() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageSplitMirrorBackup::~WriteManageSplitMirrorBackup() {}

std::string WriteManageSplitMirrorBackup::nameImpl() const { return CA::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP; }

unsigned int WriteManageSplitMirrorBackup::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageSplitMirrorBackup::pFilterImpl() const {
    // The filter calls GetSyncableArray, which is not const, so the const of this method has to be
    // cast away.
    return Common::shared_ptr<Core::Filter>(new WriteJoinArrayFilter(const_cast<WriteManageSplitMirrorBackup*>(this)));
}

// Returns the first candidate that pairs, in the order findDown lists them. Without a controller
// there are no candidates and the result is an empty pointer, which callers test with get().
DevicePtr WriteManageSplitMirrorBackup::GetSyncableArray(DevicePtr array) {
    DevicePtr controller = arrayControllerFinder(array);
    Core::DeviceList candidates;
    if (controller.get())
        Schema::findDown(controller, Dev::ATTR_NAME_TYPE, AR::ATTR_VALUE_TYPE_ARRAY, candidates);
    const bool nWay = nWayEnabled(controller);
    // Only a backup half answers a primary; without N-way mirroring neither
    // half may be RAID 1.
    const SplitMirror::PairTest backupHalf = [nWay](const Core::Device& own, const Core::Device& other) {
        // With N-way mirroring off, a RAID 1 drive on either side makes this false whatever the
        // drive type. With it on, the RAID levels are not looked at and the backup type alone
        // decides.
        return (nWay || (!isRaid1(own) && !isRaid1(other))) &&
               other.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP);
    };
    for (const DevicePtr& candidate : candidates)
        if (SplitMirror::pairsWith(array, candidate, controller, backupHalf))
            return candidate;
    return DevicePtr();
}

// Adds to the map without clearing it, so numbers already set stay set.
void WriteManageSplitMirrorBackup::SetLogicalDrives(DevicePtr device, LogicalDriveMap& map) {
    for (const DevicePtr& d : logicalDriveFinder(device))
        map.set(Common::toWord(d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));
}

// An orphan gets one action and a primary with a backup gets three, with re-mirroring flagged
// true. In other cases the action class is published without instances, so the root is not empty
// here.
CapabilityPtr WriteManageSplitMirrorBackup::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr actions =
        SplitMirror::newClass(CA::ATTR_NAME_SPLIT_MIRROR_ACTION, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    if (isOrphan(*array)) {
        actions->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, true));
    } else if (GetSyncableArray(array).get()) {
        actions->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR, true));
        actions->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK, false));
        actions->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, false));
    }
    root->Subscribe(actions);
    return root;
}

Core::OperationReturn WriteManageSplitMirrorBackup::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr self = array.getDevicePtr();
    DevicePtr controller = arrayControllerFinder(self);
    const bool nWay = nWayEnabled(controller);
    // Checked before the partner search, so a call without an action ends with no lookup of a
    // backup and no command sent.
    if (!hasArgument(CA::ATTR_NAME_SPLIT_MIRROR_ACTION)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_SPLIT_MIRROR_ACTION, result);
        return result;
    }
    const bool orphan = isOrphan(array);
    DevicePtr partnerDevice = orphan ? DevicePtr() : GetSyncableArray(self);
    // The raw pointer borrows from partnerDevice, which must stay in scope while partner is used.
    // For an orphan the device is empty and the cast gives null.
    Schema::Array* partner = dynamic_cast<Schema::Array*>(partnerDevice.get());
    // Neither a backup nor a primary with its backup: nothing to end.
    if (!orphan && partner == nullptr)
        return SplitMirror::failed(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
    const bool activating = hasArgumentAndIs(CA::ATTR_NAME_SPLIT_MIRROR_ACTION, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP);
    // Both flags are forced to false for an orphan, which has no partner to join. An orphan asked
    // to re-mirror or roll back therefore ends in the invalid-argument branch below.
    const bool remirror = !orphan && hasArgumentAndIs(CA::ATTR_NAME_SPLIT_MIRROR_ACTION, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR);
    const bool rollback = !orphan && hasArgumentAndIs(CA::ATTR_NAME_SPLIT_MIRROR_ACTION, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK);
    if (activating) {
        // For a primary it is the backup that is activated, and the primary's own drives are not
        // rewritten. The partner cannot be null here, since that case has already returned.
        activate(orphan ? array : *partner, controller, result);
    } else if (remirror || rollback) {
        LogicalDriveMap sources(static_cast<const BMICDevice&>(array));
        // The direction of the join is set here: re-mirroring lists the primary's own drive
        // numbers as sources, rolling back lists the backup's.
        SetLogicalDrives(remirror ? self : partnerDevice, sources);
        // The flags differ by action: 0x0E is 0x02 with the bits 0x0C added for a rollback.
        join(array, *partner, sources, remirror ? 0x02 : 0x0E, nWay, controller, result);
    } else {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CA::ATTR_NAME_SPLIT_MIRROR_ACTION, result);
    }
    return result;
}

// Reads each drive's configuration, takes the backup marks off, stamps it and writes it back under
// the same number. A failure ends the loop, and drives already written keep their new
// configuration.
void WriteManageSplitMirrorBackup::activate(Schema::Array& target, DevicePtr controller, Core::OperationReturn& result) {
    for (const DevicePtr& d : SplitMirror::byDataOffset(target.getDevicePtr())) {
        Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d.get());
        if (!result)
            break;
        if (drive == nullptr)
            continue;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive->logicalDriveNumber());
        // The call's return value and the result are both tested, because the payload below may be
        // used only if the sense worked.
        if (!DeviceCommandReturn::executeCommand(sense, target, result) || !result)
            break;
        SplitMirror::ConfigPtr block = sense.payload();
        LogicalDriveConfigDataDriveMap(target, block).WriteTo(block);
        SplitMirror::clearBackupMarks(block);
        Schema::LogicalDrive::Stamp(controller, target, block);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive->logicalDriveNumber(), *block);
        DeviceCommandReturn::executeCommand(set, *drive, result);
    }
    // Reached after a failure as well, so drives changed before it are still covered by the
    // rescan. The cast gives null for an empty controller or one that is not a SCSIDevice, and the
    // rescan is then skipped.
    const SCSIDevice* bus = dynamic_cast<const SCSIDevice*>(controller.get());
    if (WriteBusRescanType::isBusScanAllowed() && bus != nullptr)
        bus->rescanScsiBus();
}

// Pairs drives by position in data-offset order and sends one join for each pair. The union of
// both arrays' drives is built once, before the first join, so each request carries the same set.
void WriteManageSplitMirrorBackup::join(Schema::Array& array, Schema::Array& partner, const LogicalDriveMap& sources,
                                        unsigned char flags, bool nWay, DevicePtr controller, Core::OperationReturn& result) {
    const PhysicalDriveMap joined = SplitMirror::unionOf(array, partner);
    const Core::DeviceList own = SplitMirror::byDataOffset(array.getDevicePtr());
    const Core::DeviceList theirs = SplitMirror::byDataOffset(partner.getDevicePtr());
    // The joined half is no backup any more.
    const SplitMirror::JoinEdit unmark = [&](SplitMirror::ConfigPtr& block) {
        SplitMirror::clearBackupMarks(block);
        Schema::LogicalDrive::Stamp(controller, array, block);
    };
    for (auto a = own.begin(), b = theirs.begin(); a != own.end() && b != theirs.end() && result; ++a, ++b) {
        if (!SplitMirror::signaturesCrossMatch(**a, **b)) {
            result = SplitMirror::failed(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
            break;
        }
        // Repeats the RAID 1 rule of GetSyncableArray on the actual pair, right before the join is
        // sent.
        if (!nWay && (isRaid1(**a) || isRaid1(**b))) {
            result = SplitMirror::failed(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED);
            break;
        }
        // True if N-way mirroring is on and at least one half is already a two-way mirror. With it
        // off this stays false, whatever the halves are.
        const bool threeWay = nWay && (SplitMirror::isTwoWayMirror(**a) || SplitMirror::isTwoWayMirror(**b));
        unsigned short source = 0;
        SplitMirror::ConfigPtr block;
        if (!SplitMirror::sendJoin(array, *a, *b, sources, threeWay, joined, flags, unmark, source, block, result))
            break;
    }
}

} // namespace Operations
