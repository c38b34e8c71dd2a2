// The cache module (accelerator) status and its batteries, SSD caching
// support with its limits and memory, and the backup power history.

#include <cstdlib>

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LDN = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
typedef L::_CACHE_CONFIG_STATUS CS;
using namespace ControllerInfo;

// The cache state a disable code gives, and whether it marks the controller.
struct DisableReason {
    // Attribute text published as the cache state when the cache is disabled and no later check in
    // publishAcceleratorInfo overrides it.
    const char* state;
    // When true, publishAcceleratorInfo also takes the controller itself out of its OK status with
    // a cache problem. Only the wrong board, read error and write error rows do so.
    bool controllerNotOk;
};
// The disable code is the row index, so the order of rows is the mapping: code 0 is the wrong
// board, 1 low batteries, 12 a low capacitor charge, 17 a read error. Inserting or removing a row
// in the middle shifts every code after it. Codes without a text of their own hold the RUN_KDX row
// to keep the positions right.
const DisableReason kDisableReasons[] = {
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, true},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RQX_ENABLER_MISSING, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_CAPACITOR_CHARGE_IS_LOW, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_FLASH_MEMORY_ERASING, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, true},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, true},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_CAPACITOR_NOT_ATTACHED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_BACKUP_OPERATION_FAILED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_RESTORE_OPERATION_FAILED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_HARDWARE_FAILURE, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOBRISK_CAPACITOR_CHARGE_FAILED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED, false},
    {AC::ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR, false},
};
// Taken from the table itself, so a row added at the end widens the accepted range of codes
// without another edit.
const std::size_t kKnownReasons = sizeof(kDisableReasons) / sizeof(kDisableReasons[0]);

// The disable code's text; codes past the table's end marker read as unknown.
std::string disableCodeText(std::uint64_t code) {
    // Counts the texts before the end marker on each call. The loop has no other bound, so the
    // marker has to stay in the table as its last entry.
    std::size_t known = 0;
    while (std::string(ReadArrayControllerInfo::cacheDisableCodeString[known]) != "SENTINAL_DO_NOT_REMOVE")
        ++known;
    // The strict comparison keeps the marker text itself from being published: with 34 texts
    // before it, code 33 gives the last text and code 34 reads as unknown.
    return code < known ? ReadArrayControllerInfo::cacheDisableCodeString[code]
                        : AC::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED;
}

// Counts the set bits of a word. Each pass clears the lowest set bit, so the loop runs once per
// set bit: 0xB goes to 0xA, 0x8 and 0, which gives 3.
unsigned int setBits(std::uint64_t word) {
    unsigned int n = 0;
    for (; word != 0; word &= word - 1)
        ++n;
    return n;
}

// Tells whether the cache attributes make sense for this controller. It looks at attributes
// already on the controller, not at the payloads, so the software RAID flag and the cache board
// flag must be published before it is called. A software RAID controller passes only with a cache
// board present.
bool cacheApplies(const Schema::ArrayController& c) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE) &&
           (c.hasAttributeAndIs(AC::ATTR_NAME_IS_SOFTWARE_RAID, AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE) ||
            c.hasAttributeAndIs(AC::ATTR_NAME_CACHE_BOARD_PRESENT, AC::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE));
}

// Dirty cache of an earlier firmware: the board revision bits, the third
// hardware-status byte and a logical drive count other than zero.
bool dirtyCache(const Schema::ArrayController& c, const Payload::Typed<CS>& cs) {
    // A controller without a drive count attribute is taken as having no dirty cache, so the count
    // must have been published earlier for this test to succeed.
    if (!bit(cs.valueAt(CS::bDetailedNobriskHardwareStatus, 2), 0) || !c.hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT))
        return false;
    // Text that does not start with a number converts to 0 and therefore also means not dirty.
    return std::strtol(c.getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT).c_str(), nullptr, 10) != 0;
}

// Firmware families that get the good battery count attribute. For other families it stays absent,
// because the caller cleared it beforehand.
const char* const kGoodCountFamilies[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI};

