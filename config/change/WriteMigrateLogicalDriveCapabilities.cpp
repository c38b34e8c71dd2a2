// The levels a logical drive can be migrated to on its array's data drives:
// the controller's RAID levels narrowed by drive count, space, the
// transformation memory and the stripe limits, with current and default
// marks.

#include "config/change/WriteMigrateLogicalDrive.h"

#include "config/create/CreateHelpers.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using LogicalDriveChange::CapabilityPtr;
using LogicalDriveChange::DevicePtr;
using LogicalDriveChange::argumentClass;
using LogicalDriveChange::valueNode;
using CreateHelpers::among;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

// The strip size cap in stripeAccepted applies to arrays whose interface is one of these four
// values; other arrays skip that test.
const char* const kNvmeInterfaces[] = {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
                                       PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};
// Levels exempt from the controller's full stripe limit. A level left out of this list is held to
// the limit wherever the controller publishes one.
const char* const kUnlimitedFullStripe[] = {LD::ATTR_VALUE_RAID_0,  LD::ATTR_VALUE_RAID_1,    LD::ATTR_VALUE_RAID_10,
                                            LD::ATTR_VALUE_RAID_1E, LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};

// What one request reads from the drive, its array and its controller.
struct Inputs {
    // Borrowed from the device passed to readInputs. This struct keeps no shared pointer to it, so
    // the caller's pointer must outlive the request.
    Schema::LogicalDrive* drive = nullptr;
    // The same object as controllerDevice, which keeps it alive.
    Schema::ArrayController* controller = nullptr;
    DevicePtr controllerDevice;
    DevicePtr arrayDevice;
    unsigned short n = 0;
    // In bytes. It divides every KiB stripe size, so readInputs refuses zero.
    unsigned short blockSize = 0;
    // Blocks the migrated drive may occupy: its own total plus what is free on the array.
    unsigned long long available = 0;
    unsigned long long useable = 0;
    std::string currentLevel;
    std::string currentStripe;
    unsigned char currentGroups = 0;
    unsigned char sectors = 0;
};

// Tests one stripe size against every limit, cheapest to explain as a chain of refusals: capacity,
// raw space, transformation memory, NVMe strip size, full stripe size. The caller must pass a
// nonzero d and a nonzero block size, since both are divisors here.
bool stripeAccepted(const Inputs& in, const std::string& level, unsigned short g, unsigned short d, unsigned short kib) {
    // The same stripe in blocks: 256 KiB is 512 blocks of 512 bytes, or 64 blocks of 4096 bytes.
    const unsigned short blocks = static_cast<unsigned short>(static_cast<unsigned long long>(kib) * 1024u / in.blockSize);
    unsigned long long largest = 0;
    Schema::LogicalDrive::MaxUserSize(in.controller->over2TBSupport(), true, false, in.available, in.sectors, blocks, in.n, d, largest,
                                      in.blockSize, false);
    // The migrated drive must still hold all the user data it has now, so a layout with a smaller
    // maximum is refused.
    if (largest < in.useable)
        return false;
    // The useable blocks are split over d drives and that share is taken on all n. With 1000
    // useable blocks, d of 4 and n of 5, the need is 250 * 5 = 1250, so 1200 available blocks are
    // too few.
    if ((in.useable / d) * in.n > in.available)
        return false;
    if (!in.drive->EnoughMemoryToTransform(0, level, g, kib))
        return false;
    const Core::Device& controller = *in.controllerDevice;
    if (controller.hasAttribute(AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB) && among(in.arrayDevice->getValueFor(SA::ATTR_NAME_INTERFACE), kNvmeInterfaces) &&
        kib > Common::toWord(controller.getValueFor(AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB)))
        return false;
    // A controller that publishes no limit accepts any full stripe. Otherwise the strip times the
    // level's multiplier may reach the limit but not pass it: with a multiplier of 4 and a limit
    // of 1024, 256 KiB gives 1024 and passes, while 512 KiB gives 2048 and is refused. The product
    // is widened to 64 bits first.
    return !controller.hasAttribute(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB) || among(level, kUnlimitedFullStripe) ||
           static_cast<unsigned long long>(kib) * Schema::LogicalDrive::CalcFullStripeMultiplier(in.n, level, g) <=
               Common::toQWord(controller.getValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB));
}

