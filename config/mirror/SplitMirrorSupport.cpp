#include "config/mirror/SplitMirrorSupport.h"

#include <algorithm>

#include "config/create/CreateNames.h"
#include "command/ControllerCommand.h"
#include "command/DeviceCommandReturn.h"
#include "config/DeviceKindFilters.h"
#include "config/mirror/MirrorNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace SplitMirror {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;

unsigned int dataOffset(const DevicePtr& drive) { return Common::toDWord(drive->getValueFor(LD::ATTR_NAME_DATA_OFFSET)); }

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

} // namespace

Core::DeviceList byDataOffset(DevicePtr array) {
    Core::DeviceList drives = logicalDriveFinder(array);
    Common::sort(drives.begin(), drives.end(), [](const DevicePtr& a, const DevicePtr& b) { return dataOffset(a) < dataOffset(b); });
    return drives;
}

bool signaturesCrossMatch(const Core::Device& a, const Core::Device& b) {
    return a.getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER) == b.getValueFor(LD::ATTR_NAME_SIGNATURE) &&
           b.getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER) == a.getValueFor(LD::ATTR_NAME_SIGNATURE);
}

bool isTwoWayMirror(const Core::Device& d) {
    return d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1) || d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_10);
}

bool isNWayMirror(const Core::Device& d) {
    return d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1ZUR) ||
           d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_10ZUR);
}

LogicalDriveMap usedNumbers(const BMICDevice& access, DevicePtr controller) {
    LogicalDriveMap used(access);
    if (!controller.get())
        return used;
    for (const DevicePtr& d : logicalDriveFinder(controller)) {
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
        if (drive != nullptr)
            used.set(drive->logicalDriveNumber());
    }
    return used;
}

unsigned int freeNumbers(const LogicalDriveMap& used) { return used.size() - used.count(); }

unsigned short takeFreeNumber(LogicalDriveMap& used) {
    unsigned int n = 0;
    while (n < used.size() && used.isSet(n))
        ++n;
    used.set(n);
    return static_cast<unsigned short>(n);
}

bool roomFor(DevicePtr controller, const BMICDevice& access, unsigned int n) {
    const unsigned int maximum = access.maxLogicalUnits();
    const unsigned int count = controller.get() && controller->hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT)
                                   ? Common::toDWord(controller->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT))
                                   : maximum + 1;
    return n + count <= maximum;
}

PhysicalDriveMap namedDataDrives(const Core::DeviceOperation& operation, DevicePtr controller, Schema::Array& array,
                                 Core::OperationReturn& result) {
    PhysicalDriveMap named(static_cast<const BMICDevice&>(array));
    for (Core::DeviceOperation::ArgumentList::const_iterator a = operation.beginArgument(); a != operation.endArgument(); ++a) {
        if (a->first != Core::DeviceOperation::ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceList found;
        if (controller.get())
            Schema::findDown(controller, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text(), found);
        const bool numbered = !found.empty() && found.front()->hasAttribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
        const unsigned short number = numbered ? Conversion::toNumber<unsigned short>(found.front()->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER)) : 0;
        if (!numbered) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        // The controller decides which drives it can split off; a number
        // past the map is left out.
        named.set(number);
    }
    // No drive named leaves the map empty; the controller answers the request.
    return named;
}

bool startSplit(const Core::DeviceOperation& operation, Schema::Array& array, DevicePtr controller, LogicalDriveMap& used,
                PhysicalDriveMap& named, Core::OperationReturn& result) {
    used = usedNumbers(array, controller);
    named = namedDataDrives(operation, controller, array, result);
    return static_cast<bool>(result);
}

bool sendSplit(Schema::Array& array, unsigned short n, LogicalDriveMap& used, bool hide, const PhysicalDriveMap& named,
               unsigned short& number, Core::OperationReturn& result) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(n);
    if (!DeviceCommandReturn::executeCommand(sense, array, result) || !result)
        return false;
    ConfigPtr block = sense.payload();
    number = takeFreeNumber(used);
    Payload::Typed<L> f = Payload::typed(block);
    f.set(L::wOtherVolumeDriveNumber, number);
    if (hide)
        f.set(L::bBIOSDisableFlag, f.value(L::bBIOSDisableFlag) | 0x02);
    f.set(L::wFaultToleranceMode, f.value(L::wFaultToleranceMode) == 6 ? 2 : 0);
    f.set(L::wAssignedDrives, named.count());
    LogicalDriveConfigDataDriveMap(named, array).WriteTo(block);
    PhysicalDriveMap none(named);
    none.clear();
    LogicalDriveConfigSpareDriveMap(none, array).WriteTo(block);
    f.set(L::bBreakUpFlags, 1);
    f.set(L::dwOtherVolumeSignature, Schema::LogicalDrive::GenerateSignature(number));
    SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> split(n, *block);
    return DeviceCommandReturn::executeCommand(split, array, result) && result;
}