// Publishes pack count, good count, failed list and overall status, in that order, and stops early
// when there is nothing more to say. It clears nothing itself: the caller removes the old battery
// attributes first, so an early return leaves them absent rather than stale.
void publishBatteries(Schema::ArrayController& c, const Payload::Typed<CS>& cs) {
    const std::uint64_t count = cs.value(CS::wBatteryCount);
    if (count == 0)
        return;
    decimal(c, AC::ATTR_NAME_BATTERY_PACK_COUNT, count);
    const std::string family = c.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    for (const char* f : kGoodCountFamilies) {
        if (family == f) {
            decimal(c, AC::ATTR_NAME_BATTERY_GOOD_COUNT, cs.value(CS::wBatteryStatus));
            break;
        }
    }
    const std::uint64_t failed = cs.value(CS::wFailedBatteries);
    // The failed batteries come as a bit mask and are published as a list of bit numbers: 0x0005
    // gives the list 0, 2. Without failures no list is stored.
    if (failed != 0) {
        Common::list<Core::AttributeValue> list;
        for (unsigned int n = 0; n < 16; ++n)
            if (bit(failed, n))
                list.push_back(Core::AttributeValue(static_cast<std::uint8_t>(n)));
        store(c, AC::ATTR_NAME_BATTERY_FAILED_LIST, Core::AttributeValue(list));
    }
    // The overall status needs a cache board. The pack count and the failed list above are
    // published even without one.
    if (cs.value(CS::bBoardPresent) == 0)
        return;
    const std::uint64_t status = cs.value(CS::dwStatus);
    const std::uint64_t code = cs.value(CS::wCacheDisableCode);
    const unsigned int charged = setBits(cs.value(CS::wBatteryStatus));
    // Chooses the status by the first rule that fits. A failed battery outweighs everything. A
    // disabled cache (status bits 1 or 2) counts as undercharged only for codes 1 and 12, the low
    // battery and low capacitor charge rows of kDisableReasons. Otherwise the charged batteries
    // are counted, against the installed mask if the structure is longer than 228, else against
    // the pack count. With installed mask 0x3 and one charged battery, 1 is less than 2, so the
    // result is not fully charged.
    bool ok = true;
    if (failed != 0)
        ok = false;
    else if ((status & 0x6) != 0)
        ok = code != 1 && code != 12;
    else if (cs.value(CS::dwFixedStructureLength) > 228)
        ok = charged >= setBits(cs.value(CS::wInstalledBatteries));
    else
        ok = charged >= count;
    store(c, AC::ATTR_NAME_BATTERY_STATUS,
          Core::AttributeValue(std::string(failed != 0 ? AC::ATTR_VALUE_BATTERY_STATUS_FAILED
                                           : ok        ? AC::ATTR_VALUE_BATTERY_STATUS_OK
                                                       : AC::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED)));
}

} // namespace