// Gives a class a default when the controller's own default was filtered out. If 256 was the
// default and only 64 and 128 survive, 128 is marked. A class that already has a default, or has
// no child, is left as it is.
void defaultLastWhenNone(const CapabilityPtr& stripes) {
    CapabilityPtr last;
    for (Core::Capability::ChildIterator s = stripes->beginChild(); s != stripes->endChild(); ++s) {
        if (LogicalDriveChange::isDefault(*s))
            return;
        last = *s;
    }
    if (last.get() != nullptr)
        LogicalDriveChange::markDefault(last);
}

// The two stripe classes of one level and group count; false when no
// stripe size is accepted.
bool stripeClasses(const Inputs& in, const CapabilityPtr& controllerLevel, const std::string& level, unsigned short g, unsigned short d,
                   const CapabilityPtr& parent) {
    // Both classes are filled in step, one node each per accepted size, so their order, default
    // and current marks agree whichever unit a caller reads.
    CapabilityPtr blockStripes = argumentClass(LD::ATTR_NAME_STRIPE_SIZE);
    CapabilityPtr kibStripes = argumentClass(LD::ATTR_NAME_STRIPE_SIZE_KB);
    CapabilityPtr offered = Core::CapabilityFinder(controllerLevel).findAttributeName(LD::ATTR_NAME_STRIPE_SIZE_KB);
    if (offered.get() != nullptr)
        for (Core::Capability::ChildIterator s = offered->beginChild(); s != offered->endChild(); ++s) {
            const std::string kibText = (*s)->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB);
            const unsigned short kib = Common::toWord(kibText);
            if (kib == 0 || !stripeAccepted(in, level, g, d, kib))
                continue;
            const bool isDefault = LogicalDriveChange::isDefault(*s);
            // Compared as text, so the drive and the controller must write the size the same way.
            // The group count plays no part here; the group node above carries its own current
            // mark.
            const bool isCurrent = level == in.currentLevel && kibText == in.currentStripe;
            const unsigned long long blocks = static_cast<unsigned long long>(kib) * 1024u / in.blockSize;
            blockStripes->Subscribe(valueNode(Conversion::toString(static_cast<unsigned int>(static_cast<unsigned short>(blocks))),
                                              isDefault, isCurrent));
            kibStripes->Subscribe(valueNode(kibText, isDefault, isCurrent));
        }
    // The parent has not been touched yet, so a refused level or group gains no empty stripe
    // class.
    if (kibStripes->size() == 0)
        return false;
    defaultLastWhenNone(blockStripes);
    defaultLastWhenNone(kibStripes);
    parent->Subscribe(blockStripes);
    parent->Subscribe(kibStripes);
    return true;
}