Core::FilterReturn healthyDataArray(DevicePtr array, bool refuseCaching) {
    DevicePtr controller = arrayControllerFinder(array);
    DevicePtr onController = controller.get() ? controller : array;
    Core::FilterReturn verdict = FilterIsDataLogicalDevice(false).apply(array);
    if (verdict && refuseCaching)
        verdict = FilterIsNotCaching().apply(array);
    if (verdict)
        verdict = FilterControllerStatus().apply(onController);
    if (verdict)
        verdict = FilterOFAStatus(1).apply(onController);
    return verdict;
}

Core::FilterReturn offlineSplitOrJoin(DevicePtr array, bool refuseCaching) {
    typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
    Core::FilterReturn verdict;
    DevicePtr controller = arrayControllerFinder(array);
    if (controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_SUPPORTED)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED;
        verdict.Comment("Use the new split-mirror backup command");
        return verdict;
    }
    verdict = healthyDataArray(array, refuseCaching);
    if (verdict)
        verdict = FilterSplitMirrorSupported().apply(array);
    if (verdict && !Switches::m_EnableOfflineSupport)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED;
    if (verdict)
        verdict = arrayStatus(array, false);
    return verdict;
}

void joinRequest(ConfigPtr& block, unsigned short partner, bool threeWay, const PhysicalDriveMap& joined,
                 const BMICDevice& access, unsigned char flags) {
    Payload::Typed<L> f = Payload::typed(block);
    const unsigned int d = joined.count();
    f.set(L::wOtherVolumeDriveNumber, partner);
    f.set(L::wFaultToleranceMode, threeWay ? 6 : 2);
    if (threeWay)
        f.set(L::wDrivesConsumedForFaultTolerance, 2 * d / 3);
    f.set(L::wAssignedDrives, d);
    LogicalDriveConfigDataDriveMap(joined, access).WriteTo(block);
    f.set(L::bBreakUpFlags, flags);
    f.set(L::dwOtherVolumeSignature, 0);
}

bool sendJoin(Schema::Array& array, const DevicePtr& own, const DevicePtr& theirs, const LogicalDriveMap& targets,
              bool threeWay, const PhysicalDriveMap& joined, unsigned char flags, const JoinEdit& finish,
              unsigned short& target, ConfigPtr& block, Core::OperationReturn& result) {
    const bool ownTarget = targets.isSet(numberOf(own));
    target = numberOf(ownTarget ? own : theirs);
    const unsigned short partner = numberOf(ownTarget ? theirs : own);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(target);
    if (!DeviceCommandReturn::executeCommand(sense, array, result) || !result)
        return false;
    block = sense.payload();
    joinRequest(block, partner, threeWay, joined, array, flags);
    if (finish)
        finish(block);
    SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> join(target, *block);
    DeviceCommandReturn::executeCommand(join, array, result);
    return true;
}

void clearBackupMarks(ConfigPtr& block) {
    Payload::Typed<L> f = Payload::typed(block);
    f.set(L::bBIOSDisableFlag, f.value(L::bBIOSDisableFlag) & ~std::uint64_t{0x02});
    f.set(L::dwOtherVolumeSignature, 0);
    f.set(L::bVEKScratchPadLogicalDriveProperty, f.value(L::bVEKScratchPadLogicalDriveProperty) & ~std::uint64_t{0x02});
    f.set(L::dwVEKScratchPadBackupTimestamp, 0);
}

Core::OperationReturn failed(const char* reason) {
    Core::OperationReturn result(LD::ATTR_VALUE_STATUS_FAILED);
    if (reason != nullptr)
        result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, text(reason)));
    return result;
}

