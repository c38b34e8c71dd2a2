#include "config/create/WriteConfigureUnassignedPhysicalDrive.h"

#include <map>
#include <set>
#include <utility>

#include "config/create/CreateArrayFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "storage/schema/Finders.h"

namespace {

using LogicalDriveChange::CapabilityPtr;
using LogicalDriveChange::DevicePtr;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

// Published by the controller information read; named here only.
const char* const kZarSupported = "ATTR_NAME_IS_ZAR_SUPPORTED";

// A level's smallest drive count, and how many of a larger list it keeps.
struct LevelRule {
    const char* level;
    unsigned char minimum;
    std::size_t (*kept)(std::size_t count);
};
std::size_t all(std::size_t count) { return count; }
std::size_t two(std::size_t) { return 2; }
std::size_t even(std::size_t count) { return count - count % 2; }
std::size_t odd(std::size_t count) { return count % 2 == 1 ? count : count - 1; }
std::size_t fifteen(std::size_t count) { return count < 15 ? count : 15; }
const LevelRule kLevels[] = {
    {LD::ATTR_VALUE_RAID_0, 1, all},  {LD::ATTR_VALUE_RAID_1, 2, two},   {LD::ATTR_VALUE_RAID_10, 4, even},
    {LD::ATTR_VALUE_RAID_1E, 3, odd}, {LD::ATTR_VALUE_RAID_5, 3, fifteen}, {LD::ATTR_VALUE_RAID_50, 6, all},
    {LD::ATTR_VALUE_RAID_51, 6, all}, {LD::ATTR_VALUE_RAID_6, 4, all},   {LD::ATTR_VALUE_RAID_60, 8, all},
    {LD::ATTR_VALUE_RAID_61, 8, all},
};

const LevelRule* ruleOf(const std::string& level) {
    for (const LevelRule& rule : kLevels)
        if (level == rule.level)
            return &rule;
    return nullptr;
}

unsigned long long blocksOf(const DevicePtr& drive) { return Common::toQWord(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)); }

Core::OperationReturn performWith(const DevicePtr& device, const char* operation, const Core::DeviceList& drives) {
    Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(operation);
    for (const DevicePtr& drive : drives)
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(Dev::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(drive->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)))));
    return device->perform(op);
}

Core::DeviceList unassignedDrives(const DevicePtr& system) {
    Core::DeviceList drives;
    Schema::findDown(system, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                     drives);
    return drives;
}

// The drives create-array offers in its first interface group, in the
// capability's order.
// The drives of one interface group of the create-array capability.
Core::DeviceList groupDrives(const DevicePtr& storageSystem, const CapabilityPtr& group) {
    Core::DeviceList working;
    CapabilityPtr ids = Core::CapabilityFinder(group).findAttributeName(Dev::ATTR_NAME_UNIQUE_ID);
    if (ids.get() == nullptr)
        return working;
    for (Core::Capability::ChildIterator i = ids->beginChild(); i != ids->endChild(); ++i)
        Schema::findDown(storageSystem, Dev::ATTR_NAME_UNIQUE_ID, (*i)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), working);
    return working;
}

// The drives of the first interface group offered; with `skip`, of the first
// group holding a drive not in it (else of the first group).
Core::DeviceList offeredDrives(const DevicePtr& storageSystem, Core::Device& controller,
                               const std::set<std::string>* skip = nullptr) {
    if (!controller.hasOperation(CAC::OPERATION_WRITE_CREATE_ARRAY))
        return Core::DeviceList();
    DevicePtr self = controller.getDevicePtr();
    CapabilityPtr tree = controller.getOperation(CAC::OPERATION_WRITE_CREATE_ARRAY)->getCapabilityPtr(self);
    CapabilityPtr interfaces = tree.get() == nullptr ? CapabilityPtr() : Core::CapabilityFinder(tree).findAttributeName(SA::ATTR_NAME_INTERFACE);
    if (interfaces.get() == nullptr || interfaces->size() == 0)
        return Core::DeviceList();
    const Core::DeviceList first = groupDrives(storageSystem, *interfaces->beginChild());
    if (skip == nullptr)
        return first;
    for (Core::Capability::ChildIterator group = interfaces->beginChild(); group != interfaces->endChild(); ++group) {
        const Core::DeviceList drives = groupDrives(storageSystem, *group);
        for (const DevicePtr& d : drives)
            if (skip->count(d->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)) == 0)
                return drives;
    }
    return first;
}

// Appends the drives of the largest size among the working list.
void appendLargest(Core::DeviceList working, Core::DeviceList& drives) {
    if (working.empty())
        return;
    Common::sort(working.begin(), working.end(), [](const DevicePtr& a, const DevicePtr& b) { return blocksOf(a) > blocksOf(b); });
    const std::string largest = (*working.begin())->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS);
    for (const DevicePtr& drive : working)
        if (drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS) == largest)
            drives.push_back(drive);
}

} // namespace

