#include "config/erase/WriteSplitArray.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO P;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;

// Entries of the pairing table; drives past it cannot be paired.
const unsigned int kPairEntries = 256;
// Pairing values that name a three-drive group.
const unsigned short kGroupValues = 96;

// The pairing table of one logical drive, read past the command template:
// a failure publishes nothing.
bool readPairs(const DevicePtr& logicalDrive, Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO>& pairs) {
    Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(logicalDrive.get());
    if (drive == nullptr)
        return false;
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> sense(drive->logicalDriveNumber());
    if (!sense(*drive))
        return false;
    pairs = sense.payload();
    return true;
}

unsigned short entry(const Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO>& pairs, unsigned int drive) {
    return static_cast<unsigned short>(Payload::typed(pairs).valueAt(P::pwPairedDrive, drive));
}

class WriteSplitArrayFilter : public Core::Filter {
public:
    explicit WriteSplitArrayFilter(WriteSplitArray* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = SplitMirror::offlineSplitOrJoin(array, true);
        if (!verdict)
            return verdict;
        DevicePtr controller = arrayControllerFinder(array);
        const Schema::Array* access = dynamic_cast<const Schema::Array*>(array.get());
        if (access == nullptr)
            return verdict;
        Core::DeviceList drives = logicalDriveFinder(array);
        if (!SplitMirror::roomFor(controller, *access, static_cast<unsigned int>(drives.size())))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
        if (drives.empty())
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
        bool twoWay = false;
        bool nWay = false;
        for (auto d = drives.begin(); verdict && d != drives.end(); ++d) {
            if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
            else
                SplitMirror::mirrorLevel(**d, twoWay, nWay, false, verdict);
        }
        for (auto d = drives.begin(); verdict && d != drives.end(); ++d)
            SplitMirror::volatileKeys(**d, verdict);
        if (verdict)
            SplitMirror::takeCapabilityReason(m_operation->getCapabilityPtr(array), verdict);
        return verdict;
    }

private:
    WriteSplitArray* m_operation;
};

} // namespace

WriteSplitArray::WriteSplitArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSplitArray::~WriteSplitArray() {}

std::string WriteSplitArray::nameImpl() const { return CA::OPERATION_WRITE_SPLIT_ARRAY; }

unsigned int WriteSplitArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSplitArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSplitArrayFilter(const_cast<WriteSplitArray*>(this)));
}

std::string WriteSplitArray::GetUniqueIDForPhysicalDrive(DevicePtr root, unsigned short number) {
    char digits[21];
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned int>(number));
    Core::DeviceList found;
    if (root.get())
        Schema::findDown(root, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, digits, found);
    return found.empty() ? std::string() : found.front()->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
}

bool WriteSplitArray::DoRaid1or10(PhysicalDriveMap& dataDrives, Core::DeviceList& logicalDrives, DevicePtr controller,
                                  CapabilityPtr capability) {
    bool usable = true;
    bool offered = false;
    bool first = true;
    std::map<unsigned short, unsigned short> partners;
    Common::list<CapabilityPtr> classes;
    for (auto d = logicalDrives.begin(); usable && d != logicalDrives.end(); ++d, first = false) {
        Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO> pairs;
        usable = readPairs(*d, pairs);
        PhysicalDriveMap left(dataDrives);
        for (unsigned int i = 0; usable && i < left.size(); ++i) {
            if (!left.isSet(i))
                continue;
            // The table has no entry for drives past it.
            if (i >= kPairEntries) {
                usable = false;
                break;
            }
            const unsigned short p = entry(pairs, i);
            left.clear(i);
            left.clear(p);
            if (!first) {
                usable = partners[static_cast<unsigned short>(i)] == p;
                continue;
            }
            partners[static_cast<unsigned short>(i)] = p;
            const std::string mine = GetUniqueIDForPhysicalDrive(controller, static_cast<unsigned short>(i));
            const std::string theirs = GetUniqueIDForPhysicalDrive(controller, p);
            if (mine.empty() || theirs.empty())
                continue;
            CapabilityPtr choice = SplitMirror::newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                                         CAP::ATTR_VALUE_CARDINALITY_SINGLE);
            choice->Subscribe(SplitMirror::newInstance(mine, true));
            choice->Subscribe(SplitMirror::newInstance(theirs, false));
            classes.push_back(choice);
            offered = true;
        }
    }
    if (!offered || !usable)
        return false;
    for (const CapabilityPtr& c : classes)
        capability->Subscribe(c);
    return true;
}

