// What a new logical drive on an array may be given: RAID levels from the
// controller's RAID capability, parity groups, strip sizes, sectors and
// sizes nested under the values they depend on, and the side classes.

#include "config/create/WriteCreateLogicalDrive.h"

#include "config/create/CreateHelpers.h"
#include "config/create/CreateNames.h"
#include "config/encryption/Encryption.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

using CreateHelpers::among;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Mask = Interface::StorageMod;

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned long long kMin63 = 32130;
const unsigned long long kMin32 = 32640;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }
std::string decimal(unsigned long long n) { return Conversion::toString(n); }

CapabilityPtr closedClass(const char* name) {
    return CapabilityPtr(new CapabilityClass(text(name), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING), text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                             text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr openClass(const char* name, const char* type, unsigned long long maximum, unsigned long long minimum) {
    CapabilityPtr node(new CapabilityClass(text(name), text(type), text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                           text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, text(decimal(maximum))));
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, text(decimal(minimum))));
    return node;
}

CapabilityPtr instance(const std::string& value, bool isDefault, bool isCurrent = false) {
    return CapabilityPtr(new CapabilityInstance(text(value), isDefault, isCurrent));
}

void markDefault(const CapabilityPtr& node, bool on) {
    if (on)
        node->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, text(CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
    else
        node->Clear(CAP::ATTR_NAME_DEFAULT_VALUE);
}

bool isDefault(const CapabilityPtr& node) { return node->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE); }

// A closed class with its values, the one at `defaultAt` marked (none when
// out of range).
CapabilityPtr choices(const char* name, std::initializer_list<const char*> values, std::size_t defaultAt) {
    CapabilityPtr node = closedClass(name);
    std::size_t i = 0;
    for (const char* value : values)
        node->Subscribe(instance(value, i++ == defaultAt));
    return node;
}


const char* const kParityLevels[] = {LD::ATTR_VALUE_RAID_5, LD::ATTR_VALUE_RAID_50, LD::ATTR_VALUE_RAID_51,
                                     LD::ATTR_VALUE_RAID_6, LD::ATTR_VALUE_RAID_60, LD::ATTR_VALUE_RAID_61};
const char* const kUnlimitedStripeLevels[] = {LD::ATTR_VALUE_RAID_0,  LD::ATTR_VALUE_RAID_1,    LD::ATTR_VALUE_RAID_10,
                                              LD::ATTR_VALUE_RAID_1E, LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};
const char* const kNvmeInterfaces[] = {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
                                       PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};

CapabilityPtr lastChild(const CapabilityPtr& node) {
    CapabilityPtr last;
    for (Core::Capability::ChildIterator c = node->beginChild(); c != node->endChild(); ++c)
        last = *c;
    return last;
}

// Marks the last instance default when none is; on an NVMe array the
// preferred value takes the mark from the found default.
void settleStripDefault(const CapabilityPtr& strips, const char* nvmePreferred, bool nvme) {
    CapabilityPtr found;
    for (Core::Capability::ChildIterator c = strips->beginChild(); c != strips->endChild(); ++c)
        if (isDefault(*c))
            found = *c;
    if (found.get() == nullptr) {
        CapabilityPtr last = lastChild(strips);
        if (last.get() != nullptr)
            markDefault(last, true);
    } else if (nvme) {
        markDefault(found, false);
    }
    if (!nvme)
        return;
    for (Core::Capability::ChildIterator c = strips->beginChild(); c != strips->endChild(); ++c)
        if ((*c)->getValueFor(strips->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME)) == nvmePreferred)
            markDefault(*c, true);
}

} // namespace

void WriteCreateLogicalDrive::capsParityInit(CapabilityPtr parent) {
    parent->Subscribe(choices(LD::ATTR_NAME_PARITY_INITIALIZATION_METHOD,
                              {LD::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT, LD::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID}, 0));
}

void WriteCreateLogicalDrive::capsEnableOPO(bool offered, bool enabledByDefault, CapabilityPtr parent) {
    if (!offered)
        return;
    CapabilityPtr node = closedClass(LD::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED);
    parent->Subscribe(node);
    node->Subscribe(instance(LD::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE, enabledByDefault, enabledByDefault));
    node->Subscribe(instance(LD::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_FALSE, !enabledByDefault, !enabledByDefault));
}

