// How many drives an expansion may add: the steps the logical drives allow,
// capped by the room in the array and the unassigned drives, lowered until
// the widest stripe fits the controller's full-stripe and cache limits.
// Stripe products are 64-bit; a parity-group width of 0 (more groups than
// drives) leaves the group-count expansion unoffered.

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/WriteManageDataDrives.h"
#include "foundation/Conversion.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The logical drive of the greatest stripe product among those offered.
struct StripeRecord {
    std::uint64_t product = 0;
    std::uint16_t stripe = 0;
    std::uint16_t groups = 1;
    std::string level;

    void offer(std::uint64_t p, std::uint16_t s, std::uint16_t g, const std::string& l) {
        if (p <= product)
            return;
        product = p;
        stripe = s;
        groups = g;
        level = l;
    }
    bool has() const { return stripe != 0; }
};

const char* const kMirrors[] = {LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10};
const char* const kTriples[] = {LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};
const char* const kUnstriped[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1E};

template <std::size_t N>
bool among(const std::string& value, const char* const (&list)[N]) {
    for (const char* entry : list)
        if (value == entry)
            return true;
    return false;
}

// Whether the controller offers the RAID level for new logical drives.
bool offersLevel(const DevicePtr& controller, const char* level) {
    Common::shared_ptr<Core::DeviceOperation> info =
        controller->getOperation(Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO);
    if (!info.get())
        return false;
    Common::shared_ptr<Core::Capability> root = info->getCapabilityPtr(controller);
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
        if ((*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME) != LD::ATTR_NAME_RAID)
            continue;
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            if ((*i)->hasAttributeAndIs(LD::ATTR_NAME_RAID, level))
                return true;
    }
    return false;
}

std::uint32_t largestMultiple(std::uint32_t room, std::uint32_t step) { return step == 0 ? 0 : room / step * step; }

} // namespace