bool WriteSplitArray::DoRaidNWay(PhysicalDriveMap& dataDrives, Core::DeviceList& logicalDrives, DevicePtr controller,
                                 CapabilityPtr capability) {
    bool usable = true;
    bool examined = false;
    bool first = true;
    unsigned int count = 0;
    // One list per pairing value.
    std::vector<Common::list<unsigned short> > groups(kGroupValues);
    for (auto d = logicalDrives.begin(); usable && d != logicalDrives.end(); ++d, first = false) {
        Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO> pairs;
        usable = readPairs(*d, pairs);
        for (unsigned int n = 0; usable && n < dataDrives.size(); ++n) {
            if (!dataDrives.isSet(n))
                continue;
            if (n >= kPairEntries) {
                usable = false;
                break;
            }
            const unsigned short g = entry(pairs, n);
            const unsigned short drive = static_cast<unsigned short>(n);
            examined = true;
            if (g >= kGroupValues)
                continue;
            Common::list<unsigned short>& group = groups[g];
            if (first) {
                group.push_back(drive);
                ++count;
            } else if (std::find(group.begin(), group.end(), drive) == group.end()) {
                usable = false;
            }
        }
    }
    if (!examined || !usable)
        return false;
    // Choice k holds the drives of pairing value k; a value without drives
    // gives an empty choice.
    for (unsigned int k = 0; k < count / 3 && k < groups.size(); ++k) {
        CapabilityPtr choice = SplitMirror::newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                                     CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
        const Common::list<unsigned short>& group = groups[k];
        unsigned int taken = 0;
        for (auto m = group.begin(); m != group.end() && taken < 3; ++m, ++taken)
            choice->Subscribe(SplitMirror::newInstance(GetUniqueIDForPhysicalDrive(controller, *m), taken < 2));
        capability->Subscribe(choice);
    }
    return true;
}

CapabilityPtr WriteSplitArray::driveChoices(DevicePtr device) {
    CapabilityPtr capability(new Core::Capability());
    Schema::Array* array = dynamic_cast<Schema::Array*>(device.get());
    DevicePtr controller = arrayControllerFinder(device);
    Core::DeviceList drives = logicalDriveFinder(device);
    // Without a logical drive there is no level to pair by.
    if (array == nullptr || drives.empty()) {
        SplitMirror::refuse(capability, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
        return capability;
    }
    const bool nWay = SplitMirror::isNWayMirror(*drives.front());
    PhysicalDriveMap data(array->dataDriveList());
    const bool paired = data.size() != 0 &&
                        (nWay ? DoRaidNWay(data, drives, controller, capability) : DoRaid1or10(data, drives, controller, capability));
    if (!paired)
        SplitMirror::refuse(capability, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH);
    return capability;
}

CapabilityPtr WriteSplitArray::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr capability = driveChoices(device);
    if (capability->hasAttribute(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON))
        return capability;
    CapabilityPtr hide = SplitMirror::newClass(CA::ATTR_NAME_HIDE_BACKUP_VOLUME, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                               CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    const bool offline = Switches::m_EnableOfflineSupport;
    hide->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE, offline));
    hide->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE, !offline));
    capability->Subscribe(hide);
    return capability;
}

Core::OperationReturn WriteSplitArray::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr controller = arrayControllerFinder(array.getDevicePtr());
    LogicalDriveMap used;
    PhysicalDriveMap named;
    if (!SplitMirror::startSplit(*this, array, controller, used, named, result))
        return result;
    const bool hide = hasArgumentAndIs(CA::ATTR_NAME_HIDE_BACKUP_VOLUME, CA::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE);
    const LogicalDriveMap& numbers = array.logicalDriveMap();
    for (unsigned int n = 0; n < numbers.size() && result; ++n) {
        if (!numbers.isSet(n))
            continue;
        unsigned short m = 0;
        if (!SplitMirror::sendSplit(array, static_cast<unsigned short>(n), used, hide, named, m, result) || !hide)
            continue;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> fresh(m);
        if (!DeviceCommandReturn::executeCommand(fresh, array, result) || !result)
            break;
        SplitMirror::ConfigPtr created = fresh.payload();
        Schema::LogicalDrive::Stamp(controller, array, created);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(m, *created);
        DeviceCommandReturn::executeCommand(set, array, result);
    }
    return result;
}

} // namespace Operations
