// Firmware version and the feature-page flags: software RAID, backup, I/O,
// SMR, requery, reboot reasons, parameter features, NVMe, backplane
// discovery protocol, manufacturing data; the RAID support flags; the
// connectivity flags and the controller and HBA mode.

#include <cstdlib>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
using namespace ControllerInfo;
// Gives the free helper functions short access to the validity checks of the class.
typedef ReadArrayControllerInfo RACI;

// The flag of a one-byte page member, when the page counts.
template <class P>
bool pageBit(const ReadArrayControllerInfo::Features& sf, unsigned char page, unsigned char subpage,
             const Payload::Field<P, Payload::Kind::BYTE>& member, unsigned int n) {
    // A page that does not count answers false before its data is touched, so callers need no
    // check of their own.
    Page p(sf, page, subpage);
    return p.counts() && bit(p.data<P>().value(member), n);
}

std::string trimmedField(const Payload::Typed<ID>& id, const Payload::Field<ID, Payload::Kind::CHAR>& field) {
    return Common::Trim(id.text(field));
}

// Returns the full width of the field with its padding. Callers that compare or take the text
// apart have to trim it first, as publishFirmwareVersion does.
std::string rawField(const Payload::Typed<ID>& id, const Payload::Field<ID, Payload::Kind::CHAR>& field) {
    std::string text(field.size, '\0');
    id.getBytes(field, &text[0], field.size);
    return text;
}

// The leading decimal number of a text, in single precision.
float leadingNumber(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

} // namespace

// Picks the running and the pending version from several candidates, where a later one replaces an
// earlier one. The result is read back as an attribute by publishCommandInfo, so this must run
// before it when the identify fallback is in use.
void ReadArrayControllerInfo::publishFirmwareVersion(Schema::ArrayController& controller,
                                                     const std::string& controllerName, const Identify& identify) {
    Payload::Typed<ID> id = identifyOf(identify);
    std::string version = rawField(id, ID::sRAMFirmwareRev);
    std::string pending = rawField(id, ID::sROMFirmwareRev);
    // The tag replaces the revision field when this bit is set, and the family rule below then
    // works on the tag.
    if (bit(id.value(ID::dwExtraControllerFlags), 29))
        version = trimmedField(id, ID::sFWTag);
    if (WriteAllowedControllerDiscovery::controllerNameToFamilyString(controllerName) ==
        AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR) {
        const std::string t = Common::Trim(version);
        // For this family four characters are two digits before the point and two after it,
        // without a leading zero: 0123 becomes 1.23 and 1234 becomes 12.34. A text of another
        // length stays as it is.
        if (t.size() == 4)
            version = (t[0] == '0' ? std::string() : t.substr(0, 1)) + t.substr(1, 1) + "." + t.substr(2, 2);
    }
    // Structures longer than 455 have a field of their own for the pending version. Shorter ones
    // use the ROM revision read above.
    if (id.value(ID::dwFixedStructureLength) > 455)
        pending = id.text(ID::sPendingFirmwareVersion);
    publishText(controller, AC::ATTR_NAME_FIRMWARE_VERSION, version);
    // Removed first so that a pending version from an earlier reading cannot remain beside the new
    // running version.
    controller.Clear(AC::ATTR_NAME_FIRMWARE_VERSION_PENDING);
    publishText(controller, AC::ATTR_NAME_FIRMWARE_VERSION_PENDING, Common::Trim(pending));
}

// The flag chooses between the feature page and a bit of the identify data. The attribute is an
// input elsewhere: publishRAIDSupport and the cache check in publishAcceleratorInfo read it back,
// so it has to be published before them.
void ReadArrayControllerInfo::publishSoftwareRAIDInfo(Schema::ArrayController& c, const Identify& id,
                                                      const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_A_SOFTWARE_RAID_SUB_PAGE_1 P;
    ControllerInfo::flag(c, AC::ATTR_NAME_IS_SOFTWARE_RAID,
                         flag ? pageBit<P>(sf, 0x0A, 1, P::bFlags1, 0)
                              : bit(identifyOf(id).value(ID::dwYetMoreControllerFlags), 26));
}

// Same choice of source as for software RAID. With the flag set the identify bit is not consulted,
// even if the page does not count.
void ReadArrayControllerInfo::publishControllerBackupInfo(Schema::ArrayController& c, const Identify& id,
                                                          const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1 P;
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                         flag ? pageBit<P>(sf, 3, 1, P::bFlags, 0)
                              : bit(identifyOf(id).value(ID::dwYetMoreControllerFlags), 27));
}