void WriteCreateLogicalDrive::CapsAutoReenumAndVolumeVis(CapabilityPtr parent) {
    if (Mask::GlobalCapabilityMaskClass::m_EnableKCFMasking)
        return;
    parent->Subscribe(choices(LD::ATTR_NAME_AUTO_REENUMERATE, {"YES", "NO"}, 1));
    parent->Subscribe(choices(CLD::ATTR_NAME_VOLUME_VISIBLE, {CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE, CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE}, 0));
}

void WriteCreateLogicalDrive::capsEnableCache(DevicePtr array, DevicePtr controller, CapabilityPtr parent) {
    bool supported = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED);
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL) ||
        controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL))
        supported = supported || controller->getValueFor(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC) != "0";
    if (IsIOBypassDefaultForCurrentConfig(array, controller) || !supported)
        return;
    parent->Subscribe(choices(LD::ATTR_NAME_ARRAY_ACCELERATOR, {LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED}, 0));
}

void WriteCreateLogicalDrive::capsExperimentalParityShift(bool parityLevel, CapabilityPtr parent) {
    if (!Mask::GlobalCapabilityMaskClass::m_EnableExperimental || !parityLevel)
        return;
    parent->Subscribe(choices(LD::ATTR_NAME_PARITY_DISTRIBUTION,
                              {LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
                               LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC},
                              0));
    parent->Subscribe(choices(LD::ATTR_NAME_PARITY_SHIFT,
                              {LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE, LD::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES,
                               LD::ATTR_VALUE_PARITY_SHIFT_NEVER},
                              1));
}

void WriteCreateLogicalDrive::capsLogicalDriveName(CapabilityPtr parent) {
    CapabilityPtr node = openClass(LD::ATTR_NAME_LOGICAL_DRIVE_NAME, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, 64, 0);
    node->Subscribe(instance("", true, true));
    parent->Subscribe(node);
}

void WriteCreateLogicalDrive::capsVolumeSizeKB(unsigned long long blocks, unsigned short blockSize, CapabilityPtr parent,
                                               CapabilityPtr sizeNode) {
    const unsigned long long kib = blocks * blockSize / 1024;
    CapabilityPtr node = openClass(LD::ATTR_NAME_VOLUME_SIZE_KB, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, kib,
                                   static_cast<unsigned long long>(blockSize) * kMin63 / 1024);
    parent->Subscribe(sizeNode);
    sizeNode->Subscribe(node);
    node->Subscribe(instance(decimal(kib), true));
}

void WriteCreateLogicalDrive::capsUsableBlocks(unsigned long long blocks, CapabilityPtr parent, CapabilityPtr sizeNode) {
    markDefault(sizeNode, true);
    CapabilityPtr node = openClass(LD::ATTR_NAME_USEABLE_BLOCKS, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, blocks, kMin63);
    parent->Subscribe(sizeNode);
    sizeNode->Subscribe(node);
    node->Subscribe(instance(decimal(blocks), true));
}

void WriteCreateLogicalDrive::capsSetupMultipleVolumes(unsigned long long largest, unsigned long long alignment,
                                                       unsigned long long limit, unsigned long long existing,
                                                       CapabilityPtr parent) {
    if (Mask::GlobalCapabilityMaskClass::m_EnableKCFMasking)
        return;
    // An alignment of 0 blocks aligns nothing.
    const unsigned long long a = alignment != 0 ? alignment : 1;
    const unsigned long long granule = kMin32 % a == 0 ? kMin32 : a + kMin32 - kMin32 % a;
    unsigned long long count = largest / granule;
    if (largest - count * granule >= kMin32)
        ++count;
    // More logical drives than the limit leave no room, not a wrapped count.
    count = std::min(count, existing < limit ? limit - existing : 0ull);
    CapabilityPtr volumes = openClass(CLD::ATTR_NAME_VOLUMES_TO_CREATE, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, count, 1);
    parent->Subscribe(volumes);
    volumes->Subscribe(instance("1", true));
    parent->Subscribe(choices(CLD::ATTR_NAME_USEABLE_BLOCKS_MODIFIER,
                              {CLD::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL, CLD::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME}, 0));
}

void WriteCreateLogicalDrive::capsSetupEncryption(DevicePtr controllerDevice, Schema::ArrayController*, CapabilityPtr parent) {
    if (controllerDevice->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE) ||
        !controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) ||
        !controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, AC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE))
        return;
    Encryption encryption(controllerDevice);
    CapabilityPtr plaintext = closedClass(LD::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME);
    CapabilityPtr yes = instance(LD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE, false);
    if (encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired()) {
        if (!encryption.CanDo(64))
            return;
        parent->Subscribe(plaintext);
        plaintext->Subscribe(yes);
        plaintext->Subscribe(instance(LD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_FALSE, true));
        return;
    }
    parent->Subscribe(plaintext);
    plaintext->Subscribe(yes);
    plaintext->Subscribe(instance(LD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_FALSE, true));
    CapabilityPtr password = openClass(LD::ATTR_NAME_ENCRYPTION_PASSWORD, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, 16, 8);
    password->Subscribe(instance("", false));
    if (controllerDevice->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET))
        yes->Subscribe(choices(CAC::ATTR_NAME_ENCRYPTION_MYROLE, {CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER}, 0));
    yes->Subscribe(password);
}

