// The identify-controller payload as controller attributes: drive counts,
// limits, family features, PCIe link, firmware build, tag and stamp,
// revisions, NVRAM checksum and DDFF version.

#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using namespace ControllerInfo;

// Bits set in the union of the present and external maps. An extended map
// that would reach past the payload counts as empty.
unsigned short physicalDriveCount(const ReadArrayControllerInfo::Identify& identify, unsigned short maxUnits) {
    Payload::Typed<ID> id = identifyOf(identify);
    std::vector<unsigned char> present, external;
    if (maxUnits <= 128) {
        present.resize(ID::pbBigDrivePresentMap.size);
        external.resize(ID::pbBigExternalDriveMap.size);
        id.getBytes(ID::pbBigDrivePresentMap, present.data(), present.size());
        id.getBytes(ID::pbBigExternalDriveMap, external.data(), external.size());
    } else {
        const std::size_t length = (static_cast<std::size_t>(maxUnits) + 7) / 8;
        const std::size_t offsets[] = {static_cast<std::size_t>(id.value(ID::wOffsetToExtendedDrivePresentMap)),
                                       static_cast<std::size_t>(id.value(ID::wOffsetToExtendedExternalDriveMap))};
        std::vector<unsigned char>* maps[] = {&present, &external};
        for (int i = 0; i < 2; ++i) {
            maps[i]->assign(length, 0);
            if (offsets[i] + length <= identify.getSize())
                std::copy(identify.bytes() + offsets[i], identify.bytes() + offsets[i] + length, maps[i]->begin());
        }
    }
    unsigned short count = 0;
    for (std::size_t i = 0; i < present.size(); ++i)
        for (unsigned int b = 0; b < 8; ++b)
            count = static_cast<unsigned short>(count + (((present[i] | external[i]) >> b) & 1));
    return count;
}

struct FlagBit {
    const char* name;
    unsigned int bit;
};

const char* const kFamilySetA[] = {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GLIMMARK,
                                   AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL,
                                   AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL};
const char* const kFamilySetB[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI};

template <std::size_t N>
bool inSet(const char* const (&set)[N], const std::string& family) {
    for (const char* f : set)
        if (family == f)
            return true;
    return false;
}

// F2 bits then F3 bits of the family set A features, in publishing order.
const FlagBit kSetAFlags[] = {
    {AC::ATTR_NAME_FIRMWARE_SUPPORTS_GLIMMARK_HOTPLUG, 0}, {AC::ATTR_NAME_FIRMWARE_ENABLES_GLIMMARK_HOTPLUG, 1},
    {AC::ATTR_NAME_OSTREL_BASE_SUPPORT, 3},
};
const FlagBit kSetAFlagsAfterRom[] = {
    {AC::ATTR_NAME_OSTREL_ACCEL_PCI_INSTALLED, 4}, {AC::ATTR_NAME_OSTREL_ACCEL_PCI_FUNCTIONAL, 5},
    {AC::ATTR_NAME_OSTREL_I2C_FUNCTIONAL, 6},      {AC::ATTR_NAME_OSTREL_SAS_SUPPORTED, 7},
    {AC::ATTR_NAME_OSTREL_SAS_ENABLED, 8},         {AC::ATTR_NAME_OSTREL_CACHE_SUPPORTED, 9},
    {AC::ATTR_NAME_OSTREL_CACHE_INSTALLED, 10},
};

const FlagBit kSecondGroupFlags[] = {
    {AC::ATTR_NAME_REDUNDANT_PATHS_TO_SOME_DRIVES, 6},           {AC::ATTR_NAME_REDUNDANT_PATHS_TO_ALL_DRIVES, 8},
    {AC::ATTR_NAME_MINIMUM_MEMORY_RAID, 5},                      {AC::ATTR_NAME_NCQ_SUPPORTED, 9},
    {AC::ATTR_NAME_ALTERNATE_ZJM_CACHE_ALGORITHM, 10},           {AC::ATTR_NAME_ALTERNATE_ZJM_SURFACE_DELAY_ALGORITHM, 11},
    {AC::ATTR_NAME_ALTERNATE_ZJM_PREFERRED_PATH_ALGORITHM, 12}, {AC::ATTR_NAME_MULTI_PATH_SUPPORTED, 17},
};