// Has no identify source, so without feature pages the answer is a plain false rather than a
// missing attribute.
void ReadArrayControllerInfo::publishTurmalekInfo(Schema::ArrayController& c, const Identify&, const Features& sf,
                                                  bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_B_TURMALEK_SUB_PAGE_1 P;
    ControllerInfo::flag(c, AC::ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED, flag && pageBit<P>(sf, 0x0B, 1, P::bFlags1, 0));
}

void ReadArrayControllerInfo::publishIdentifyControllerSupportInfo(Schema::ArrayController& c, const Identify&,
                                                                   const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER P;
    // Any length other than zero counts: bit 1 lies in the first byte.
    Page page(sf, 0x0E, 4);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS,
                         flag && page.counts() && bit(page.unbounded<P>().value(P::bFlags1), 1));
}

void ReadArrayControllerInfo::publishControllerParamsInfo(Schema::ArrayController& c, const Identify&,
                                                          const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS P;
    // The position in this list is the bit number in the page's flag byte, from 0 to 3, so the
    // order is part of the decoding.
    static const char* const names[] = {AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED,
                                        AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED,
                                        AC::ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED,
                                        AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED};
    for (unsigned int n = 0; n < 4; ++n)
        ControllerInfo::flag(c, names[n], flag && pageBit<P>(sf, 0x0E, 5, P::bFlags1, n));
}

void ReadArrayControllerInfo::publishControllerIOInfo(Schema::ArrayController& c, const Identify& id,
                                                      const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_1 P;
    // Advanced writes have no identify source and stay false on that path. If the identify flags
    // are not valid either, all three stay false.
    bool scheduler = false, bypass = false, writes = false;
    if (flag) {
        scheduler = pageBit<P>(sf, 8, 1, P::bFlags, 0);
        bypass = pageBit<P>(sf, 8, 1, P::bFlags, 1);
        writes = pageBit<P>(sf, 8, 1, P::bFlags, 3);
    } else if (isEvenMoreControllerFlagsValid(id)) {
        const std::uint64_t evenMore = identifyOf(id).value(ID::dwEvenMoreControllerFlags);
        scheduler = bit(evenMore, 30);
        // On the identify path the bypass bit also needs the global capability mask. The page bit
        // above is taken as it stands.
        bypass = bit(evenMore, 17) && Interface::StorageMod::GlobalCapabilityMaskClass::m_PathoraSupport;
    }
    // Outside this mode none of the three attributes is written, and existing ones are not
    // cleared.
    if (!c.isDravinMode())
        return;
    ControllerInfo::flag(c, AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, scheduler);
    ControllerInfo::flag(c, AC::ATTR_NAME_IO_BYPASS_SUPPORTED, bypass);
    ControllerInfo::flag(c, AC::ATTR_NAME_IO_ACCEL_ADVANCED_WRITES_SUPPORTED, writes);
}

void ReadArrayControllerInfo::publishCommandInfo(Schema::ArrayController& c, const Identify&, const Features& sf,
                                                 bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT P;
    bool requery = false;
    if (flag) {
        Page page(sf, 0x0E, 2);
        // The detail bits are looked at only if the page was found with at least two bytes, so a
        // shorter page means no support.
        requery = page.found() && page.length() >= 2 && bit(page.unbounded<P>().value(P::dwDetailBitsSupported), 0);
    } else {
        // Without feature pages the answer comes from attributes published earlier: certain
        // controller names, or one firmware family from version 4.5 on. Names are matched as
        // substrings, so a prefix covers all models that share it. Controller name, family and
        // firmware version must be on the controller by now, otherwise the result is false.
        const std::string name = c.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
        requery = name.find("ATTR_VALUE_CONTROLLER_NAME_VOSK_") != std::string::npos ||
                  name.find("ATTR_VALUE_CONTROLLER_NAME_MDL110") != std::string::npos ||
                  (c.hasAttribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY) &&
                   c.hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION) &&
                   c.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY)
                           .find("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH") != std::string::npos &&
                   leadingNumber(c.getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION)) >= 4.5f);
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED, requery);
}