CapabilityPtr newClass(const char* name, const char* instanceType, const char* cardinality) {
    return CapabilityPtr(new CapabilityClass(text(name), text(instanceType), text(cardinality), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                             text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr newInstance(const std::string& value, bool isDefault) {
    return CapabilityPtr(new CapabilityInstance(text(value), isDefault, false));
}

void refuse(const CapabilityPtr& capability, const char* reason) {
    capability->Receive(Core::Attribute(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, text(reason)));
}

void takeCapabilityReason(const CapabilityPtr& capability, Core::FilterReturn& verdict) {
    const char* name = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    if (!capability.get() || !capability->hasAttribute(name))
        return;
    const std::string reason = capability->getValueFor(name);
    verdict = reason.c_str();
}

Core::FilterReturn arrayStatus(DevicePtr array, bool withComments) {
    Core::FilterReturn verdict;
    if (!array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK) &&
        !array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
        if (withComments)
            verdict.Comment("The array status is not OK - ATTR_NAME_STATUS != OK or ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
    }
    if (array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
        if (withComments)
            verdict.Comment("The array status is Initializing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
    }
    return verdict;
}

void volatileKeys(const Core::Device& d, Core::FilterReturn& verdict) {
    if (d.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUMES_ARE_VOLATILE;
        verdict.Comment("Cannot split an array if it has logical volumes with volatile keys enabled");
    } else if (d.hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS) &&
               d.getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS) !=
                   LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING;
        verdict.Comment("Volatile key operations are in progress");
    }
}

void mirrorLevel(const Core::Device& d, bool& twoWaySeen, bool& nWaySeen, bool withComments, Core::FilterReturn& verdict) {
    if (!d.hasAttribute(LD::ATTR_NAME_RAID))
        return;
    twoWaySeen = twoWaySeen || isTwoWayMirror(d);
    nWaySeen = nWaySeen || isNWayMirror(d);
    if (!isTwoWayMirror(d) && !isNWayMirror(d)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10;
        if (withComments)
            verdict.Comment("The logical drive in this array is not RAID1 or RAID10");
    } else if (twoWaySeen && nWaySeen) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS;
        if (withComments)
            verdict.Comment("The array contains both RAID10 and RAID10ZUR volumes");
    }
}

bool pairsWith(DevicePtr array, DevicePtr candidate, DevicePtr controller, const PairTest& extra) {
    const char* number = AR::ATTR_NAME_ARRAY_NUMBER;
    const char* interface = AR::ATTR_NAME_INTERFACE;
    if (array->getValueFor(number) == candidate->getValueFor(number))
        return false;
    if (!array->hasAttribute(interface) || !candidate->hasAttribute(interface) ||
        array->getValueFor(interface) != candidate->getValueFor(interface))
        return false;
    const Core::DeviceList own = byDataOffset(array);
    const Core::DeviceList theirs = byDataOffset(candidate);
    if (own.empty() || own.size() != theirs.size())
        return false;
    for (auto a = own.begin(), b = theirs.begin(); a != own.end(); ++a, ++b) {
        const Schema::LogicalDrive* mine = dynamic_cast<const Schema::LogicalDrive*>(a->get());
        const Schema::LogicalDrive* other = dynamic_cast<const Schema::LogicalDrive*>(b->get());
        if (mine == nullptr || other == nullptr || !mine->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK) ||
            !other->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK) ||
            !mine->isSplitMirrorSibling(controller, *other) || (extra && !extra(*mine, *other)))
            return false;
    }
    return true;
}

PhysicalDriveMap unionOf(const Schema::Array& array, const Schema::Array& other) {
    PhysicalDriveMap joined(array.dataDriveList());
    joined.merge(other.dataDriveList());
    return joined;
}

unsigned short numberOf(const DevicePtr& logicalDrive) {
    const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(logicalDrive.get());
    return drive != nullptr ? drive->logicalDriveNumber() : 0;
}

void joinableLevels(DevicePtr controller, const Core::DeviceList& drives, Core::FilterReturn& verdict) {
    const bool nWay = controller.get() &&
                      controller->hasAttributeAndIs(AC::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, AC::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
    for (auto d = drives.begin(); verdict && d != drives.end(); ++d) {
        if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        else if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) && !(nWay && isTwoWayMirror(**d)))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0;
    }
}

} // namespace SplitMirror
