// How far an array may shrink while its logical drives keep their sizes,
// and the shrink choices built from that plan. A parity-group width of 0
// (more groups than drives, or a count of 0) leaves the group-count shrink
// unoffered.

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/erase/ShrinkRules.h"
#include "config/transform/WriteManageDataDrives.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Keeps the stripe size, groups and level of the logical drive with the largest multiplier seen,
// which then stands for the others in the cache test of the shrink loops.
struct TransformationRecord {
    std::uint16_t multiplier = 0;
    std::uint16_t stripe = 0;
    std::uint16_t groups = 0;
    std::string level;

    void offer(std::uint16_t m, std::uint16_t s, std::uint16_t g, const std::string& l) {
        // A tie keeps the earlier drive, and a multiplier of 0 is never recorded, so 0 in the
        // field means that there is nothing to weigh.
        if (m <= multiplier)
            return;
        multiplier = m;
        stripe = s;
        groups = g;
        level = l;
    }
    // Stripe size times the stripe multiplier for the reduced drive count. With nothing recorded
    // it is 0, and the cache test passes whatever the cache size.
    std::uint64_t cacheNeed(unsigned short count, unsigned short groupCount) const {
        return multiplier == 0 ? 0 : static_cast<std::uint64_t>(stripe) * Schema::LogicalDrive::CalcTransformationStripeMultiplier(count, level, groupCount);
    }
};

// The steps and least counts a level imposes: per drive count, per group.
struct LevelRule {
    const char* level;
    std::uint16_t step;      // drives-per-group and group-count step, 0: the group rule
    std::uint16_t least;     // least count, times the groups for the group rule
};
const LevelRule kRules[] = {
    {LD::ATTR_VALUE_RAID_1, 2, 2},  {LD::ATTR_VALUE_RAID_10, 2, 2},  {LD::ATTR_VALUE_RAID_1ZUR, 3, 3},
    {LD::ATTR_VALUE_RAID_10ZUR, 3, 3}, {LD::ATTR_VALUE_RAID_5, 1, 3}, {LD::ATTR_VALUE_RAID_6, 1, 4},
    {LD::ATTR_VALUE_RAID_50, 0, 3}, {LD::ATTR_VALUE_RAID_60, 0, 4},
};

std::uint16_t lcm16(std::uint64_t a, std::uint64_t b) { return static_cast<std::uint16_t>(DataDriveChoices::lcm(a, b)); }
std::uint16_t max16(std::uint16_t a, std::uint64_t b) { return b > a ? static_cast<std::uint16_t>(b) : a; }

std::uint64_t usablePerDrive(const Core::Device& array) {
    return Common::toQWord(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) -
           Common::toDWord(array.getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
}

} // namespace