void ReadArrayControllerInfo::publishNVMEInfo(Schema::ArrayController& c, const Identify&, const Features& sf,
                                              bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_D_NVME_SUB_PAGE_1 P;
    Page page(sf, 0x0D, 1);
    Payload::Typed<P> data = page.unbounded<P>();
    const std::uint64_t flags = data.value(P::bNVMeFlags);
    // The flag byte is read above without a check, so it may be used only where this test holds.
    // The method therefore returns right after publishing a false.
    const bool nvme = flag && page.found() && bit(flags, 0);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME, nvme);
    if (!nvme)
        return;
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION, bit(flags, 1));
    // The maximum strip size goes with configuration support. Without that bit the attribute is
    // not written, so a reader has to check the configuration flag first.
    if (bit(flags, 1))
        store(c, AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB,
              Core::AttributeValue(static_cast<std::uint16_t>(data.value(P::wMaxNVMeStripSize))));
}

void ReadArrayControllerInfo::publishBackplaneDiscoveryProtocolInfo(Schema::ArrayController& c, const Identify&,
                                                                    const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL P;
    Page page(sf, 0x0E, 7);
    // Without the page a single false is published. The command flags are not written in that
    // case, so their absence is normal.
    if (!flag || !page.found()) {
        ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG, false);
        return;
    }
    // Listed in bit order, 0 to 3, as the loop below tests them. A mask of 0x05 turns on the first
    // and the third command.
    static const char* const commands[] = {AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT,
                                           AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_NEXT_REBOOT,
                                           AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_SET_NEXT_REBOOT,
                                           AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS};
    // Starts as false whenever the protocol can be configured. Nothing in the page is used for it.
    ControllerInfo::flag(c, AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL, false);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG, true);
    const std::uint64_t supported = page.unbounded<P>().value(P::bSupportedSubCommands);
    for (unsigned int n = 0; n < 4; ++n)
        ControllerInfo::flag(c, commands[n], bit(supported, n));
}

void ReadArrayControllerInfo::publishManufacturingDataInfo(Schema::ArrayController& c, const Identify&,
                                                           const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_8_MANUFACTURING_DATA P;
    Page page(sf, 0x0E, 8);
    // Only an identifier of exactly 1 selects the OEM1 format. A missing page, a cleared flag or
    // any other number gives the default format, so the attribute is always written.
    const bool oem1 = flag && page.found() && page.unbounded<P>().value(P::bOEMID) == 1;
    store(c, AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
          Core::AttributeValue(std::string(oem1 ? AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1
                                                : AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT)));
}

