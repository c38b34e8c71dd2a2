// Subsystem information, the miscellaneous capability flags, surface
// analysis, the disabled-configuration reasons and the abnormal logical
// drive check.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
typedef L::_SUBSYSTEM_PARAMETERS S;
typedef L::_ADDITIONAL_PHYSICAL_PORT_INFO PI;
using namespace ControllerInfo;

bool isOneOf(const std::string& text, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (text == v)
            return true;
    return false;
}

// The index is the value of bRequiredBackupPowerType, so the order is fixed: publishTemperatures
// looks up values below 4 here and treats 1 as the supercap. A new entry also needs the bound in
// that lookup raised.
const char* const kBackupPowerTypes[] = {AC::ATTR_VALUE_BACKUP_POWER_TYPE_NONE, AC::ATTR_VALUE_BACKUP_POWER_TYPE_SUPERCAP,
                                         AC::ATTR_VALUE_BACKUP_POWER_TYPE_BATTERY,
                                         AC::ATTR_VALUE_BACKUP_POWER_TYPE_QRX_VOLTRANE};

// Publishes what it can in stages: the controller reading, then the cache module reading, then the
// backup power type, which takes a command of its own, and last the supercap reading, which may
// depend on that type. A reading of 0 counts as no reading and is not stored.
void publishTemperatures(Schema::ArrayController& c, const Payload::Typed<S>& s, const std::string& family) {
    const std::uint64_t controllerTemperature = s.value(S::bControllerTemperature);
    if (controllerTemperature != 0)
        store(c, AC::ATTR_NAME_CONTROLLER_TEMPERATURE, Core::AttributeValue(static_cast<std::uint8_t>(controllerTemperature)));
    // These two families end here, so they get no cache module or supercap temperature and no
    // backup power type, and the sense command is not sent to them.
    if (isOneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL}))
        return;
    const std::uint64_t cacheTemperature = s.value(S::bCacheModuleTemperature);
    if (cacheTemperature != 0)
        store(c, AC::ATTR_NAME_CACHE_MODULE_TEMPERATURE, Core::AttributeValue(static_cast<std::uint8_t>(cacheTemperature)));
    SenseCacheConfigStatus sense;
    // The command reports into a local result, so its failure merely leaves out the backup power
    // type; the caller gets no sign of it.
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(sense, c, own);
    const bool answered = static_cast<bool>(own);
    // 0xFF stands for no answer: it can't equal 1, so after a failed command the supercap test
    // below rests on the family alone.
    std::uint64_t type = 0xFF;
    if (answered) {
        type = Payload::typed(sense.payload()).value(L::_CACHE_CONFIG_STATUS::bRequiredBackupPowerType);
        store(c, AC::ATTR_NAME_BACKUP_POWER_TYPE,
              Core::AttributeValue(std::string(type < 4 ? kBackupPowerTypes[type] : AC::ATTR_VALUE_BACKUP_POWER_TYPE_UNKNOWN)));
    }
    const std::uint64_t capacitor = s.value(S::bSupercapTemperature);
    const bool always = isOneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX,
                                         AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA});
    // Two families publish a nonzero supercap reading whatever the power type, even when the
    // command failed. The others need type 1: with a reading of 40 and type 2 (battery) nothing is
    // stored.
    if (capacitor != 0 && (always || type == 1))
        Core::AttributePublisher::PublishAttribute(
            c, Core::Attribute(AC::ATTR_NAME_SUPERCAP_TEMPERATURE, Core::AttributeValue(static_cast<std::uint8_t>(capacitor))));
}

} // namespace