// Plans two shrinks: ndpg takes drives out of each parity group and keeps the group count, npg
// takes whole groups and keeps their width. Each logical drive with a rule can widen the step, by
// least common multiple, and raise the least count; the loops then step down from n while blocks
// and cache suffice. With 12 drives in 3 RAID 50 groups, ndpg has step 3 and least count 9, npg
// step 4 and least count 8.
ShrinkParams GetShrinkParams(DevicePtr array, unsigned short& dataDriveCount) {
    ShrinkParams plan;
    DevicePtr controller = arrayControllerFinder(array);
    const unsigned short n = DataDriveChoices::dataDriveCount(array);
    dataDriveCount = n;
    plan.ndpgMinimum = n;
    plan.npgMinimum = n;
    plan.ndpgStep = 1;
    const std::uint64_t alignment = Common::toQWord(array->getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    const std::uint64_t blockSize = Common::toQWord(array->getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    std::uint16_t stepA = 1, stepB = 1, leastA = 1, leastB = 1;
    // t records from every logical drive and serves the ndpg loop; g records only from those with
    // a parity group count and serves the npg loop.
    TransformationRecord t, g;
    std::uint32_t count = 0;
    bool groupWidthZero = false;
    for (const DevicePtr& device : logicalDriveFinder(array)) {
        const std::string level = device->getValueFor(LD::ATTR_NAME_RAID);
        const std::uint16_t groups = device->getWordValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT);
        for (const LevelRule& rule : kRules) {
            if (level != rule.level)
                continue;
            // A fixed step binds both plans alike: RAID 1 beside RAID 5 gives step lcm(2, 1) = 2
            // and least count 3.
            if (rule.step != 0) {
                stepA = lcm16(stepA, rule.step);
                stepB = lcm16(stepB, rule.step);
                leastA = max16(leastA, rule.least);
                leastB = max16(leastB, rule.least);
                continue;
            }
            plan.hasParityGroups = true;
            // Must come before the division by groups. The continue leaves only this pass of the
            // rule loop, so the drive still reaches the records and the count below.
            if (groups == 0) {
                groupWidthZero = true;
                continue;
            }
            const std::uint16_t width = static_cast<std::uint16_t>(n / groups);
            groupWidthZero = groupWidthZero || width == 0;
            stepA = lcm16(stepA, groups);
            stepB = lcm16(stepB, width);
            leastA = max16(leastA, static_cast<std::uint64_t>(rule.least) * groups);
            // At least two groups have to stay, so a width of 4 gives a least count of 8.
            leastB = max16(leastB, 2ull * (width == 0 ? 1 : width));
        }
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
        const std::uint16_t multiplier =
            drive == nullptr ? 0 : static_cast<std::uint16_t>(drive->GetTransformationStripeMultiplier(0, "", 65535));
        const std::uint16_t stripe = Common::toWord(device->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
        const std::uint16_t recordGroups =
            (level == LD::ATTR_VALUE_RAID_50 || level == LD::ATTR_VALUE_RAID_60) ? groups : 0;
        if (device->hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT))
            g.offer(multiplier, stripe, recordGroups, level);
        t.offer(multiplier, stripe, recordGroups, level);
        ++count;
    }
    plan.ndpgStep = stepA;
    const std::uint64_t cache = controller.get() ? Common::toQWord(controller->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB)) : 0;
    // Blocks that alignment can cost each drive in one gap: 4096 over 512 gives 8 - 1 = 7. The
    // tests keep out a division by zero and a subtraction that would wrap below 0.
    const std::uint64_t perAlignment = blockSize == 0 || alignment / blockSize == 0 ? 0 : alignment / blockSize - 1;
    const std::uint64_t gaps = count == 0 ? 0 : count - 1;
    // Signed arithmetic lets the count fall below zero and end the loop, where an unsigned one
    // would wrap. The first count that fails stops the search, and ndpgMinimum keeps the last one
    // that passed: 8 drives with step 2 and least count 3 try 6, then 4.
    for (long c = static_cast<long>(n) - stepA; c >= static_cast<long>(leastA); c -= stepA) {
        const unsigned short kept = static_cast<unsigned short>(c);
        const std::uint64_t room = usablePerDrive(*array) * kept;
        const std::uint64_t need = totalBlocksForDriveCount(array, n, kept, false) + perAlignment * gaps * kept;
        if (room < need || t.cacheNeed(kept, t.groups) > cache)
            break;
        plan.ndpgMinimum = kept;
        plan.ndpgPossible = true;
    }
    plan.npgMinimum = leastB;
    plan.npgStep = stepB;
    // The width tests keep the later division by n / g.groups from dividing by zero. The last test
    // ensures that there is a count to try; without it an empty loop would fall through to
    // npgPossible.
    if (!plan.hasParityGroups || groupWidthZero || (g.multiplier != 0 && (g.groups == 0 || n / g.groups == 0)) ||
        static_cast<long>(n) - stepB < static_cast<long>(leastB))
        return plan;
    // npgPossible is set only after each count down to leastB has passed; one failure returns with
    // the choice not offered.
    for (long c = static_cast<long>(n) - stepB; c >= static_cast<long>(leastB); c -= stepB) {
        const unsigned short kept = static_cast<unsigned short>(c);
        const std::uint64_t room = usablePerDrive(*array) * kept;
        const std::uint64_t need = totalBlocksForDriveCount(array, n, kept, true);
        // The group width stays the same: keeping 8 of 12 drives in 3 groups leaves 8 / (12 / 3) =
        // 2 groups.
        const unsigned short groupsAfter = g.multiplier == 0 ? 0 : static_cast<unsigned short>(kept / (n / g.groups));
        if (room < need || g.cacheNeed(kept, groupsAfter) > cache)
            return plan;
        plan.npgMinimum = kept;
    }
    plan.npgPossible = true;
    return plan;
}

namespace Operations {

// Turns the plan into at most two shrink types, each published with the drive counts it allows and
// the array's present data drives to choose from.
void WriteManageDataDrives::ShrinkArray(DevicePtr arrayDevice, Schema::Array* array, bool arrayOnBootConnector,
                                        bool expandAvailable, bool moveAvailable, CapabilityPtr typeClass) {
    unsigned short n = 0;
    const ShrinkParams plan = GetShrinkParams(arrayDevice, n);
    Core::DeviceList compatible;
    GetCompatibleDriveList(arrayDevice, compatible, true, true, arrayOnBootConnector, BOOT_CONNECTOR_SAME_SIDE);
    const PhysicalDriveMap& data = array->dataDriveList();
    struct Kind {
        bool possible;
        const char* value;
        bool isDefault;
        std::uint32_t step;
        std::uint32_t minimum;
    };
    // A shrink is the default only when neither expand nor move is available, and npg only if ndpg
    // is not possible either, so the two are never both marked.
    const Kind kinds[] = {
        {plan.ndpgPossible,
         plan.hasParityGroups ? CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG : CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY,
         !expandAvailable && !moveAvailable, plan.ndpgStep, plan.ndpgMinimum},
        {plan.npgPossible, CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG, !expandAvailable && !moveAvailable && !plan.ndpgPossible,
         plan.npgStep, plan.npgMinimum},
    };
    for (const Kind& kind : kinds) {
        if (!kind.possible)
            continue;
        CapabilityPtr instance = DataDriveChoices::newInstance(kind.value, kind.isDefault);
        CapabilityPtr drives = DataDriveChoices::newDriveClass();
        // The largest choice is one step below the present count: 12 drives with step 3 allow at
        // most 9.
        DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, n - kind.step);
        DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, kind.minimum);
        DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, kind.step);
        for (const DevicePtr& drive : compatible) {
            const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
            if (physical != nullptr && data.isSet(physical->physicalDriveNumber()))
                DataDriveChoices::offerDrive(drives, *drive, true);
        }
        Core::CapabilityPublisher::Publish(*instance, drives);
        Core::CapabilityPublisher::Publish(*typeClass, instance);
    }
}

} // namespace Operations