namespace {

// One RAID support row: its page source (member index into the page's
// bytes 4, 5, 6 or the bitmap at 8, and the bit) and its identify source.
enum RaidSource { FLAGS, FLAGS2, SPARES, BITMAP };
// The FEATURE names count from 118 for byte 0 of the supported features: 119 is byte 1, 122 byte 4
// and 123 byte 5. YET_MORE_CLEAR reads its bit inverted, and NEVER stands for a feature that the
// identify data cannot report.
enum IdentifySource { EXTRA, EVEN_MORE, YET_MORE, YET_MORE_CLEAR, FEATURE_118, FEATURE_119, FEATURE_122, FEATURE_123,
                      RAID6, NEVER };
// Describes one attribute with both of its sources, so that a new flag is a new table row and not
// new code.
struct RaidRow {
    const char* name;
    RaidSource page;
    unsigned int pageBit;
    IdentifySource identify;
    // Not used by RAID6 and NEVER, where the rows hold 0.
    unsigned int identifyBit;
    // Takes effect only with the identify source. The page source does not look at it.
    bool notSoftwareRaid;
};
// The last row is special by position: publishRAIDSupport publishes it outside Dravin mode as
// well, so new rows belong above it. Some rows share both sources on purpose of the mapping, such
// as parity RAID and degraded performance optimization, and then always get the same value.
const RaidRow kRaidRows[] = {
    {AC::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED, FLAGS2, 2, EXTRA, 2, false},
    {AC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, SPARES, 0, EVEN_MORE, 18, false},
    {AC::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND, FLAGS, 4, YET_MORE, 2, false},
    {AC::ATTR_NAME_MPG_SUPPORTED, FLAGS, 0, YET_MORE, 4, false},
    {AC::ATTR_NAME_PARITY_RAID_SUPPORTED, FLAGS2, 4, YET_MORE_CLEAR, 0, false},
    {AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED, FLAGS2, 4, YET_MORE_CLEAR, 0, false},
    {AC::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, BITMAP, 10, FEATURE_123, 0, false},
    {AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, FLAGS, 6, FEATURE_118, 6, true},
    {AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED, FLAGS, 7, FEATURE_122, 6, true},
    {AC::ATTR_NAME_IS_RQX_SUPPORTED, BITMAP, 4, RAID6, 0, false},
    {AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED, BITMAP, 4, RAID6, 0, false},
    {AC::ATTR_NAME_RAID_50_SUPPORTED, BITMAP, 7, FEATURE_119, 2, false},
    {AC::ATTR_NAME_RAID_60_SUPPORTED, BITMAP, 8, FEATURE_119, 4, false},
    {AC::ATTR_NAME_4K_RAID_SUPPORTED, FLAGS2, 5, NEVER, 0, false},
    {AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED, FLAGS2, 6, EXTRA, 24, false},
    {AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, FLAGS, 1, EXTRA, 3, false},
};

bool raidFromPage(const Page& page, const RaidRow& row) {
    typedef L::_SENSE_FEATURE_PAGE_2_RAID_SUB_PAGE_1 P;
    Payload::Typed<P> d = page.data<P>();
    switch (row.page) {
    case FLAGS: return bit(d.value(P::bFlags), row.pageBit);
    case FLAGS2: return bit(d.value(P::bFlags2), row.pageBit);
    case SPARES: return bit(d.value(P::bFlagsForSpares), row.pageBit);
    // The bitmap lies behind the flag bytes, so it needs a longer page than they do. A page
    // shorter than five bytes reports these RAID levels as unsupported instead of failing.
    case BITMAP: return page.length() >= 5 && bit(Payload::Typed<P>(page.unbounded<P>()).value(P::dwRAIDLevelSupportBitmap), row.pageBit);
    }
    return false;
}

bool raidFromIdentify(const ReadArrayControllerInfo::Identify& identify, const RaidRow& row, bool softwareRaid) {
    Payload::Typed<ID> id = identifyOf(identify);
    const std::uint64_t raid6 = id.value(ID::bRAID6Support);
    bool on = false;
    switch (row.identify) {
    // The validity check stands before the bit test here and in the next case. Identify data that
    // does not hold the field means unsupported.
    case EXTRA: on = RACI::isExtraControllerFlagsValid(identify) && bit(id.value(ID::dwExtraControllerFlags), row.identifyBit); break;
    case EVEN_MORE: on = RACI::isEvenMoreControllerFlagsValid(identify) && bit(id.value(ID::dwEvenMoreControllerFlags), row.identifyBit); break;
    case YET_MORE: on = bit(id.value(ID::dwYetMoreControllerFlags), row.identifyBit); break;
    // A set bit means the feature is missing here, so zero reads as supported.
    case YET_MORE_CLEAR: on = !bit(id.value(ID::dwYetMoreControllerFlags), row.identifyBit); break;
    case FEATURE_118: on = bit(id.valueAt(ID::pbFeaturesSupported, 0), row.identifyBit); break;
    case FEATURE_119: on = bit(id.valueAt(ID::pbFeaturesSupported, 1), row.identifyBit); break;
    case FEATURE_122: on = bit(id.valueAt(ID::pbFeaturesSupported, 4), row.identifyBit); break;
    case FEATURE_123: on = bit(id.valueAt(ID::pbFeaturesSupported, 5), row.identifyBit); break;
    // Both ends belong to the range: 0xC0 and 0xC9 mean support, 0xBF and 0xCA do not.
    case RAID6: on = raid6 >= 0xC0 && raid6 <= 0xC9; break;
    case NEVER: on = false; break;
    }
    // The split mirror rows are turned off for software RAID even if their identify bit is set.
    return on && !(row.notSoftwareRaid && softwareRaid);
}

} // namespace

