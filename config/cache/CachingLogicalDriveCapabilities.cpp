// What a new SSD caching volume may be given: the data volume to cache (on
// the caching array), RAID levels of the caching array's drives, cache
// lines with their sizes and the write policy.

#include "config/cache/WriteCreateCachingLogicalDrive.h"

#include "config/create/CreateHelpers.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::shared_ptr<Core::Device> DevicePtr;

using CreateHelpers::among;
using SsdCachingArguments::kSmallestVolume;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }
std::string decimal(unsigned long long n) { return Conversion::toString(n); }

CapabilityPtr newClass(const char* name, const char* type, const char* range) {
    return CapabilityPtr(new CapabilityClass(text(name), text(type), text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                             text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(range)));
}
CapabilityPtr closedClass(const char* name) {
    return newClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
}
// An open block class of one default value between its bounds.
CapabilityPtr sizeClass(const char* name, unsigned long long value, unsigned long long minimum, unsigned long long maximum) {
    CapabilityPtr node = newClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, text(decimal(maximum))));
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, text(decimal(minimum))));
    node->Subscribe(CapabilityPtr(new CapabilityInstance(text(decimal(value)), true, false)));
    return node;
}
CapabilityPtr instance(const std::string& value, bool isDefault) {
    return CapabilityPtr(new CapabilityInstance(text(value), isDefault, false));
}
bool hasChildren(const CapabilityPtr& node) { return node->beginChild() != node->endChild(); }

const char* const kStripLineLevels[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10,
                                        LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};

unsigned long long cacheLine(const std::string& raid, unsigned int strip, unsigned short drives, unsigned int groups) {
    if (among(raid, kStripLineLevels))
        return strip;
    const long long multiplier = Schema::LogicalDrive::CalcUserFullStripeMultiplier(drives, raid, static_cast<unsigned short>(groups));
    return multiplier > 0 ? static_cast<unsigned long long>(strip) * static_cast<unsigned long long>(multiplier) : 0;
}

bool isFalse(const DevicePtr& controller, const char* name, const char* falseValue) {
    return controller->hasAttributeAndIs(name, falseValue);
}

// Whether a caching volume may be of this level on the controller.
bool levelOffered(const DevicePtr& controller, const std::string& raid) {
    if (controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "1")
        return raid == LD::ATTR_VALUE_RAID_0;
    struct Rule {
        const char* raid;
        bool offered;
    };
    const Rule rules[] = {
        {LD::ATTR_VALUE_RAID_1ZUR, false},
        {LD::ATTR_VALUE_RAID_10ZUR, false},
        {LD::ATTR_VALUE_RAID_5,
         !(isFalse(controller, AC::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, AC::ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE) &&
           isFalse(controller, AC::ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, AC::ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE))},
        {LD::ATTR_VALUE_RAID_1, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED)},
        {LD::ATTR_VALUE_RAID_10, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED)},
        {LD::ATTR_VALUE_RAID_50, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED)},
        {LD::ATTR_VALUE_RAID_6, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED)},
        {LD::ATTR_VALUE_RAID_60, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED)},
    };
    for (const Rule& rule : rules)
        if (raid == rule.raid)
            return rule.offered;
    return true;
}

CapabilityPtr raidCapabilities(const DevicePtr& controller) {
    const char* info = Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO;
    if (!controller->hasOperation(info))
        return CapabilityPtr();
    CapabilityPtr tree = controller->getOperation(info)->getCapabilityPtr(controller);
    return tree.get() != nullptr ? Core::CapabilityFinder(tree).findAttributeName(LD::ATTR_NAME_RAID) : CapabilityPtr();
}

} // namespace

WriteCreateLogicalDrive::CapabilityPtr WriteCreateCachingLogicalDrive::getCapabilityPtrStatic(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    UpdateCachingInfo(device);
    const bool onArray = device.get() != nullptr && device->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY);
    const bool onLogicalDrive = device.get() != nullptr && device->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    const DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() == nullptr || (!onArray && !onLogicalDrive))
        return root;
    const DevicePtr cachingArray =
        onArray ? device : Schema::findFirstDown(controller, SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE);
    const CapabilityPtr levels = raidCapabilities(controller);
    // Outside RAID mode, or with no caching array, nothing can be offered.
    if (cachingArray.get() == nullptr || levels.get() == nullptr)
        return root;
    if (onLogicalDrive) {
        PublishCapabilitiesForDataVolume(levels, controller, cachingArray, device, root);
        return root;
    }
    CapabilityPtr volumes = newClass(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                     CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const Common::list<DevicePtr> cacheable = GetCacheableVolumesForAlgo(SsdCachingArguments::defaultAlgorithm(controller), controller);
    for (const DevicePtr& volume : cacheable) {
        CapabilityPtr choice = instance(volume->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), !hasChildren(volumes));
        PublishCapabilitiesForDataVolume(levels, controller, device, volume, choice);
        if (hasChildren(choice))
            volumes->Subscribe(choice);
    }
    if (hasChildren(volumes))
        root->Subscribe(volumes);
    return root;
}