// Builds status and state in local variables through a series of checks and stores them once near
// the end. For the state a later assignment wins, so the order of the checks is their priority and
// must be kept when one is added. Batteries and cache sizes follow, since they depend on
// attributes published on the way.
void ReadArrayControllerInfo::publishAcceleratorInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus,
                                                     const Identify& identify, const Subsystem& subsystem,
                                                     const Features& sf, bool flag) {
    Payload::Typed<CS> cs = Payload::typed(cacheStatus);
    Payload::Typed<ID> id = identifyOf(identify);
    // The old values go first because the branches below do not write all of them. The
    // wait-for-room flag, for example, is stored only when the firmware supports it.
    c.Clear(AC::ATTR_NAME_CACHE_STATUS);
    c.Clear(AC::ATTR_NAME_CACHE_STATE);
    c.Clear(AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM);
    std::string status = AC::ATTR_VALUE_CACHE_STATUS_OK;
    std::string state;
    bool dirty = false;
    // Both bits must be set, so 0x02 or 0x04 alone is not enough. Without them the dirty cache
    // test is skipped and dirty stays false.
    if ((id.valueAt(ID::pbFeaturesSupported, 3) & 0x06) == 0x06) {
        store(c, AC::ATTR_NAME_CACHE_AUTO_REVISION,
              Core::AttributeValue(static_cast<std::uint8_t>(cs.value(CS::bCacheAutoRev))));
        dirty = dirtyCache(c, cs);
    }
    // This has to be published before cacheApplies is called, since that reads it back. The
    // namespace is spelled out because the bool parameter named flag hides the helper function of
    // the same name.
    ControllerInfo::flag(c, AC::ATTR_NAME_CACHE_BOARD_PRESENT, cs.value(CS::bBoardPresent) != 0);

    const std::uint64_t word = cs.value(CS::dwStatus);
    // Bit 1 or bit 2 of the status word marks the cache as disabled. Bit 2 alone decides below
    // whether that is permanent.
    const bool disabled = (word & 0x6) != 0;
    const std::uint64_t code = cs.value(CS::wCacheDisableCode);
    if (cacheApplies(c)) {
        ControllerInfo::flag(c, AC::ATTR_NAME_CACHE_DISABLED, disabled);
        // Cleared even when the cache is enabled, so a code from an earlier reading does not
        // outlive its cause.
        c.Clear(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE);
        if (disabled)
            store(c, AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE, Core::AttributeValue(disableCodeText(code)));
        // Bit 0 clear means not configured, which the disabled case then refines to permanently or
        // temporarily disabled. With bit 0 set the status stays OK and the disable reason is not
        // used for the state.
        if (!bit(word, 0)) {
            status = AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED;
            if (disabled) {
                status = bit(word, 2) ? AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED
                                      : AC::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED;
                // A code past the table is treated as row 9, the RUN_KDX state: code 40 is not
                // below 34 and so takes that row, which leaves the controller status alone.
                const DisableReason& reason =
                    code < kKnownReasons ? kDisableReasons[code] : kDisableReasons[9];   // RUN_KDX
                // Code 0 together with a dirty cache is not a wrong board. Without this test the
                // wrong board row would mark the controller as not OK. The dirty state is set
                // further down instead.
                if (code != 0 || !dirty) {
                    if (reason.controllerNotOk)
                        c.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
                    state = reason.state;
                }
            }
        }
    }
    // From here on each check may replace the state found so far. With bits 3 and 4 both set, the
    // possible data loss of bit 4 hides the valid data message of bit 3.
    if (bit(word, 3))
        state = AC::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE;
    if (bit(word, 4))
        state = AC::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT;
    // The mask covers the status bits that have no test of their own in this method. It leaves out
    // bits 0 to 4, 16, 17 and 19, which are tested separately, and also bit 12, which therefore
    // does not raise an error. A new test for a single bit usually means taking that bit out of
    // the mask.
    if ((word & 0xFFF4EFE0u) != 0)
        state = AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX;
    // Comes after the catch-all mask so that the specific state wins, and it also changes the
    // controller status, even where cacheApplies is false.
    if (bit(word, 19)) {
        state = AC::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE;
        c.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED);
    }
    if (bit(word, 17))
        ControllerInfo::flag(c, AC::ATTR_NAME_FLASH_MEMORY_DETACHED, true);

    const std::uint64_t support = cs.value(CS::bCacheSupportFlags);
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, bit(support, 2));
    // The current setting is published only if the firmware offers the feature. Otherwise the
    // attribute stays cleared, which differs from a published false.
    if (bit(support, 2))
        ControllerInfo::flag(c, AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM, bit(cs.value(CS::bCacheConfigurationFlags), 2));
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, bit(support, 5));
    const bool nobrisk = bit(id.value(ID::dwYetMoreControllerFlags), 31);
    ControllerInfo::flag(c, AC::ATTR_NAME_NOBRISK_SUPPORTED, nobrisk);
    // The installed flag has a meaning only where the feature is supported, so it is left out
    // otherwise.
    if (nobrisk)
        ControllerInfo::flag(c, AC::ATTR_NAME_NOBRISK_INSTALLED, bit(word, 16));
    // Overrides every state found above, including the error states. Only the failsafe speed check
    // below ranks higher.
    if (dirty)
        state = AC::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE;
    // The validity check comes first because the field can be used only when the identify data is
    // known to contain it.
    if (isEvenMoreControllerFlagsValid(identify) && bit(id.value(ID::dwEvenMoreControllerFlags), 27))
        state = AC::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED;
    // Stored for all controllers at this point and removed again at the end where the cache does
    // not apply. The state is not removed there.
    store(c, AC::ATTR_NAME_CACHE_STATUS, Core::AttributeValue(status));
    publishText(c, AC::ATTR_NAME_CACHE_STATE, state);

    static const char* const resized[] = {
        AC::ATTR_NAME_CACHE_SIZE_READ,       AC::ATTR_NAME_CACHE_SIZE_WRITE,        AC::ATTR_NAME_CACHE_SIZE_TOTAL,
        AC::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, AC::ATTR_NAME_CACHE_RATIO,
        AC::ATTR_NAME_BATTERY_PACK_COUNT,    AC::ATTR_NAME_BATTERY_GOOD_COUNT,      AC::ATTR_NAME_BATTERY_STATUS,
        AC::ATTR_NAME_BATTERY_FAILED_LIST};
    // Must run before publishBatteries, which returns early without batteries and would otherwise
    // leave the old counts and status in place.
    for (const char* name : resized)
        c.Clear(name);
    publishBatteries(c, cs);

    const bool split = c.hasAttributeAndIs(AC::ATTR_NAME_HAS_SPLITCACHE, AC::ATTR_VALUE_HAS_SPLITCACHE_TRUE);
    if (subsystem.get() != nullptr) {
        typedef L::_SUBSYSTEM_PARAMETERS S;
        Payload::Typed<S> s = Payload::typed(subsystem);
        const std::uint64_t length = s.value(S::dwTotalStructureLength);
        // The total length tells how far the structure reaches. Each field is used only beyond its
        // own limit: a length of 1258 publishes the data width but not the transfer rate, 1259
        // publishes both.
        if (length > 1256) {
            store(c, AC::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH,
                  Core::AttributeValue(static_cast<std::uint16_t>(s.value(S::wCacheModuleDataWidth))));
            if (length > 1258)
                store(c, AC::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE,
                      Core::AttributeValue(static_cast<std::uint16_t>(s.value(S::wCacheModuleXferRate))));
        }
    }
    // Cache sizes and the no-battery write cache setting belong to controllers with a usable
    // cache. This branch ends the method, so the transformation memory attributes below are for
    // the others.
    if (cacheApplies(c)) {
        publishCacheSizeInfo(c, cacheStatus, identify, sf, flag, split);
        store(c, LDN::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
              Core::AttributeValue(std::string(bit(cs.value(CS::bCacheConfigurationFlags), 1)
                                                   ? LDN::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED
                                                   : LDN::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED)));
        return;
    }
    // Takes back the status stored above, which would otherwise show OK for a controller without
    // an applicable cache.
    c.Clear(AC::ATTR_NAME_CACHE_STATUS);
    // A split cache still has sizes to report even where the cache as a whole does not apply.
    if (split)
        publishCacheSizeInfo(c, cacheStatus, identify, sf, flag, true);
    const std::uint32_t memory = c.getTransformationMemorySize();
    // The first attribute holds twice the number that the KB attribute gets: a memory size of 1024
    // is published as 2048 and 1024. The product is kept in 32 bits.
    decimal(c, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, static_cast<std::uint32_t>(2u * memory));
    decimal(c, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, memory);
    ControllerInfo::flag(c, AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, c.getPowerlessTransformSupport());
}