// Depends on attributes already being on the controller: firmware family, driver name and the two
// HBA mode flags are read back from it, so whatever publishes them must run first. The values
// themselves come from the subsystem payload.
void ReadArrayControllerInfo::publishSubsystemSystemInfo(Schema::ArrayController& c, const Subsystem& subsystem) {
    Payload::Typed<S> s = Payload::typed(subsystem);
    const std::string wwn = hexField(s, S::bPortName);
    // hexField writes two digits a byte, so eight zero bytes give exactly these 16 zeros and an
    // unset name is left unpublished.
    if (wwn != std::string(16, '0'))
        publishText(c, AC::ATTR_NAME_WWN_PORT, wwn);
    std::string chassis(S::sChassisSerialNumber.size, '\0');
    s.getBytes(S::sChassisSerialNumber, &chassis[0], chassis.size());
    // The set's length is given as 2 because its second character is a NUL, which would otherwise
    // end it. A field of nothing but blanks and NULs yields npos, the largest size, so the
    // comparison fails and nothing is stored.
    if (chassis.find_first_not_of(std::string(" \0", 2)) < chassis.size() - 1)
        store(c, AC::ATTR_NAME_HOST_SERIAL_NUMBER, Core::AttributeValue(chassis));
    const std::string family = c.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    publishText(c, AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, s.text(S::sControllerSerialNumber));
    // Stored even if trimming leaves it empty, unlike the controller serial number above, which
    // publishText drops when empty.
    store(c, AC::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER, Core::AttributeValue(Common::Trim(s.text(S::sCacheSerialNumber))));
    if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL) {
        store(c, AC::ATTR_NAME_OSTREL_HBA_FIRMWARE_REV, Core::AttributeValue(bytesText(s, S::sHBAFirmwareRev)));
        store(c, AC::ATTR_NAME_OSTREL_HBA_MODE_OPTION_ROM_REV, Core::AttributeValue(bytesText(s, S::sHBAModeOptionROMRev)));
    }
    // Upper-casing makes the driver match independent of case, and find accepts the text anywhere
    // in the name. For other drivers the version in the payload is not published.
    const std::string driver = Common::UpperCase(c.getValueFor(AC::ATTR_NAME_DRIVER_NAME));
    if (driver.find("KORPQI") != std::string::npos || driver.find("KORDVMD") != std::string::npos)
        publishText(c, AC::ATTR_NAME_DRIVER_VERSION, s.text(S::sDriverVersion));
    const std::uint64_t internal = s.value(S::bInternalPortCount), external = s.value(S::bExternalPortCount);
    decimal(c, AC::ATTR_NAME_PORTS_INTERNAL, internal);
    decimal(c, AC::ATTR_NAME_PORTS_EXTERNAL, external);
    // The total is kept to one byte: 200 internal and 100 external ports would give 300, published
    // as 44.
    decimal(c, AC::ATTR_NAME_PORTS, (internal + external) & 0xFF);
    if (isOneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL,
                         AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
                         AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
                         AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI}))
        publishTemperatures(c, s, family);

    // The index is the bit number in a port's bConnModeSupport: 0 for RAID, 1 for HBA, 2 for
    // mixed. These starting values stand for a controller without mixed mode: RAID yes, HBA by its
    // attribute, mixed no.
    bool modes[3] = {true, c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MODE_SUPPORTED), false};
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED)) {
        // With mixed mode the ports alone say which modes they support.
        modes[0] = modes[1] = modes[2] = false;
        // Collects the union over the ports: support values 1 and 4 on two ports give RAID and
        // mixed but not HBA. With no port entries all three stay false. Returning true keeps the
        // visit going to the last entry.
        forEachPort(s, [&modes](const Payload::Typed<PI>& entry) {
            const std::uint64_t support = entry.value(PI::bConnModeSupport);
            for (unsigned int n = 0; n < 3; ++n)
                modes[n] = modes[n] || bit(support, n);
            return true;
        });
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID, modes[0]);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA, modes[1]);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED, modes[2]);
}