void publishFamilyFeatures(Schema::ArrayController& c, const Payload::Typed<ID>& id, const std::string& family) {
    if (!inSet(kFamilySetA, family)) {
        publishText(c, AC::ATTR_NAME_HOTPLUG_SUPPORTED, AC::ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE);
        return;
    }
    const std::uint64_t f = id.valueAt(ID::pbFeaturesSupported, 2) | (id.valueAt(ID::pbFeaturesSupported, 3) << 8);
    for (const FlagBit& b : kSetAFlags)
        flag(c, b.name, bit(f, b.bit));
    if (bit(f, 3)) {
        publishText(c, AC::ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION, id.text(ID::sOptionRomFWRev));
        decimal(c, AC::ATTR_NAME_OSTREL_OPTION_ROM_FW_BUILD, id.value(ID::wOptionRomFWBuild));
    }
    for (const FlagBit& b : kSetAFlagsAfterRom)
        flag(c, b.name, bit(f, b.bit));
    const bool hotplug = family != AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GLIMMARK || bit(f, 1);
    flag(c, AC::ATTR_NAME_HOTPLUG_SUPPORTED, hotplug);
}

void publishFirmwareBuild(Schema::ArrayController& c, const Payload::Typed<ID>& id) {
    c.Clear(AC::ATTR_NAME_FIRMWARE_BUILD);
    std::string tag;
    const std::uint64_t fixed = id.value(ID::dwFixedStructureLength);
    if (!bit(id.value(ID::dwExtraControllerFlags), 29)) {
        if (id.value(ID::wFirmwareBuildNumber) != 0)
            decimal(c, AC::ATTR_NAME_FIRMWARE_BUILD, id.value(ID::wFirmwareBuildNumber));
        if (fixed > 325) {
            tag = Common::Trim(id.text(ID::sFWTag));
            publishText(c, AC::ATTR_NAME_FIRMWARE_TAG, tag);
        }
    }
    if (fixed > 244) {
        std::string stamp = Common::Trim(id.text(ID::sFirmwareCompileTimeStamp));
        if (!stamp.empty() && !tag.empty())
            stamp += " " + tag;
        publishText(c, AC::ATTR_NAME_FIRMWARE_COMPILE_STAMP, stamp);
    }
}

} // namespace