// Fills the inputs and returns false when the device, its controller or its array is not of the
// expected type, or when block size or available space is zero. The code after it relies on this
// for its unchecked pointers and its divisions.
bool readInputs(const DevicePtr& device, Inputs& in) {
    in.drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    in.controllerDevice = arrayControllerFinder(device);
    in.controller = dynamic_cast<Schema::ArrayController*>(in.controllerDevice.get());
    in.arrayDevice = arrayFinderUp(device);
    Schema::Array* array = dynamic_cast<Schema::Array*>(in.arrayDevice.get());
    if (in.drive == nullptr || in.controller == nullptr || array == nullptr ||
        !in.controllerDevice->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return false;
    in.n = static_cast<unsigned short>(array->dataDriveList().count());
    in.blockSize = Common::toWord(array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    // The migration happens in place, so the space the drive already occupies counts along with
    // the array's free blocks.
    in.available = Common::toQWord(device->getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS)) + Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    in.useable = Common::toQWord(device->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    in.currentLevel = device->getValueFor(LD::ATTR_NAME_RAID);
    in.currentStripe = device->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB);
    in.currentGroups = Common::toByte(device->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
    int sectors = 0;
    Conversion::toNumber<int>(sectors, device->getValueFor(LD::ATTR_NAME_SECTORS));
    in.sectors = static_cast<unsigned char>(sectors);
    return in.blockSize != 0 && in.available != 0;
}

// RAID 0 has no redundancy to rebuild a failed drive from, so it is withheld from an array with
// roaming spares unless predictive spare rebuild is enabled. The array pointer is used without a
// check because readInputs has already proved the cast.
bool skipsRaid0(const Inputs& in, const std::string& level) {
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(in.arrayDevice.get());
    return level == LD::ATTR_VALUE_RAID_0 &&
           in.controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, AC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE) &&
           array->spareType() == Schema::Array::SPARE_TYPE_ROAMING &&
           !in.controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

} // namespace

// Builds level, then group count for RAID 50 and 60, then stripe sizes, and attaches a node only
// once something below it was accepted. When nothing can be offered, the root comes back without
// children.
Common::shared_ptr<Core::Capability> WriteMigrateLogicalDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    Inputs in;
    if (!readInputs(device, in) || !in.controllerDevice->hasOperation(AC::OPERATION_READ_ARRAY_CONTROLLER_INFO))
        return root;
    CapabilityPtr controllerTree =
        in.controllerDevice->getOperation(AC::OPERATION_READ_ARRAY_CONTROLLER_INFO)->getCapabilityPtr(in.controllerDevice);
    CapabilityPtr controllerLevels =
        controllerTree.get() == nullptr ? CapabilityPtr() : Core::CapabilityFinder(controllerTree).findAttributeName(LD::ATTR_NAME_RAID);
    if (controllerLevels.get() == nullptr)
        return root;
    CapabilityPtr targets = argumentClass(LD::ATTR_NAME_RAID);
    CapabilityPtr lastLevel;
    for (Core::Capability::ChildIterator l = controllerLevels->beginChild(); l != controllerLevels->endChild(); ++l) {
        const std::string level = (*l)->getValueFor(LD::ATTR_NAME_RAID);
        const bool grouped = level == LD::ATTR_VALUE_RAID_50 || level == LD::ATTR_VALUE_RAID_60;
        if (skipsRaid0(in, level))
            continue;
        CapabilityPtr levelNode = valueNode(level, false, level == in.currentLevel);
        CapabilityPtr groupClass = argumentClass(LD::ATTR_NAME_PARITY_GROUP_COUNT);
        bool offered = false;
        const unsigned short first = grouped ? 2 : 0;
        // Grouped levels try each count from 2 up to one below the drive count, and at most 254.
        // Other levels run the body once with g at 0, provided the array has a data drive. With 6
        // data drives, RAID 50 tries 2 to 5.
        for (unsigned short g = first; grouped ? g < in.n && g < 255 : g == first && in.n > first; ++g) {
            unsigned short d = 0;
            if (!Schema::LogicalDrive::isDriveCountValidFor(level, in.n, g, d) || d == 0)
                continue;
            if (!grouped) {
                offered = stripeClasses(in, *l, level, g, d, levelNode);
                continue;
            }
            // The default goes to the first group count that is kept: a refused node is never
            // subscribed, so the class stays empty and the next candidate is built as default. If
            // 2 is refused and 3 accepted, 3 is the default.
            CapabilityPtr groupNode = valueNode(Conversion::toString(static_cast<unsigned int>(g)), groupClass->size() == 0,
                                                g == in.currentGroups && level == in.currentLevel);
            if (stripeClasses(in, *l, level, g, d, groupNode)) {
                groupClass->Subscribe(groupNode);
                offered = true;
            }
        }
        if (!offered)
            continue;
        if (grouped)
            levelNode->Subscribe(groupClass);
        targets->Subscribe(levelNode);
        lastLevel = levelNode;
    }
    if (lastLevel.get() == nullptr)
        return root;
    // Level nodes are built without a default mark, so this gives exactly one: the last offered
    // level in the controller's order.
    LogicalDriveChange::markDefault(lastLevel);
    root->Subscribe(targets);
    return root;
}

} // namespace Operations