namespace {

typedef L::_SENSE_FEATURE_PAGE_C_MISC_SUB_PAGE_1 MP;

// One miscellaneous flag: its page byte, bit and the page length it needs,
// and its identify source.
enum MiscIdentify { NONE, FEATURE_118, FEATURE_122, CONTROLLER_FLAGS, EVEN_MORE, EXTRA };
struct MiscRow {
    const char* name;
    // Points to the field's descriptor in the layout, not to page data; the byte is read through
    // the page at publishing time.
    const Payload::Field<MP, Payload::Kind::BYTE>* member;
    unsigned int pageBit;
    // Smallest page length at which the flag counts; a shorter page turns it off even if the bit
    // is set.
    unsigned int length;
    MiscIdentify identify;
    unsigned int identifyBit;
};
// Positions matter: publishControllerMiscInfo picks row 0 and rows 1 to 5 by index, so new rows
// belong at the end unless those tests change too.
const MiscRow kMiscRows[] = {
    {AC::ATTR_NAME_SIGNED_FIRMWARE_REQUIRED, &MP::bFlags2, 5, 2, NONE, 0},
    {AC::ATTR_NAME_VOD_SUPPORTED, &MP::bFlags2, 0, 2, FEATURE_118, 2},
    {AC::ATTR_NAME_ACE_SUPPORTED, &MP::bFlags2, 1, 2, FEATURE_118, 4},
    {AC::ATTR_NAME_MOVE_LUN_SUPPORTED, &MP::bFlags2, 3, 2, FEATURE_122, 2},
    {AC::ATTR_NAME_LUN_PROFILING_SUPPORTED, &MP::bFlags2, 4, 2, FEATURE_122, 4},
    {AC::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL, &MP::bFlags1, 4, 1, EVEN_MORE, 4},
    {AC::ATTR_NAME_DIAGNOSTIC_MODE_ENABLED, &MP::bFlags1, 0, 1, CONTROLLER_FLAGS, 1},
    {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED, &MP::bFlags2, 6, 2, EXTRA, 20},
    {AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED, &MP::bFlags2, 7, 2, EXTRA, 21},
    {AC::ATTR_NAME_CLEAR_NVRAM_SUPPORTED, &MP::bFlags3, 0, 4, NONE, 0},
    {AC::ATTR_NAME_FAMILY_ID_SUPPORTED, &MP::bFlags3, 1, 4, NONE, 0},
    {AC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED, &MP::bFlags3, 2, 4, NONE, 0},
    {AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, &MP::bFlags3, 7, 4, NONE, 0},
    {AC::ATTR_NAME_FLASH_CONTROLLER_ONCE, &MP::bFlags3, 6, 4, NONE, 0},
    {AC::ATTR_NAME_PERSISTENT_EVENT_LOG_SUPPORTED, &MP::bFlags4, 0, 8, NONE, 0},
};

// Gives a row's flag from the identify data, used when the caller does not choose the feature
// page. Rows without an identify source yield false and are thus published as FALSE, not left out.
bool miscFromIdentify(const Schema::ArrayController& c, const ReadArrayControllerInfo::Identify& identify,
                      const MiscRow& row) {
    Payload::Typed<ID> id = identifyOf(identify);
    switch (row.identify) {
    case NONE: return false;
    case FEATURE_118:
        // The first source is byte 0 of pbFeaturesSupported, the next one byte 4 of the same
        // field. For VOD one controller model also counts as supporting it by name, whatever the
        // bit says, which needs the controller name published beforehand.
        return bit(id.valueAt(ID::pbFeaturesSupported, 0), row.identifyBit) ||
               (row.name == AC::ATTR_NAME_VOD_SUPPORTED &&
                c.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME) == AC::ATTR_VALUE_CONTROLLER_NAME_MDL028);
    case FEATURE_122: return bit(id.valueAt(ID::pbFeaturesSupported, 4), row.identifyBit);
    case CONTROLLER_FLAGS: return bit(id.value(ID::bControllerFlags), row.identifyBit);
    case EVEN_MORE:
        // The validity check comes first, so the flags word has a say only where the identify data
        // is known to carry it. The extra flags below follow the same pattern.
        return ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(identify) &&
               bit(id.value(ID::dwEvenMoreControllerFlags), row.identifyBit);
    case EXTRA:
        return ReadArrayControllerInfo::isExtraControllerFlagsValid(identify) &&
               bit(id.value(ID::dwExtraControllerFlags), row.identifyBit);
    }
    return false;
}

} // namespace

// The flag parameter chooses one source for all rows: the feature page if true, the identify data
// if false. There is no falling back, so with the flag true and the page absent every row that
// isn't skipped is published as FALSE.
void ReadArrayControllerInfo::publishControllerMiscInfo(Schema::ArrayController& c, const Identify& id,
                                                        const Features& sf, bool flag) {
    Page page(sf, 0x0C, 1);
    const std::size_t rows = sizeof(kMiscRows) / sizeof(kMiscRows[0]);
    for (std::size_t i = 0; i < rows; ++i) {
        const MiscRow& row = kMiscRows[i];
        // The first row has no identify source; the next five are array-mode flags.
        if ((i == 0 && !flag) || (i >= 1 && i <= 5 && !c.isDravinMode()))
            continue;
        // The row's own length test replaces the page bound, which is why the unbounded view is
        // enough. With a page length of 2, rows on bFlags1 and bFlags2 can be on, while those on
        // bFlags3, needing 4, come out FALSE.
        const bool on = flag ? page.found() && page.length() >= row.length &&
                                   bit(page.unbounded<MP>().value(*row.member), row.pageBit)
                             : miscFromIdentify(c, id, row);
        ControllerInfo::flag(c, row.name, on);
    }
}

void ReadArrayControllerInfo::publishSurfaceStatusInfo(Schema::ArrayController& c, const Identify& identify,
                                                       const SurfaceStatus& surface) {
    typedef L::_SURFACE_STATUS SS;
    static const char* const cleared[] = {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED,
                                          AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT,
                                          AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT};
    // Clearing comes before both early returns, so values from an earlier reading don't survive
    // when this one has nothing to put in their place.
    for (const char* name : cleared)
        c.Clear(name);
    if (bit(identifyOf(identify).value(ID::dwYetMoreControllerFlags), 11))
        return;
    Payload::Typed<SS> s = Payload::typed(surface);
    const std::uint64_t delay = s.value(SS::wSurfaceDelay);
    decimal(c, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, delay);
    // Integer division drops the remainder: an extended delay of 305 gives 30 here, and anything
    // below 10 gives 0, including the 1 that marks aggressive mode.
    decimal(c, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, delay / 10);
    ControllerInfo::flag(c, AC::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, delay == 1);
    // The structure must report a length of at least 1448 before the scan limit is believed, and a
    // limit of 1 means no parallel scanning. Otherwise both counts stay cleared.
    const bool parallel = s.value(SS::dwFixedStructureLength) > 1447 && s.value(SS::bMaxParallelScanLimit) > 1;
    ControllerInfo::flag(c, AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, parallel);
    if (!parallel)
        return;
    decimal(c, AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, s.value(SS::bCurrentParallelScanLimit));
    decimal(c, AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, s.value(SS::bMaxParallelScanLimit));
}

