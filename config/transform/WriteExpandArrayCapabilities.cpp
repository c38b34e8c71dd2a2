// The kinds of expansion an array is offered, the unassigned drives under
// each and how many may be chosen at once. Step and target counts are
// 16-bit, stripe products 64-bit; a parity-group count of 0 leaves the
// parity-group kind unoffered rather than dividing by it.

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/create/WriteCreateArray.h"
#include "config/transform/WriteExpandArray.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

using namespace DataDriveChoices;

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;

bool isParityGroupLevel(const std::string& raid) { return raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60; }

// The step of the kind over the logical drives, a multiple of 0 counting
// as 1; 0 when a parity-group count of 0 leaves the kind unoffered.
unsigned short stepOf(const Core::DeviceList& logicalDrives, bool addParityGroups, unsigned short d, bool parityRaid) {
    std::uint64_t k = 1;
    for (const DevicePtr& drive : logicalDrives) {
        const std::string raid = drive->getValueFor(LD::ATTR_NAME_RAID);
        std::uint64_t multiple = 1;
        if (drive->hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT)) {
            const unsigned short p = Common::toWord(drive->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
            if (addParityGroups && p == 0)
                return 0;
            multiple = addParityGroups ? d / p : p;
        } else if (raid == LD::ATTR_VALUE_RAID_1ZUR || raid == LD::ATTR_VALUE_RAID_10ZUR) {
            multiple = 3;
        } else if (raid == LD::ATTR_VALUE_RAID_1 || raid == LD::ATTR_VALUE_RAID_10) {
            multiple = parityRaid ? 1 : 2;
        }
        k = static_cast<unsigned short>(lcm(k, multiple));
    }
    return static_cast<unsigned short>(k);
}

// Lowers the addition count (and the target) by the step until every
// logical drive's full stripe and transformation memory fit.
void applyLimits(const Core::DeviceList& logicalDrives, bool addParityGroups, unsigned short d, unsigned short k, std::uint64_t limit,
                 unsigned short& addition, unsigned short& target) {
    for (const DevicePtr& device : logicalDrives) {
        if (addition == 0)
            return;
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
        if (drive == nullptr)
            continue;
        const std::uint64_t stripe = Common::toWord(device->getValueFor(LD::ATTR_NAME_STRIPE_SIZE));
        std::string raid = device->getValueFor(LD::ATTR_NAME_RAID);
        if ((raid == LD::ATTR_VALUE_RAID_1 || raid == LD::ATTR_VALUE_RAID_10) && target % 2 == 1)
            raid = LD::ATTR_VALUE_RAID_5;
        if (!addParityGroups && !withoutParity(raid))
            while (addition != 0 && stripe * drive->GetFullStripeMultiplier(target, raid, 65535) > limit) {
                addition = static_cast<unsigned short>(addition - k);
                target = static_cast<unsigned short>(target - k);
            }
        unsigned char groups = static_cast<unsigned char>(Common::toWord(device->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT)));
        const unsigned short width = addParityGroups && groups >= 2 ? static_cast<unsigned short>(d / groups) : 0;
        const std::uint64_t blockSize =
            device->hasAttribute(LD::ATTR_NAME_BLOCK_SIZE) ? Common::toWord(device->getValueFor(LD::ATTR_NAME_BLOCK_SIZE)) : 512;
        while (addition != 0) {
            if (width != 0)
                groups = static_cast<unsigned char>(target / width);
            if (drive->EnoughMemoryToTransform(target, raid, groups, stripe * blockSize / 1024))
                break;
            addition = static_cast<unsigned short>(addition - k);
            target = static_cast<unsigned short>(target - k);
        }
    }
}

void recordReason(Core::Capability& root, const char* reason) { root.Receive(Core::Attribute(Why::ATTR_NAME_UNAVAILABLE_REASON, Core::AttributeValue(reason))); }

} // namespace

Common::shared_ptr<Core::Capability> WriteExpandArray::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr controller = arrayControllerFinder(array);
    if (!controller.get() || dynamic_cast<const Schema::Array*>(array.get()) == nullptr) {
        recordReason(*root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
        return root;
    }
    WriteCreateArray::eBootConnectorFlag side = WriteCreateArray::eAnyConnectorDrives;
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        side = array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) ? WriteCreateArray::eBootConnectorDrivesOnly
                                                                                 : WriteCreateArray::eNonBootConnectorDrivesOnly;
    const Core::DeviceList logicalDrives = logicalDriveFinder(array);
    bool parityGroupKind = controller->hasAttributeAndIs(AC::ATTR_NAME_MPG_SUPPORTED, AC::ATTR_VALUE_MPG_SUPPORTED_TRUE);
    bool anyParityGroupLevel = false;
    for (const DevicePtr& drive : logicalDrives)
        anyParityGroupLevel = anyParityGroupLevel || isParityGroupLevel(drive->getValueFor(LD::ATTR_NAME_RAID));
    parityGroupKind = parityGroupKind && anyParityGroupLevel;
    const Core::DeviceList candidates = WriteCreateArray::FindCompatibleUnassignedDrives(array, true, true, true, side);
    const std::uint64_t required = Conversion::toNumber<unsigned long long>(array->getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    const bool predictiveRebuild =
        controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    const bool parityRaid = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_PARITY_RAID_SUPPORTED);
    const std::uint64_t limit = Conversion::toNumber<unsigned long long>(controller->getValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE));
    const unsigned short d = dataDriveCount(array);
    CapabilityPtr kinds = newClass(CA::ATTR_NAME_EXPAND_TYPE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    const char* const kKinds[] = {CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS};
    for (const char* kind : kKinds) {
        const bool addParityGroups = kind == CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
        if (addParityGroups && !parityGroupKind)
            continue;
        CapabilityPtr drives = newDriveClass();
        unsigned short n = 0;
        for (const DevicePtr& drive : candidates) {
            if (!WriteCreateArray::PhysicalDriveIsUsable(*drive, predictiveRebuild) ||
                Conversion::toNumber<unsigned long long>(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) < required)
                continue;
            offerDrive(drives, *drive, false);
            ++n;
        }
        if (n == 0) {
            recordReason(*root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
            continue;
        }
        const unsigned short k = stepOf(logicalDrives, addParityGroups, d, parityRaid);
        if (k == 0 || n < k) {
            recordReason(*root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS);
            continue;
        }
        unsigned short addition = static_cast<unsigned short>(n / k * k);
        unsigned short target = static_cast<unsigned short>(d + addition);
        applyLimits(logicalDrives, addParityGroups, d, k, limit, addition, target);
        if (addition == 0) {
            recordReason(*root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED);
            continue;
        }
        // A controller without a maximum leaves the room of 65536 minus D.
        const unsigned short room = static_cast<unsigned short>(controller->getWordValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY) - d);
        publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, k);
        publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, addition < room ? addition : room);
        publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, k);
        CapabilityPtr instance = newInstance(kind, !addParityGroups || kinds->size() == 0);
        Core::CapabilityPublisher::Publish(*instance, drives);
        Core::CapabilityPublisher::Publish(*kinds, instance);
    }
    if (kinds->size() != 0) {
        root->Clear(Why::ATTR_NAME_UNAVAILABLE_REASON);
        Core::CapabilityPublisher::Publish(*root, kinds);
    }
    return root;
}

} // namespace Operations