WriteCreateLogicalDrive::CapabilityPtr WriteCreateLogicalDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr controllerDevice = arrayControllerFinder(device);
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    Schema::Array* array = dynamic_cast<Schema::Array*>(device.get());
    if (controller == nullptr || array == nullptr)
        return root;
    const unsigned short n = static_cast<unsigned short>(array->dataDriveList().count());
    unsigned short blockSize = Common::toWord(array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    if (blockSize == 0)
        blockSize = 512;
    const unsigned long long free = Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    const bool rpi = IsRPISupportedForCurrentConfig(*array, controllerDevice);
    bool opoDefault = false;
    const bool opo = IsOPOSupported(*array, controllerDevice, opoDefault);
    CapabilityPtr levels;
    if (controllerDevice->hasOperation(Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO)) {
        CapabilityPtr raidTree =
            controllerDevice->getOperation(Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO)->getCapabilityPtr(controllerDevice);
        if (raidTree.get() != nullptr)
            levels = Core::CapabilityFinder(raidTree).findAttributeName(LD::ATTR_NAME_RAID);
    }
    CapsAutoReenumAndVolumeVis(root);
    CapabilityPtr raidClass = closedClass(LD::ATTR_NAME_RAID);
    const bool nvme = controllerDevice->hasAttribute(AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB) &&
                      among(array->getValueFor(SA::ATTR_NAME_INTERFACE), kNvmeInterfaces);
    const unsigned long long limit = Common::toQWord(controllerDevice->getValueFor(AC::ATTR_NAME_MAX_LOGICAL_VOLUMES));
    const unsigned long long existing = Common::toQWord(controllerDevice->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT));
    const unsigned long long alignment = Common::toQWord(array->getValueFor(SA::ATTR_NAME_ALIGNMENT_SIZE)) / blockSize;
    if (levels.get() != nullptr)
        for (Core::Capability::ChildIterator l = levels->beginChild(); l != levels->endChild(); ++l) {
            const std::string raid = (*l)->getValueFor(LD::ATTR_NAME_RAID);
            const bool grouped = raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60;
            const bool parity = among(raid, kParityLevels);
            CapabilityPtr groupClass;
            CapabilityPtr strips = Core::CapabilityFinder(*l).findAttributeName(LD::ATTR_NAME_STRIPE_SIZE_KB);
            const unsigned int last = grouped ? std::min<unsigned int>(n, 255) : 1;
            for (unsigned int pg = grouped ? 2 : 0; grouped ? pg < last : pg < 1; ++pg) {
                if (raid == LD::ATTR_VALUE_RAID_0 &&
                    controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, AC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE) &&
                    array->spareType() == Schema::Array::SPARE_TYPE_ROAMING &&
                    !controllerDevice->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
                    continue;
                unsigned short d = 0;
                if (!Schema::LogicalDrive::isDriveCountValidFor(raid, n, static_cast<unsigned short>(pg), d))
                    continue;
                CapabilityPtr level = instance(raid, false);
                CapabilityPtr group = instance(decimal(pg), groupClass.get() == nullptr);
                CapabilityPtr blockStrips = closedClass(LD::ATTR_NAME_STRIPE_SIZE);
                CapabilityPtr kibStrips = closedClass(LD::ATTR_NAME_STRIPE_SIZE_KB);
                if (strips.get() != nullptr)
                    for (Core::Capability::ChildIterator s = strips->beginChild(); s != strips->endChild(); ++s) {
                        const unsigned int kib = Common::toDWord((*s)->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
                        const unsigned int blocks = kib * 1024u / blockSize;
                        const bool stripDefault = isDefault(*s);
                        CapabilityPtr blockStrip = instance(decimal(blocks), stripDefault);
                        CapabilityPtr kibStrip = instance(decimal(kib), stripDefault);
                        CapabilityPtr blockSectors = closedClass(LD::ATTR_NAME_SECTORS);
                        CapabilityPtr kibSectors = closedClass(LD::ATTR_NAME_SECTORS);
                        bool pass = true;
                        if (controllerDevice->hasAttribute(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB) && !among(raid, kUnlimitedStripeLevels))
                            pass = static_cast<unsigned long long>(kib) *
                                       Schema::LogicalDrive::CalcFullStripeMultiplier(n, raid, static_cast<unsigned short>(pg)) <=
                                   Common::toQWord(controllerDevice->getValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB));
                        if (nvme)
                            pass = kib <= Common::toWord(controllerDevice->getValueFor(AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB));
                        if (!pass)
                            continue;
                        const unsigned short stripeAlignment =
                            Schema::LogicalDrive::maxStripeAlignment(device, static_cast<unsigned short>(blocks));
                        CapabilityPtr block63 = instance("63", false);
                        CapabilityPtr block32 = instance("32", false);
                        CapabilityPtr kib63 = instance("63", false);
                        CapabilityPtr kib32 = instance("32", false);
                        unsigned long long x = 0;
                        unsigned long long y = 0;
                        Schema::LogicalDrive::MaxUserSize(controller->over2TBSupport(), true, m_isCachingVolume, free, 63, stripeAlignment,
                                                          n, d, x, blockSize, false);
                        Schema::LogicalDrive::MaxUserSize(controller->over2TBSupport(), true, m_isCachingVolume, free, 32, stripeAlignment,
                                                          n, d, y, blockSize, false);
                        // One side of the sizes per sectors value: blocks and KiB.
                        struct Side {
                            unsigned long long largest;
                            unsigned long long minimum;
                            CapabilityPtr blockNode;
                            CapabilityPtr kibNode;
                        };
                        const Side sides[] = {{x, kMin63, block63, kib63}, {y, kMin32, block32, kib32}};
                        for (const Side& side : sides) {
                            if (side.largest < side.minimum)
                                continue;
                            if (side.minimum == kMin32) {
                                markDefault(block63, false);
                                markDefault(side.blockNode, true);
                                markDefault(side.kibNode, true);
                            } else {
                                markDefault(side.blockNode, true);
                                markDefault(side.kibNode, side.largest < kMin32);
                            }
                            CapabilityPtr blocksSize = openClass(LD::ATTR_NAME_USEABLE_BLOCKS, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK,
                                                                 side.largest, side.minimum);
                            blockSectors->Subscribe(side.blockNode);
                            side.blockNode->Subscribe(blocksSize);
                            blocksSize->Subscribe(instance(decimal(side.largest), true));
                            const unsigned long long kibLargest = side.largest * blockSize / 1024;
                            CapabilityPtr kibSize = openClass(LD::ATTR_NAME_VOLUME_SIZE_KB, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, kibLargest,
                                                              side.minimum * blockSize / 1024);
                            kibSectors->Subscribe(side.kibNode);
                            side.kibNode->Subscribe(kibSize);
                            kibSize->Subscribe(instance(decimal(kibLargest), true));
                            capsSetupMultipleVolumes(side.largest, alignment, limit, existing, side.blockNode);
                        }
                        if (blockSectors->size() == 0)
                            continue;
                        blockStrip->Subscribe(blockSectors);
                        kibStrip->Subscribe(kibSectors);
                        blockStrips->Subscribe(blockStrip);
                        kibStrips->Subscribe(kibStrip);
                    }
                if (blockStrips->size() != 0) {
                    CapabilityPtr holder = level;
                    if (grouped) {
                        if (groupClass.get() == nullptr)
                            groupClass = closedClass(LD::ATTR_NAME_PARITY_GROUP_COUNT);
                        group->Subscribe(blockStrips);
                        group->Subscribe(kibStrips);
                        groupClass->Subscribe(group);
                        level->Subscribe(groupClass);
                    } else {
                        level->Subscribe(blockStrips);
                        level->Subscribe(kibStrips);
                    }
                    raidClass->Subscribe(holder);
                    if (rpi && (parity || controller->supportsAllRAIDRPI()))
                        capsParityInit(level);
                    settleStripDefault(blockStrips, "256", nvme);
                    settleStripDefault(kibStrips, "128", nvme);
                }
                capsExperimentalParityShift(parity, level);
            }
        }
    if (raidClass->size() == 0)
        return root;
    capsSetupEncryption(controllerDevice, controller, root);
    root->Subscribe(raidClass);
    markDefault(lastChild(raidClass), true);
    capsEnableOPO(opo, false, root);
    capsEnableCache(device, controllerDevice, root);
    capsLogicalDriveName(root);
    return root;
}

} // namespace Operations