namespace {

// What either source says about SSD caching, so that publishing does not depend on where it came
// from. The defaults describe an unsupported feature, and a reader that gives up early returns
// them as they are.
struct LUCache {
    bool supported = false;
    std::uint8_t version = 0;
    bool raid1 = false, raid5 = false, raid6 = false, writeBack = false;
    bool configurableLine = false;
    // Line sizes 64, 128 and 256 KB. Only 64 KB is on by default, and the identify source leaves
    // it so.
    bool lines[3] = {true, false, false};
    // False makes publishLUCacheSupport use its fixed limits instead of the array below.
    bool limitsValid = false;
    std::uint32_t limits[4] = {0, 0, 0, 0};   // max strip, min strip, max stripe, min stripe
};

LUCache luCacheFromIdentify(const ReadArrayControllerInfo::Identify& identify) {
    LUCache l;
    Payload::Typed<ID> id = identifyOf(identify);
    const std::uint64_t b = id.valueAt(ID::pbFeaturesSupported, 6);
    // Bit 0 gates the rest: without it the defaults are returned, whatever the other bits hold.
    if (!bit(b, 0))
        return l;
    l.version = static_cast<std::uint8_t>(id.valueAt(ID::pbFeaturesSupported, 7));
    // Version 1 may be supported, but its RAID and write-back bits are ignored: they count only
    // from version 2 on.
    const bool versioned = l.version > 1;
    l.raid1 = bit(b, 1) && versioned;
    l.raid5 = bit(b, 2) && versioned;
    l.raid6 = bit(b, 3) && versioned;
    l.writeBack = bit(b, 4) && versioned;
    // A firmware that offers the feature is not enough. The global capability mask must allow it
    // too, and the same holds for the page source.
    l.supported = Interface::StorageMod::GlobalCapabilityMaskClass::m_CachoraSupport;
    return l;
}

LUCache luCacheFromPage(const ReadArrayControllerInfo::Features& sf) {
    typedef L::_SENSE_FEATURE_PAGE_1_CACHE_SUB_PAGE_2_LU_CACHE P;
    LUCache l;
    Page page(sf, 1, 2);
    if (!page.counts())
        return l;
    Payload::Typed<P> d = page.unbounded<P>();
    const std::uint64_t f = d.value(P::bFlags);
    if (!bit(f, 5))
        return l;
    l.raid1 = bit(f, 1);
    l.raid5 = bit(f, 2);
    l.raid6 = bit(f, 3);
    l.writeBack = bit(f, 4);
    // A page too short for the version byte gives version 0 rather than whatever lies behind its
    // end.
    l.version = page.length() >= 3 ? static_cast<std::uint8_t>(d.value(P::bLUCacheVersion)) : 0;
    // The four limits are taken together or not at all, so a shorter page falls back to the fixed
    // values.
    if (page.length() >= 16) {
        l.limitsValid = true;
        // Same order as the limits array and the attribute names in publishLUCacheSupport: maximum
        // before minimum, strip before stripe.
        const Payload::Field<P, Payload::Kind::DWORD>* fields[] = {&P::dwMaxStripSize, &P::dwMinStripSize,
                                                                   &P::dwMaxStripeSize, &P::dwMinStripeSize};
        for (unsigned int i = 0; i < 4; ++i)
            l.limits[i] = static_cast<std::uint32_t>(d.value(*fields[i]));
    }
    // The reported sizes replace the default completely, including 64 KB: a mask of 0x06 turns 64
    // KB off and 128 and 256 KB on.
    if (bit(f, 7)) {
        l.configurableLine = true;
        const std::uint64_t sizes = d.value(P::bSupportedCacheLineSizes);
        for (unsigned int i = 0; i < 3; ++i)
            l.lines[i] = bit(sizes, i);
    }
    l.supported = Interface::StorageMod::GlobalCapabilityMaskClass::m_CachoraSupport;
    return l;
}

// The six members of each cache algorithm entry, as attribute tails.
const char* const kAlgorithmTails[] = {"TYPE", "BYTES_PER_CACHE_LINE", "FIXED_HEADER_SIZE", "DATAVOLS_PER_CACHEVOL",
                                       "RUZEVAVIVOL_BITS", "MAXDATAVOL_BITS"};

void publishCacheRam(Schema::ArrayController& c) {
    typedef L::_LU_CACHE_RAM_INFO R;
    SenseControllerCacheRamInfo sense;
    // A status of its own keeps a failed command local. The memory and algorithm attributes are
    // then simply not stored, and the caller goes on.
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(sense, c, own);
    if (!static_cast<bool>(own))
        return;
    Payload::Typed<R> ram(static_cast<const void*>(sense.payload().bytes()), sense.payloadSize());
    store(c, AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE,
          Core::AttributeValue(static_cast<std::uint32_t>(ram.value(R::dwMemoryAvailableForLUCacheBytes))));
    store(c, AC::ATTR_NAME_SSD_CACHING_MEMORY_USED,
          Core::AttributeValue(static_cast<std::uint32_t>(ram.value(R::dwMemoryUsedForLUCacheBytes))));
    const std::uint64_t valid = ram.value(R::wValidDataLength);
    // Nine bytes of the valid length are not entries, and each entry takes seven: a length of 23
    // gives two entries, 20 gives one because the partial entry is dropped. The test for less than
    // 9 prevents the unsigned subtraction from wrapping to a huge count.
    const std::uint64_t entries = valid < 9 ? 0 : (valid - 9) / 7;
    const unsigned char* bytes = sense.payload().bytes();
    for (unsigned int n = 0; n < entries && n < 4; ++n) {
        // Entries are packed, seven bytes each, and read byte by byte: type, bytes per line, two
        // bytes of header size, then three single bytes.
        const unsigned char* e = bytes + R::bAlgo0Type.offset + 7 * n;
        const std::string stem = "ATTR_NAME_SSD_CACHING_ALGO" + Conversion::toString(n) + "_";
        store(c, stem + kAlgorithmTails[0], Core::AttributeValue(static_cast<std::uint8_t>(e[0])));
        store(c, stem + kAlgorithmTails[1], Core::AttributeValue(static_cast<std::uint8_t>(e[1])));
        // Low byte first: the bytes 0x00 and 0x02 give 512.
        store(c, stem + kAlgorithmTails[2], Core::AttributeValue(static_cast<std::uint16_t>(e[2] | (e[3] << 8))));
        // The offset is one more than the index because the header size before it takes two bytes,
        // so tail 3 reads byte 4.
        for (unsigned int k = 3; k < 6; ++k)
            store(c, stem + kAlgorithmTails[k], Core::AttributeValue(static_cast<std::uint8_t>(e[k + 1])));
    }
}

} // namespace