Common::list<Common::shared_ptr<Core::Device> > WriteCreateCachingLogicalDrive::GetCacheableVolumesForAlgo(Algorithm algorithm,
                                                                                                         DevicePtr controller) {
    Common::list<DevicePtr> volumes;
    const unsigned long long largest = Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(controller, algorithm);
    const Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
        if (SsdCachingArguments::isCacheableVolume(*d, controller, largest, true, false))
            volumes.push_back(*d);
    return volumes;
}

void WriteCreateCachingLogicalDrive::PublishCapabilitiesForDataVolume(CapabilityPtr raidCapabilities, DevicePtr controller,
                                                                      DevicePtr cachingArray, DevicePtr dataVolume, CapabilityPtr parent) {
    const unsigned long long free = Common::toQWord(cachingArray->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(cachingArray.get());
    const unsigned short drives = array != nullptr ? static_cast<unsigned short>(array->dataDriveList().count()) : 0;
    const unsigned short blockSize = Common::toWord(cachingArray->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    const DevicePtr dataArray = dataVolume->pParent();
    if ((blockSize == 4096 && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED)) ||
        (dataArray.get() != nullptr && dataArray->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR)))
        return;
    // Sizes convert through the block size: without one there is none.
    if (blockSize == 0 || drives == 0)
        return;
    const Schema::ArrayController* access = dynamic_cast<const Schema::ArrayController*>(controller.get());
    const bool over2TiB = access != nullptr && access->over2TBSupport();
    const Algorithm algorithm = SsdCachingArguments::defaultAlgorithm(controller);
    const unsigned long long usable = Common::toQWord(dataVolume->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    CapabilityPtr raidClass = closedClass(LD::ATTR_NAME_RAID);
    CapabilityPtr lastAdded;
    for (Core::Capability::ChildIterator l = raidCapabilities->beginChild(); l != raidCapabilities->endChild(); ++l) {
        const std::string raid = (*l)->getValueFor(LD::ATTR_NAME_RAID);
        if (!levelOffered(controller, raid))
            continue;
        const bool grouped = raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60;
        for (unsigned int groups = 0; groups < drives && groups < 255 && (grouped || groups == 0); ++groups) {
            unsigned short dataDrives = 0;
            if (!Schema::LogicalDrive::isDriveCountValidFor(raid, drives, static_cast<unsigned short>(groups), dataDrives))
                continue;
            CapabilityPtr level = instance(raid, false);
            CapabilityPtr lines = closedClass(LD::ATTR_NAME_CACHE_LINE_SIZE_KB);
            unsigned short smallest = 0;
            unsigned short largest = 0;
            DetermineValidSSDCacheStripSizesByController(controller, *l, blockSize, smallest, largest);
            bool sized = false;
            for (unsigned int strip = smallest; strip != 0 && strip <= largest; strip *= 2) {
                const unsigned long long line = cacheLine(raid, strip, drives, groups);
                CapabilityPtr choice = instance(decimal(line), !sized);
                if (!IsStripSizeOK(controller, raid, static_cast<unsigned short>(strip), static_cast<unsigned char>(groups), drives, blockSize))
                    continue;
                const unsigned short stripBlocks = static_cast<unsigned short>(strip * 1024u / blockSize);
                const unsigned short alignment = Schema::LogicalDrive::maxStripeAlignment(controller, stripBlocks);
                unsigned long long userLargest = 0;
                Schema::LogicalDrive::MaxUserSize(over2TiB, true, true, free, 32, alignment, drives, dataDrives, userLargest, blockSize, false);
                const unsigned long long cachingLargest = RuzEvaviVolumeSizeBlocks(controller, algorithm, line);
                const unsigned long long dataLargest = Schema::Array::MaxDataVolumePossibleBlocks(controller, algorithm, line);
                const unsigned long long smaller = cachingLargest < userLargest ? cachingLargest : userLargest;
                if (smaller < kSmallestVolume || userLargest < kSmallestVolume || dataLargest < usable) {
                    if (hasChildren(lines))
                        lines->Subscribe(choice);
                    continue;
                }
                const unsigned long long maximum = usable < smaller ? usable : smaller;
                unsigned long long size = usable / 10;
                if (size < kSmallestVolume)
                    size = kSmallestVolume;
                if (size > maximum)
                    size = maximum;
                choice->Subscribe(sizeClass(LD::ATTR_NAME_USEABLE_BLOCKS, size, kSmallestVolume, maximum));
                choice->Subscribe(sizeClass(LD::ATTR_NAME_VOLUME_SIZE_KB, size * blockSize / 1024u, kSmallestVolume * blockSize / 1024u,
                                            maximum * blockSize / 1024u));
                lines->Subscribe(choice);
                sized = true;
            }
            if (hasChildren(lines)) {
                level->Subscribe(lines);
                raidClass->Subscribe(level);
                lastAdded = level;
            }
            PublishWritePolicy(controller, raid, level);
        }
    }
    if (lastAdded.get() == nullptr)
        return;
    lastAdded->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, text(CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
    parent->Subscribe(raidClass);
}

void WriteCreateCachingLogicalDrive::DetermineValidSSDCacheStripSizesByController(DevicePtr controller, CapabilityPtr raidLevel,
                                                                                 unsigned short blockSize, unsigned short& smallest,
                                                                                 unsigned short& largest) {
    const CapabilityPtr strips = Core::CapabilityFinder(raidLevel).findAttributeName(LD::ATTR_NAME_STRIPE_SIZE);
    if (strips.get() == nullptr)
        return;
    for (Core::Capability::ChildIterator s = strips->beginChild(); s != strips->endChild(); ++s) {
        const unsigned short kib =
            static_cast<unsigned short>((static_cast<unsigned int>(Common::toWord((*s)->getValueFor(LD::ATTR_NAME_STRIPE_SIZE))) * blockSize) >> 10);
        if (smallest == 0 || smallest > kib)
            smallest = kib;
        if (largest == 0 || largest < kib)
            largest = kib;
    }
    const unsigned short floor = Common::toWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB));
    if (controller->hasAttribute(AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB) && floor != 0 && floor < smallest)
        smallest = floor;
}