void ReadArrayControllerInfo::publishIdentifyInfo(Schema::ArrayController& c, const Identify& identify,
                                                  const Features& sf, bool flag) {
    c.InitializeSupport(identify, sf, flag);
    Payload::Typed<ID> id = identifyOf(identify);
    const std::uint64_t yetMore = id.value(ID::dwYetMoreControllerFlags);
    const std::uint64_t activeRom = id.value(ID::bActiveROMStatus);
    const bool zmr = bit(yetMore, 5) && bit(activeRom, 5) && id.value(ID::bDaughterboardType) == 0;
    const std::string family = c.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    decimal(c, AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, physicalDriveCount(identify, c.maxPhysicalUnits()));
    if (c.isDravinMode()) {
        ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_ZMR_MODE, zmr);
        const std::uint64_t safe = id.value(ID::dwMaximumSafeFullStripeSizeMB);
        if (safe != 0) {
            store(c, AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, Core::AttributeValue(static_cast<std::uint64_t>(safe * 2048)));
            store(c, AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB, Core::AttributeValue(static_cast<std::uint64_t>(safe * 1024)));
        }
        store(c, AC::ATTR_NAME_RAID_01_STRIPE_SIZE, Core::AttributeValue(static_cast<std::uint16_t>(id.value(ID::wMaximumRAID01StripeSize))));
        store(c, AC::ATTR_NAME_RAID_45_STRIPE_SIZE, Core::AttributeValue(static_cast<std::uint16_t>(id.value(ID::wMaximumRAID45StripeSize))));
        store(c, AC::ATTR_NAME_RAID_6_STRIPE_SIZE, Core::AttributeValue(static_cast<std::uint16_t>(id.value(ID::wMaximumRAID6StripeSize))));
        ControllerInfo::flag(c, AC::ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS,
                             id.value(ID::bSwappedCableFlags) != 0 || id.value(ID::bMoreSwappedCableFlags) != 0);
        const std::uint64_t memory = id.value(ID::wTotalAvailableMemorySize);
        store(c, AC::ATTR_NAME_CONTROLLER_MEMORY_SIZE, Core::AttributeValue(static_cast<std::uint32_t>(memory * 2048)));
        store(c, AC::ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB, Core::AttributeValue(static_cast<std::uint32_t>(memory * 1024)));
        const std::uint64_t configured = id.value(ID::bConfiguredLogicalDrives);
        decimal(c, AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, configured == 0xFF ? id.value(ID::wExtendedLogicalUnitCount) : configured);
        publishFamilyFeatures(c, id, family);
    }
    publishEncryptionInfo(c, identify, sf, flag);
    const std::uint64_t generation = id.value(ID::bPCIEGeneration);
    if (inSet(kFamilySetB, family) && generation >= 1 && generation <= 4) {
        static const char* const generations[] = {AC::ATTR_VALUE_PCIE_GEN_GEN1, AC::ATTR_VALUE_PCIE_GEN_GEN2,
                                                  AC::ATTR_VALUE_PCIE_GEN_GEN3, AC::ATTR_VALUE_PCIE_GEN_GEN4};
        Core::AttributePublisher::PublishAttribute(
            c, Core::Attribute(AC::ATTR_NAME_PCIE_GEN, Core::AttributeValue(std::string(generations[generation - 1]))));
        if (id.value(ID::bPCIEWidth) != 0)
            Core::AttributePublisher::PublishAttribute(
                c, Core::Attribute(AC::ATTR_NAME_PCIE_WIDTH,
                                   Core::AttributeValue(static_cast<std::uint8_t>(id.value(ID::bPCIEWidth)))));
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, bit(yetMore, 28));
    if (c.isDravinMode()) {
        for (const FlagBit& b : kSecondGroupFlags)
            ControllerInfo::flag(c, b.name, bit(yetMore, b.bit));
        ControllerInfo::flag(c, AC::ATTR_NAME_RECOVERY_ROM_SUPPORTED, !bit(activeRom, 4));
        if (!bit(activeRom, 4))
            store(c, AC::ATTR_NAME_RECOVERY_ROM_ACTIVE_IMAGE,
                  Core::AttributeValue(std::string(bit(activeRom, 0) ? AC::ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_B
                                                                     : AC::ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_A)));
        const std::uint64_t perArray = id.value(ID::wMaximumPhysicalDrivesPerLogicalUnit);
        const std::uint64_t volumes = id.value(ID::wMaximumLogicalDevicesSupported);
        store(c, AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY,
              Core::AttributeValue(static_cast<std::uint16_t>(perArray != 0 ? perArray : c.maxPhysicalUnits())));
        store(c, AC::ATTR_NAME_MAX_LOGICAL_VOLUMES,
              Core::AttributeValue(static_cast<std::uint16_t>(volumes != 0 ? volumes : c.maxLogicalUnits())));
        const std::uint64_t perPort = id.value(ID::bDrivesPerBus);
        decimal(c, AC::ATTR_NAME_DRIVES_PER_PORT, perPort != 0 ? perPort : 256);
    }
    publishFirmwareBuild(c, id);
    unsigned char marketing = 0;
    id.getBytes(ID::cMarketingRevision, &marketing, 1);
    publishText(c, AC::ATTR_NAME_HARDWARE_REVISION,
            marketing >= 'A' && marketing <= 'Z' ? std::string(1, static_cast<char>(marketing))
                                                 : std::string(AC::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN));
    publishText(c, AC::ATTR_NAME_INACTIVE_FIRMWARE_REVISION, id.text(ID::sROMInactiveRev));
    if (id.value(ID::dwFixedStructureLength) > 293)
        publishText(c, AC::ATTR_NAME_FIRMWARE_PART_NUMBER, Common::Trim(id.text(ID::sPartNumber)));
    if (isEvenMoreControllerFlagsValid(identify)) {
        static const char* const checksums[] = {
            AC::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK, AC::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
            AC::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP, AC::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED};
        const std::uint64_t e = id.value(ID::dwEvenMoreControllerFlags) & 0xFF;
        publishText(c, AC::ATTR_NAME_NVRAM_CHECKSUM_STATUS, checksums[e & 3]);
        ControllerInfo::flag(c, AC::ATTR_NAME_IS_TOFU_SUPPORTED, bit(e, 7));
    } else {
        ControllerInfo::flag(c, AC::ATTR_NAME_IS_TOFU_SUPPORTED, false);
    }
    store(c, AC::ATTR_NAME_CPLD_REVISION, Core::AttributeValue(static_cast<std::uint8_t>(id.value(ID::bCPLDRevision))));
    store(c, AC::ATTR_NAME_CPU_REVISION, Core::AttributeValue(static_cast<std::uint8_t>(id.value(ID::bCPURev))));
    std::string ddff(4, '\0');
    id.getBytes(ID::sDDFFVersion, &ddff[0], 4);
    if (ddff == "0101" || ddff == "0201")
        store(c, AC::ATTR_NAME_DDFF_VERSION, Core::AttributeValue(std::string(AC::ATTR_VALUE_DDFF_VERSION_SAS_ONLY)));
    else if (ddff == "0102" || ddff == "0202")
        store(c, AC::ATTR_NAME_DDFF_VERSION, Core::AttributeValue(std::string(AC::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA)));
}

} // namespace Operations