void ReadArrayControllerInfo::publishLUCacheSupport(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                                    bool flag) {
    // Outside this mode nothing is published, not even the flag that says the feature is
    // unsupported.
    if (!c.isDravinMode())
        return;
    // The flag chooses the feature page over the identify data. The two sources are not mixed.
    const LUCache l = flag ? luCacheFromPage(sf) : luCacheFromIdentify(id);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_SUPPORTED, l.supported);
    // An unsupported feature leaves just the support flag. The cache RAM command is then not sent
    // either.
    if (!l.supported)
        return;
    store(c, AC::ATTR_NAME_SSD_CACHING_VERSION, Core::AttributeValue(l.version));
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED, l.raid1);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, l.raid5);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED, l.raid6);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, l.writeBack);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED, false);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED, false);
    publishCacheRam(c);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED, l.configurableLine);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED, l.lines[0]);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED, l.lines[1]);
    ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED, l.lines[2]);
    static const char* const limitNames[] = {
        AC::ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB, AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB,
        AC::ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB, AC::ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB};
    // The fixed limits are 64 and 8 KB for strips and 64 KB for both stripe limits. They apply to
    // the identify source and to short pages.
    if (!l.limitsValid) {
        static const std::int32_t fixed[] = {64, 8, 64, 64};
        for (unsigned int i = 0; i < 4; ++i)
            store(c, limitNames[i], Core::AttributeValue(fixed[i]));
        return;
    }
    // With a configurable cache line only the two strip limits are published. This relies on the
    // strip limits coming first in the array.
    const unsigned int published = l.configurableLine ? 2 : 4;
    for (unsigned int i = 0; i < published; ++i)
        store(c, limitNames[i], Core::AttributeValue(l.limits[i]));
}