void ReadArrayControllerInfo::publishRAIDSupport(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                                 bool flag) {
    // All rows are cleared, not just those written below. After a change out of Dravin mode the
    // skipped flags are then gone instead of keeping their old values.
    for (const RaidRow& row : kRaidRows)
        c.Clear(row.name);
    // Read from the attribute that publishSoftwareRAIDInfo stores, so that method has to run
    // first. A missing attribute counts as not software RAID.
    const bool softwareRaid = c.hasAttributeAndIs(AC::ATTR_NAME_IS_SOFTWARE_RAID, AC::ATTR_VALUE_IS_SOFTWARE_RAID_TRUE);
    Page page(sf, 2, 1);
    const std::size_t rows = sizeof(kRaidRows) / sizeof(kRaidRows[0]);
    for (std::size_t i = 0; i < rows; ++i) {
        const RaidRow& row = kRaidRows[i];
        // Outside Dravin mode every row but the last is skipped, so only the flag for clearing the
        // configuration remains.
        if (i + 1 < rows && !c.isDravinMode())
            continue;
        // With the flag set, a page that does not count gives false for the row. It does not fall
        // back to the identify data.
        ControllerInfo::flag(c, row.name, flag ? page.counts() && raidFromPage(page, row) : raidFromIdentify(id, row, softwareRaid));
    }
}

namespace {

const char* const kRateLimitDefaults[] = {
    AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_1G, AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_3G,
    AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_6G, AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_12G,
    AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_24G};

// Codes 8 to 12 map to table positions 0 to 4, so code 10 gives 6G. Zero is a valid answer meaning
// not set, while any other code gives an empty text.
std::string rateLimitDefault(std::uint64_t code) {
    if (code == 0)
        return AC::ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_NOT_SET;
    return code >= 8 && code <= 12 ? kRateLimitDefaults[code - 8] : "";
}

} // namespace

void ReadArrayControllerInfo::publishControllerConnectivityInfo(Schema::ArrayController& c, const Identify& identify,
                                                                const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_5_CONNECTIVITY_SUB_PAGE_1 P;
    // Shares its positions with the array of results below. Both sources fill that array by index,
    // so a name can move only together with its index in both branches.
    static const char* const names[] = {
        AC::ATTR_NAME_DUAL_DOMAIN_SUPPORTED, AC::ATTR_NAME_DUAL_DOMAIN_ENABLED, AC::ATTR_NAME_MULTI_PATH_SUPPORTED,
        AC::ATTR_NAME_ZONING_ENABLED, AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED,
        AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, AC::ATTR_NAME_LONG_BOX_CONNECTOR_NAME_SUPPORTED,
        AC::ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED, AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED};
    bool on[9] = {false, false, false, false, false, false, false, false, false};
    Page page(sf, 5, 1);
    if (flag) {
        if (page.counts()) {
            Payload::Typed<P> d = page.data<P>();
            const std::uint64_t f = d.value(P::bFlags), f2 = d.value(P::bFlags2);
            // Flag bits for the first six names. One bit answers for the first three, so the page
            // reports dual domain support, dual domain enabled and multiple paths together: 0x01
            // turns on all three, 0x02 only zoning.
            const unsigned int bits[] = {0, 0, 0, 1, 3, 4};
            for (unsigned int i = 0; i < 6; ++i)
                on[i] = bit(f, bits[i]);
            on[6] = bit(f2, 0);
            on[7] = bit(f2, 1);
            on[8] = bit(f2, 4);
        }
    } else {
        Payload::Typed<ID> id = identifyOf(identify);
        const std::uint64_t yetMore = id.value(ID::dwYetMoreControllerFlags);
        const bool extraValid = isExtraControllerFlagsValid(identify);
        // Zero stands in for a field that is not valid, so the bit tests below all come out false
        // without a check at each one.
        const std::uint64_t extra = extraValid ? id.value(ID::dwExtraControllerFlags) : 0;
        on[0] = bit(id.valueAt(ID::pbFeaturesSupported, 1), 6);
        on[1] = bit(id.valueAt(ID::pbFeaturesSupported, 1), 7);
        on[2] = bit(yetMore, 17);
        on[3] = bit(yetMore, 19);
        on[4] = bit(extra, 15);
        on[5] = bit(extra, 4);
        // The last two results, rate limit and boot connector, have no identify source and stay
        // false on this path.
        on[6] = bit(extra, 25);
    }
    for (unsigned int i = 0; i < 8; ++i)
        ControllerInfo::flag(c, names[i], on[i]);
    // True only if the page was asked for and counts, which is what allows its data to be used
    // here. The default and the bitmap are left out otherwise.
    if (on[7]) {
        Payload::Typed<P> d = page.unbounded<P>();
        store(c, AC::ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_DEFAULT,
              Core::AttributeValue(rateLimitDefault(d.value(P::bHighRateLimitDefault))));
        store(c, AC::ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_BITMAP,
              Core::AttributeValue(static_cast<std::uint32_t>(d.value(P::bSupportedHighRateBitmap))));
    }
    ControllerInfo::flag(c, names[8], on[8]);
}