bool WriteCreateCachingLogicalDrive::IsStripSizeOK(DevicePtr controller, const std::string& raid, unsigned short stripKiB,
                                                   unsigned char parityGroups, unsigned short dataDrives, unsigned short) {
    const unsigned long long line = cacheLine(raid, stripKiB, dataDrives, parityGroups);
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED)) {
        struct Line {
            unsigned long long kib;
            const char* supported;
        };
        const Line lines[] = {{64, AC::ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED},
                              {128, AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED},
                              {256, AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED}};
        for (const Line& l : lines)
            if (line == l.kib)
                return controller->hasAttributeAndIsTrue(l.supported);
        return false;
    }
    unsigned long long minimum = 64;
    unsigned long long maximum = 64;
    if (controller->hasAttribute(AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB))
        minimum = Common::toQWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB));
    if (controller->hasAttribute(AC::ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB))
        maximum = Common::toQWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB));
    return line == 64 && stripKiB >= minimum && stripKiB <= maximum;
}

void WriteCreateCachingLogicalDrive::PublishWritePolicy(DevicePtr controller, const std::string& raid, CapabilityPtr parent) {
    if (controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) != "2")
        return;
    CapabilityPtr policies = closedClass(LD::ATTR_NAME_CACHE_WRITE_POLICY);
    const bool writeBack = !(raid == LD::ATTR_VALUE_RAID_5 &&
                             isFalse(controller, AC::ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED,
                                     AC::ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE));
    const bool writeThrough = !((raid == LD::ATTR_VALUE_RAID_5 || raid == LD::ATTR_VALUE_RAID_50) &&
                                isFalse(controller, AC::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED,
                                        AC::ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE));
    if (writeBack)
        policies->Subscribe(instance(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK, true));
    if (writeThrough)
        policies->Subscribe(instance(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, !writeBack));
    parent->Subscribe(policies);
}

} // namespace Operations