namespace {

// Indexed by the power status byte: 3 is charged. The range is checked where the table is used.
const char* const kBackupPowerStatus[] = {
    AC::ATTR_VALUE_BACKUP_POWER_STATUS_UNINITIALIZED, AC::ATTR_VALUE_BACKUP_POWER_STATUS_DISCONNECTED,
    AC::ATTR_VALUE_BACKUP_POWER_STATUS_CHARGING,      AC::ATTR_VALUE_BACKUP_POWER_STATUS_CHARGED,
    AC::ATTR_VALUE_BACKUP_POWER_STATUS_NOT_CHARGED,   AC::ATTR_VALUE_BACKUP_POWER_STATUS_HOT_REMOVED,
    AC::ATTR_VALUE_BACKUP_POWER_STATUS_CHARGE_TIMEOUT, AC::ATTR_VALUE_BACKUP_POWER_STATUS_FAILURE};

const char* const kBackupHardwareErrors[] = {
    AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NOT_RESPONDING,        AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR,
    AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_ENABLE_PROTECTION_ERROR, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_FLASH_CLEANUP_ERROR,
    AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_SET_PRESERVATION_ERROR, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHARGE_START_ERROR,
    AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHECK_PRESERVATION_ERROR, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR};

// Turns the error mask into a single text. The lowest set bit wins: 0x0006 has bits 1 and 2 and
// reads as a region error. A mask such as 0x0100, with nothing in the low eight bits, reads as
// unknown.
std::string backupHardwareError(std::uint64_t error) {
    if (error == 0)
        return AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NO_ERROR;
    for (unsigned int n = 0; n < 8; ++n)
        if (bit(error, n))
            return kBackupHardwareErrors[n];
    return AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR;
}

} // namespace