ExpansionParams WriteManageDataDrives::GetExpansionParams(DevicePtr array, DevicePtr controller, unsigned short maxDrivesPerArray) {
    ExpansionParams plan;
    Core::DeviceList unassigned;
    const std::uint32_t u = GetUnassignedDriveList(array, unassigned, false, true, BOOT_CONNECTOR_SAME_SIDE);
    if (u == 0 || !controller.get())
        return plan;
    const unsigned short n = DataDriveChoices::dataDriveCount(array);
    // A controller reporting no maximum sets no limit.
    std::uint32_t room = maxDrivesPerArray >= n ? static_cast<std::uint32_t>(maxDrivesPerArray - n) : u;
    room = room > u ? u : room;
    if (room == 0) {
        plan.noRoom = true;
        return plan;
    }
    Core::DeviceList logicalDrives = logicalDriveFinder(array);
    plan.ndpgPossible = !logicalDrives.empty();
    plan.ndpgStep = 1;
    plan.npgStep = 1;
    const bool raid6 = offersLevel(controller, LD::ATTR_VALUE_RAID_6);
    const bool raid5 = offersLevel(controller, LD::ATTR_VALUE_RAID_5);
    StripeRecord t, f, g, h;
    std::uint64_t mirrorStripe = 0;
    bool groupWidthZero = false;
    for (const DevicePtr& device : logicalDrives) {
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
        if (drive == nullptr)
            continue;
        const std::string level = device->getValueFor(LD::ATTR_NAME_RAID);
        const std::uint16_t stripe = Common::toWord(device->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
        const bool hasGroups = device->hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT);
        const std::uint16_t groupsAsRead = Common::toWord(device->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
        const std::uint64_t full = static_cast<std::uint64_t>(stripe) * drive->GetFullStripeMultiplier(0, "", 65535);
        const std::uint64_t transformation = static_cast<std::uint64_t>(stripe) * drive->GetTransformationStripeMultiplier(0, "", 65535);
        if (among(level, kTriples)) {
            plan.ndpgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.ndpgStep, 3));
            plan.npgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.npgStep, 3));
        } else if (among(level, kMirrors)) {
            if (raid5 || raid6) {
                mirrorStripe = stripe > mirrorStripe ? stripe : mirrorStripe;
            } else {
                plan.ndpgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.ndpgStep, 2));
                plan.npgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.npgStep, 2));
            }
        } else if (!among(level, kUnstriped)) {
            const std::uint16_t groups = groupsAsRead == 0 ? 1 : groupsAsRead;
            if (hasGroups) {
                plan.hasParityGroups = true;
                plan.npgPossible = true;
                plan.ndpgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.ndpgStep, groups));
                groupWidthZero = groupWidthZero || n / groups == 0;
                plan.npgStep = static_cast<std::uint32_t>(DataDriveChoices::lcm(plan.npgStep, n / groups));
                g.offer(full, stripe, groups, level);
                h.offer(transformation, stripe, groups, level);
            }
            f.offer(full, stripe, hasGroups ? groups : 1, level);
        }
        t.offer(transformation, stripe, hasGroups ? groupsAsRead : 1, level);
    }
    const std::uint64_t safe = controller->getQWordValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB);
    const std::uint64_t cache = controller->getQWordValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB);
    if (plan.ndpgPossible) {
        std::uint32_t k = largestMultiple(room, plan.ndpgStep);
        if (k < plan.ndpgStep) {
            plan.ndpgPossible = false;
        } else {
            plan.ndpgMaximum = k;
            const char* parity = raid6 ? LD::ATTR_VALUE_RAID_6 : LD::ATTR_VALUE_RAID_5;
            std::uint64_t fullNeed = 0;
            std::uint64_t cacheNeed = 0;
            while (true) {
                const unsigned short target = static_cast<unsigned short>(n + k);
                if (f.has())
                    fullNeed = f.stripe * Schema::LogicalDrive::CalcFullStripeMultiplier(target, f.level, f.groups);
                if (t.has())
                    cacheNeed = t.stripe * Schema::LogicalDrive::CalcTransformationStripeMultiplier(target, t.level, t.groups);
                if (target % 2 == 1 && mirrorStripe != 0) {
                    const std::uint64_t asParityFull = mirrorStripe * Schema::LogicalDrive::CalcFullStripeMultiplier(target, parity, 0);
                    const std::uint64_t asParityCache =
                        mirrorStripe * Schema::LogicalDrive::CalcTransformationStripeMultiplier(target, parity, 0);
                    fullNeed = asParityFull > fullNeed ? asParityFull : fullNeed;
                    cacheNeed = asParityCache > cacheNeed ? asParityCache : cacheNeed;
                }
                if (!((f.has() && fullNeed > safe) || (t.has() && cacheNeed > cache))) {
                    plan.ndpgMaximum = k;
                    break;
                }
                k -= plan.ndpgStep;
                if (k < plan.ndpgStep) {
                    plan.ndpgPossible = false;
                    plan.ndpgLimitReached = true;
                    break;
                }
            }
        }
    }
    if (plan.npgPossible && groupWidthZero)
        plan.npgPossible = false;
    if (plan.npgPossible) {
        std::uint32_t k = static_cast<std::uint16_t>(largestMultiple(room, plan.npgStep));
        if (k < plan.npgStep) {
            plan.npgPossible = false;
            return plan;
        }
        plan.npgMaximum = k;
        std::uint64_t fullNeed = 0;
        std::uint64_t cacheNeed = 0;
        while (true) {
            const unsigned short target = static_cast<unsigned short>(n + k);
            if (g.has())
                fullNeed = g.stripe * Schema::LogicalDrive::CalcFullStripeMultiplier(target, g.level,
                                                                                   static_cast<unsigned short>(target / (n / g.groups)));
            if (h.has())
                cacheNeed = h.stripe * Schema::LogicalDrive::CalcTransformationStripeMultiplier(
                                           target, h.level, static_cast<unsigned short>(target / (n / h.groups)));
            if (!((g.has() && fullNeed > safe) || (h.has() && cacheNeed > cache))) {
                plan.npgMaximum = k;
                break;
            }
            k -= plan.npgStep;
            if (k < plan.npgStep) {
                plan.npgPossible = false;
                plan.npgLimitReached = true;
                break;
            }
        }
    }
    return plan;
}

std::uint32_t WriteManageDataDrives::GetMinDrivesRequiredForExpansion(DevicePtr array, DevicePtr controller,
                                                                      unsigned short maxDrivesPerArray, const char*& reason) {
    reason = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
    const ExpansionParams plan = GetExpansionParams(array, controller, maxDrivesPerArray);
    if (plan.ndpgPossible)
        return plan.ndpgStep;
    if (plan.npgPossible)
        return plan.npgStep;
    if (plan.ndpgLimitReached || plan.npgLimitReached)
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED;
    else if (plan.ndpgMaximum < plan.ndpgStep || plan.npgMaximum < plan.npgStep)
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS;
    else if (plan.noRoom)
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES;
    else
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE;
    return 0;
}

} // namespace Operations