// Works in two stages. The support flags and the current mode come from the identify data alone.
// The threshold and the NVRAM settings need a command to the controller, which is sent only if
// some HBA mode is supported and the stage before did not end the method.
void ReadArrayControllerInfo::publishControllerAndHBAModeInfo(Schema::ArrayController& c, const Identify& identify,
                                                              const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_1_CACHE_SUB_PAGE_1 P;
    typedef L::_CONTROLLER_PARAMETERS CP;
    Payload::Typed<ID> id = identifyOf(identify);
    const bool extraValid = isExtraControllerFlagsValid(identify);
    const std::uint64_t extra = extraValid ? id.value(ID::dwExtraControllerFlags) : 0;
    const bool hba = bit(id.value(ID::dwYetMoreControllerFlags), 25);
    const bool korHba = bit(extra, 5);
    const bool mixed = bit(extra, 12);
    ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MODE_SUPPORTED, hba);
    ControllerInfo::flag(c, AC::ATTR_NAME_KOR_HBA_MODE_SUPPORTED, korHba);
    ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, mixed);
    // Mixed mode support decides the mode by itself, and the mode field is then not looked at. If
    // that field is not valid either, no mode is stored.
    if (mixed) {
        store(c, AC::ATTR_NAME_CONTROLLER_MODE, Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_MODE_MIXED)));
    } else if (Schema::ArrayController::isControllerModeFieldValid(identify)) {
        static const char* const modes[] = {AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN, AC::ATTR_VALUE_CONTROLLER_MODE_HBA};
        const std::uint64_t mode = id.value(ID::bCurrentControllerMode);
        store(c, AC::ATTR_NAME_CONTROLLER_MODE,
              Core::AttributeValue(std::string(mode < 2 ? modes[mode] : AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN)));
        // An unknown mode ends the method here, before the command is sent, so none of the later
        // attributes are written.
        if (mode >= 2)
            return;
    }
    if (!hba && !korHba && !mixed)
        return;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    // Local to this method: a failed command ends it early without being reported to the caller,
    // and the support flags published above remain.
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(sense, c, own);
    if (!static_cast<bool>(own))
        return;
    Payload::Typed<CP> parameters = Payload::typed(sense.payload());
    Page page(sf, 1, 1);
    ControllerInfo::flag(c, AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED,
                         flag && page.counts() && bit(page.data<P>().value(P::bFlags), 3));
    // Reads back the flag stored just above, so the size is published only together with a true
    // flag.
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED)) {
        const std::uint64_t limit = parameters.value(CP::dwBigBlockCacheLineBypassLimit);
        // A limit of zero is published as 65. Any other limit is passed on unchanged.
        store(c, AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE,
              Core::AttributeValue(static_cast<std::uint32_t>(limit == 0 ? 65 : limit)));
    }
    // With mixed mode support the NVRAM flags are not evaluated, so the changed, enabled and
    // pending attributes are not written.
    if (mixed)
        return;
    const std::uint64_t nvram = parameters.value(CP::bNVRAMFlags);
    // Any difference between the flags at power-up and the present ones counts as a change, not
    // just one in the two mode bits.
    ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MODE_CHANGED, id.value(ID::bPowerUpNVRAMFlags) != nvram);
    // Without the KOR variant bits 2 and 3 are not told apart: either one means that HBA mode is
    // enabled. With it, bit 3 is HBA mode and bit 2 mixed mode.
    if (!korHba) {
        ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MODE_ENABLED, (nvram & 0x0C) != 0);
        return;
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MODE_ENABLED, bit(nvram, 3));
    ControllerInfo::flag(c, AC::ATTR_NAME_HBA_MIXED_MODE_ENABLED, bit(nvram, 2));
    // Only bits 2 and 3 count. Bit 3 alone (0x08) is pending HBA mode and neither bit is Dravin
    // mode. Bit 2 alone (0x04) or both (0x0C) read as unknown.
    const std::uint64_t pending = nvram & 0x0C;
    store(c, AC::ATTR_NAME_PENDING_CONTROLLER_MODE,
          Core::AttributeValue(std::string(pending == 0x08   ? AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA
                                           : pending == 0x00 ? AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_DRAVIN
                                                             : AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN)));
}

} // namespace Operations