void ReadArrayControllerInfo::publishGreenBackupInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus) {
    static const char* const names[] = {
        AC::ATTR_NAME_BACKUP_POWER_STATUS,       AC::ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS,
        AC::ATTR_NAME_LAST_BACKUP_TIME,          AC::ATTR_NAME_LAST_RESTORE_TIME,
        AC::ATTR_NAME_GREEN_BACKUP_VERSION_MAJOR, AC::ATTR_NAME_GREEN_BACKUP_VERSION_MINOR,
        AC::ATTR_NAME_BACKUP_HARDWARE_ERROR,     AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_ENABLE,
        AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_SET};
    // Clearing comes before the support check, so a controller that lacks support ends up without
    // these attributes instead of with old ones.
    for (const char* name : names)
        c.Clear(name);
    if (!c.hasAttributeAndIsTrue(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED))
        return;
    Payload::Typed<CS> cs = Payload::typed(cacheStatus);
    const std::uint64_t power = cs.value(CS::bBackupPowerStatus);
    const std::uint64_t flags = cs.value(CS::bGreenBackupFlags);
    // Runs parallel to names: each value must stand at the position of its attribute, and the loop
    // below stores exactly nine pairs. A power status of 8 or more gives an empty text.
    const std::string values[] = {
        power < 8 ? kBackupPowerStatus[power] : "",
        Conversion::toString(static_cast<unsigned long>(cs.value(CS::wTotalNumberOfBackups))),
        Conversion::toString(static_cast<unsigned long>(cs.value(CS::dwLastBackupTime))),
        Conversion::toString(static_cast<unsigned long>(cs.value(CS::dwLastRestoreTime))),
        Conversion::toString(static_cast<unsigned long>(cs.value(CS::bGreenBackupProcessorVersionMajor))),
        Conversion::toString(static_cast<unsigned long>(cs.value(CS::bGreenBackupProcessorVersionMinor))),
        backupHardwareError(cs.value(CS::wBackupHardwareError)),
        flagValue(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_ENABLE, bit(flags, 0)),
        flagValue(AC::ATTR_NAME_GREEN_BACKUP_PRESERVATION_SET, bit(flags, 1))};
    for (std::size_t i = 0; i < 9; ++i)
        store(c, names[i], Core::AttributeValue(values[i]));
}

} // namespace Operations