namespace {

// The disabled-configuration checks in order; within one check only its
// first set bit counts, and a later check wins over an earlier one.
enum SwapWord { SWAPPED, MORE_SWAPPED, YET_MORE_SWAPPED };
struct ConfigReason {
    // Groups rows into one check. Numbers start at 1 because 0 means no match yet in
    // publishDisabledConfigInfo.
    unsigned int check;
    SwapWord word;
    unsigned int bit;
    const char* reason;
};
// Rows of one check must stay next to each other, since the loop remembers just the last check
// that matched.
const ConfigReason kConfigReasons[] = {
    {1, SWAPPED, 2, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG},
    {2, SWAPPED, 5, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
    {2, SWAPPED, 6, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED},
    {2, SWAPPED, 7, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE},
    {3, MORE_SWAPPED, 3, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID},
    {3, MORE_SWAPPED, 4, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID},
    {4, MORE_SWAPPED, 6, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED},
    {5, YET_MORE_SWAPPED, 2, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR},
    {5, YET_MORE_SWAPPED, 3, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES},
    {5, YET_MORE_SWAPPED, 4, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR},
    {5, YET_MORE_SWAPPED, 5, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID},
    {5, YET_MORE_SWAPPED, 6, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR},
    {5, YET_MORE_SWAPPED, 12, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED},
};

} // namespace

// Reduces three identify words to a single status by walking the table once; the status stays OK
// if no row matches.
void ReadArrayControllerInfo::publishDisabledConfigInfo(Schema::ArrayController& c, const Identify& identify) {
    Payload::Typed<ID> id = identifyOf(identify);
    // The order must follow SwapWord, whose values index this array.
    const std::uint64_t words[] = {id.value(ID::bSwappedCableFlags), id.value(ID::bMoreSwappedCableFlags),
                                   id.value(ID::wYetMoreSwappedCableFlags)};
    std::string status = AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK;
    unsigned int matched = 0;
    for (const ConfigReason& r : kConfigReasons) {
        // Example: bits 5 and 6 of the first word give the maximum volumes reason, as the second
        // row of check 2 is skipped. If bit 6 of the second word is set as well, check 4 replaces
        // it with the redundant paths reason.
        if (r.check != matched && bit(words[r.word], r.bit)) {
            status = r.reason;
            matched = r.check;
        }
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES, bit(words[YET_MORE_SWAPPED], 9));
    // Published just when set, so its absence stands for no; the flag before it is published
    // either way.
    if (bit(words[YET_MORE_SWAPPED], 10))
        ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE, true);
    store(c, AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, Core::AttributeValue(status));
}

// Looks for one abnormal drive, first by asking the drives and then in the identify flags. The
// attribute is present as TRUE or absent, never FALSE, hence the clearing at the start.
void ReadArrayControllerInfo::checkForAbnormalLogicalDriveStatus(Schema::ArrayController& c, const Identify& identify,
                                                                 unsigned short logicalDrives) {
    typedef L::_LOGICAL_DRIVE_STATUS LS;
    c.Clear(AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE);
    bool abnormal = false;
    // The count merely decides whether to ask at all. The loop covers every index up to the
    // controller's maximum, so drive numbers may have gaps, and it stops at the first abnormal
    // drive to spare further commands.
    if (logicalDrives != 0) {
        const unsigned short units = c.maxLogicalUnits();
        for (unsigned short index = 0; index < units && !abnormal; ++index) {
            SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(index);
            // An index that gives no answer is passed over and does not count as abnormal.
            if (!sense(c))
                continue;
            const std::uint64_t status = Payload::typed(sense.payload()).value(LS::bUnitStatus);
            abnormal = status == 6 || status == 7;
        }
    }
    // The mask 0x1800 is bits 11 and 12; either is enough. This test also runs when there are no
    // logical drives or none of them answered.
    if (!abnormal)
        abnormal = (identifyOf(identify).value(ID::wYetMoreSwappedCableFlags) & 0x1800) != 0;
    if (abnormal)
        ControllerInfo::flag(c, AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, true);
}

} // namespace Operations