Core::FilterReturn FilterConfigureUnassignedPhysicalDrive::applyImpl(DevicePtr device) const {
    return FilterCreateArray(false).apply(storageSystemFinder(device));
}

namespace ConfigureUnassigned {

void FindUnassignedDrives(DevicePtr storageSystem, Core::Device& controller, Core::DeviceList& drives) {
    appendLargest(offeredDrives(storageSystem, controller), drives);
}

unsigned char minimumDriveCountForRaidLevel(const std::string& raidLevel) {
    const LevelRule* rule = ruleOf(raidLevel);
    return rule != nullptr ? rule->minimum : 1;
}

void ConsumeDrives(DevicePtr storageSystem, const Core::DeviceList& unassignedDrives, const std::string& raidLevel, const std::string& assignSpare,
                   Core::DeviceList& arrayDrives, Core::DeviceList& spareDrives) {
    if (&arrayDrives != &unassignedDrives)
        arrayDrives = unassignedDrives;
    if (assignSpare == CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE && arrayDrives.size() > 2 && raidLevel != LD::ATTR_VALUE_RAID_0) {
        const DevicePtr first = *unassignedDrives.begin();
        Core::DeviceList spares;
        Schema::findDown(storageSystem, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE,
                         spares);
        for (const DevicePtr& spare : spares)
            if (spare->getValueFor(PD::ATTR_NAME_INTERFACE) == first->getValueFor(PD::ATTR_NAME_INTERFACE) && blocksOf(spare) >= blocksOf(first))
                spareDrives.push_back(spare);
        if (spareDrives.empty() && minimumDriveCountForRaidLevel(raidLevel) < arrayDrives.size()) {
            spareDrives.push_back(*arrayDrives.begin());
            arrayDrives.erase(arrayDrives.begin());
        }
    }
    const LevelRule* rule = ruleOf(raidLevel);
    if (rule == nullptr || arrayDrives.size() <= rule->minimum)
        return;
    const std::size_t kept = rule->kept(arrayDrives.size());
    while (arrayDrives.size() > kept)
        arrayDrives.pop_back();
}

Core::OperationReturn CreateArray(Core::Device& controller, const Core::DeviceList& arrayDrives, const Core::DeviceList& spareDrives) {
    DevicePtr self = controller.getDevicePtr();
    Core::OperationReturn result = performWith(self, CAC::OPERATION_WRITE_CREATE_ARRAY, arrayDrives);
    if (!result || spareDrives.empty())
        return result;
    DevicePtr array = LogicalDriveChange::firstBelow(self, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER,
                                                     result.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
    if (array.get() == nullptr)
        return LogicalDriveChange::bare(Status::ATTR_VALUE_STATUS_FAILURE);
    result = LogicalDriveChange::afterReenumerate(result, array->Reenumerate(Core::Device::ReenumeratePredicate()));
    if (!result)
        return result;
    // Spares need the array's manage-spare operation.
    if (!array->hasOperation(CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE))
        return LogicalDriveChange::failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    return performWith(array, CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE, spareDrives);
}

} // namespace ConfigureUnassigned

namespace Operations {

WriteConfigureUnassignedPhysicalDrive::WriteConfigureUnassignedPhysicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteConfigureUnassignedPhysicalDrive::~WriteConfigureUnassignedPhysicalDrive() {}

std::string WriteConfigureUnassignedPhysicalDrive::nameImpl() const { return CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE; }

unsigned int WriteConfigureUnassignedPhysicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteConfigureUnassignedPhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterConfigureUnassignedPhysicalDrive());
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Schema::ArrayController& controller) {
    return visit(static_cast<Core::Device&>(controller));
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Core::Device& controller) {
    using namespace ConfigureUnassigned;
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::string raid = getArgValue(LD::ATTR_NAME_RAID);
    const std::string spare = hasArgument(CAC::ATTR_NAME_ASSIGN_SPARE) ? getArgValue(CAC::ATTR_NAME_ASSIGN_SPARE)
                                                                         : std::string(CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE);
    DevicePtr system = storageSystemFinder(controller.getDevicePtr());
    // At most one pass per drive unassigned at the start; a pass that takes
    // no drive ends them.
    const std::size_t bound = unassignedDrives(system).size();
    // Spares of arrays that live only in the tree read as unassigned again
    // after the re-enumeration: no later pass takes them.
    std::set<std::string> spared;
    for (std::size_t pass = 0; result && pass < bound && controller.hasOperation(CAC::OPERATION_WRITE_CREATE_ARRAY); ++pass) {
        // The spares taken before are left out before the largest size is
        // chosen, so that the smaller drives come in a later pass.
        // A group whose drives are all spares taken before is passed over.
        const Core::DeviceList offered = offeredDrives(system, controller, &spared);
        Core::DeviceList candidates;
        for (const DevicePtr& d : offered)
            if (spared.count(d->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)) == 0)
                candidates.push_back(d);
        // Only spares taken before leave a pass without drives; a capability
        // that offers none goes on to create-array, which refuses it.
        if (candidates.empty() && !offered.empty())
            break;
        Core::DeviceList drives;
        Core::DeviceList arrayDrives;
        Core::DeviceList spareDrives;
        appendLargest(candidates, drives);
        // The spares taken before are spares of other arrays, which this
        // array shares as ConsumeDrives shares every spare that fits.
        // They are found in the tree, whatever capability group they fall in.
        if (spare == CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE && drives.size() > 2 && raid != LD::ATTR_VALUE_RAID_0) {
            const DevicePtr first = *drives.begin();
            Core::DeviceList earlier;
            for (const std::string& id : spared)
                Schema::findDown(system, Dev::ATTR_NAME_UNIQUE_ID, id, earlier);
            for (const DevicePtr& d : earlier)
                if (d->getValueFor(PD::ATTR_NAME_INTERFACE) == first->getValueFor(PD::ATTR_NAME_INTERFACE) &&
                    blocksOf(d) >= blocksOf(first))
                    spareDrives.push_back(d);
        }
        ConsumeDrives(system, drives, raid, spare, arrayDrives, spareDrives);
        for (const DevicePtr& d : spareDrives)
            spared.insert(d->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        result = CreateArray(controller, arrayDrives, spareDrives);
        // Arrays that live only in the tree survive this predicate.
        if (result)
            result = LogicalDriveChange::afterReenumerate(result, system->Reenumerate(LogicalReenumeratePredicate()));
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteConfigureUnassignedPhysicalDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr levels = LogicalDriveChange::argumentClass(LD::ATTR_NAME_RAID);
    root->Subscribe(levels);
    DevicePtr system = storageSystemFinder(device);
    std::map<std::pair<std::string, std::string>, unsigned int> groups;
    unsigned int n = 0;
    for (const DevicePtr& drive : unassignedDrives(system))
        n = std::max(n, ++groups[std::make_pair(drive->getValueFor(PD::ATTR_NAME_INTERFACE), drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS))]);
    const unsigned char count = static_cast<unsigned char>(n);
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(
        LogicalDriveChange::firstBelow(system, Dev::ATTR_NAME_TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER).get());
    const bool raid6 = controller != nullptr && controller->hasAttributeAndIsTrue(kZarSupported);
    const bool raid56 = controller != nullptr && controller->allowRAID56();
    const bool raid5 = controller != nullptr && controller->RAID5Supported();
    std::string level = LD::ATTR_VALUE_RAID_0;
    if (count == 2)
        level = LD::ATTR_VALUE_RAID_1;
    else if (count == 3 && raid5)
        level = LD::ATTR_VALUE_RAID_5;
    else if (count > 3 && raid6)
        level = LD::ATTR_VALUE_RAID_6;
    if (!raid56 && (level == LD::ATTR_VALUE_RAID_5 || level == LD::ATTR_VALUE_RAID_6))
        level = count > 3 ? LD::ATTR_VALUE_RAID_10 : LD::ATTR_VALUE_RAID_1;
    struct Offer {
        const char* level;
        unsigned char reserve;
        unsigned char minimum;
        bool offered;
    };
    const Offer offers[] = {
        {LD::ATTR_VALUE_RAID_0, count, 1, true},
        {LD::ATTR_VALUE_RAID_1, 1, 2, true},
        {LD::ATTR_VALUE_RAID_10, 1, 4, true},
        {LD::ATTR_VALUE_RAID_5, 1, 3, raid56 && raid5},
        {LD::ATTR_VALUE_RAID_6, 1, 4, raid56 && raid6},
    };
    for (const Offer& offer : offers)
        if (offer.offered)
            BuildRaidLevel(levels, count, offer.reserve, offer.minimum, offer.level, level);
    return root;
}

void WriteConfigureUnassignedPhysicalDrive::BuildRaidLevel(CapabilityPtr parent, unsigned char driveCount, unsigned char spareReserve,
                                                           unsigned char minimumCount, const std::string& raidLevel,
                                                           const std::string& defaultRaidLevel) {
    if (driveCount < minimumCount)
        return;
    CapabilityPtr level = LogicalDriveChange::valueNode(raidLevel, raidLevel == defaultRaidLevel);
    if (static_cast<int>(driveCount) - static_cast<int>(spareReserve) >= static_cast<int>(minimumCount)) {
        CapabilityPtr spare = LogicalDriveChange::argumentClass(CAC::ATTR_NAME_ASSIGN_SPARE);
        spare->Subscribe(LogicalDriveChange::valueNode(CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE, true));
        spare->Subscribe(LogicalDriveChange::valueNode(CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, false));
        level->Subscribe(spare);
    }
    parent->Subscribe(level);
}

} // namespace Operations
