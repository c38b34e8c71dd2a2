// The cache configuration status decoder of the diagnostic read.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
// Layout of the sensed cache status. The offsets of its fields also serve to find out how much of
// the structure the firmware filled in.
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;

const char kStructure[] = "CACHE_CONFIG_STATUS";
const char kExtendedMap[] = "bExtendedCacheDisabledMap";
// Number of drives the dwCacheDisabledMap member can describe, one per bit. It is also the limit
// above which the extended map is decoded.
const unsigned int kLegacyDrives = 32;

// One row of a flag table. A row says what a set bit means; clear bits produce no output.
struct Flag {
    unsigned int bit;
    const char* meaning;
    const char* status;   // nullptr: none
};

// Bits 18, 20 to 29 and 31 have no row, so they get no node even when set. They remain visible
// only in the raw value of the member.
const Flag kCacheFlags[] = {
    {0, DA::ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE, nullptr},
    {1, DA::ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED, Tree::ATTR_VALUE_STATUS_WARNING},
    {2, DA::ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED, Tree::ATTR_VALUE_STATUS_WARNING},
    {3, DA::ATTR_VALUE_CACHE_FLAG_VALID_DATA_FOUND_AT_RESET, Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {4, DA::ATTR_VALUE_CACHE_FLAG_POSSIBLE_DATA_LOSS_AT_RESET_DUE_TO_LOW_OR_FAILED_BATTERIES, Tree::ATTR_VALUE_STATUS_WARNING},
    {5, DA::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FOUND_AT_RESET_FROM_DRIVE_MOVEMENT, Tree::ATTR_VALUE_STATUS_WARNING},
    {6, DA::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FLUSHED_TO_DRIVES, Tree::ATTR_VALUE_STATUS_WARNING},
    {7, DA::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_DISCARDED, Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {8, DA::ATTR_VALUE_CACHE_FLAG_DIRTY_CACHE_LINE_UNABLE_TO_FLUSH_TO_DRIVES, Tree::ATTR_VALUE_STATUS_WARNING},
    {9, DA::ATTR_VALUE_CACHE_FLAG_MAX_DIRTY_CACHE_LINES_NOT_FLUSHED_REACHED, Tree::ATTR_VALUE_STATUS_WARNING},
    {10, DA::ATTR_VALUE_CACHE_FLAG_CACHE_LINE_DISABLED_DUE_TO_ECC_ERRORS, Tree::ATTR_VALUE_STATUS_WARNING},
    {11, DA::ATTR_VALUE_CACHE_FLAG_DATA_IN_CACHE_LOST_FROM_NON_BATTERY_REASON, Tree::ATTR_VALUE_STATUS_WARNING},
    {12, DA::ATTR_VALUE_CACHE_FLAG_CACHE_CONFIGURATION_IN_THE_RIS_AUTOMATICALLY_RECONFIGURED,
     Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {13, DA::ATTR_VALUE_CACHE_FLAG_REDUNDANT_CONTROLLER_CACHE_AT_POWER_UP_TRANSFERRED_TO_THIS_CONTROLLER,
     Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {14, DA::ATTR_VALUE_CACHE_FLAG_HARDWARE_PROBLEM_WITH_BATTERY_STATUS_BIT, Tree::ATTR_VALUE_STATUS_WARNING},
    {15, DA::ATTR_VALUE_CACHE_FLAG_CPLD_INCOMPATIBLE_WITH_BBWC, Tree::ATTR_VALUE_STATUS_WARNING},
    {16, DA::ATTR_VALUE_CACHE_FLAG_FLASH_BACKED_CACHE_MODULE_ATTACHED, Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {17, DA::ATTR_VALUE_CACHE_FLAG_FLASH_MEMORY_COMPONENT_DETACHED, Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {19, DA::ATTR_VALUE_CACHE_FLAG_INCOMPATIBLE_CACHE_MODULE, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {30, DA::ATTR_VALUE_CACHE_FLAG_DATA_LOSS_CHECK_DISABLE_CODE, Tree::ATTR_VALUE_STATUS_CRITICAL},
};

// No row carries a status, so these errors are listed without a severity. Bits 8 to 14 have no row
// and are passed over.
const Flag kBackupErrors[] = {
    {0, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NOT_RESPONDING, nullptr},
    {1, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_REGION_ERROR, nullptr},
    {2, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_ENABLE_PROTECTION_ERROR, nullptr},
    {3, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_FLASH_CLEANUP_ERROR, nullptr},
    {4, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_SET_PRESERVATION_ERROR, nullptr},
    {5, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHARGE_START_ERROR, nullptr},
    {6, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_CHECK_PRESERVATION_ERROR, nullptr},
    {7, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_NAND_ERASE_ERROR, nullptr},
    {15, AC::ATTR_VALUE_BACKUP_HARDWARE_ERROR_UNKNOWN_ERROR, nullptr},
};

// Indexed directly by the type code 0 to 3. The type < 4 test at the point of use must change
// together with the number of entries.
const char* const kBackupPowerTypes[] = {
    DA::ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_NONE, DA::ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_SUPERCAP,
    DA::ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_BATTERY, DA::ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_QRX_VOLTRANE};

// Disable codes of CRITICAL severity; every other code is a WARNING.
const unsigned int kCriticalDisableCodes[] = {0, 8, 9, 16, 17, 18, 20, 21, 24, 25, 27, 28, 29, 30, 31, 32, 33};

// Finds the named member and adds a bit node for each table row whose bit is set in word. All
// nodes share one attribute; the row supplies the meaning and the optional status.
void flagBits(DiagnosticNode structure, const char* member, const char* attribute, const Flag* flags, std::size_t count,
              std::uint64_t word, bool wordBits) {
    // The empty map adds no keys of its own. The call is made for the node it returns, which then
    // receives the bits.
    DiagnosticNode node = enrichMember(structure, member, DiagnosticMap());
    for (std::size_t i = 0; i < count; ++i) {
        const Flag& f = flags[i];
        if ((word >> f.bit & 1u) == 0)
            continue;
        // The two branches hold the same number in different types, a word or a byte. The type is
        // part of the attribute value, so it is chosen per member: dwStatus uses bytes and
        // wBackupHardwareError uses words.
        const Core::AttributeValue bit = wordBits ? Core::AttributeValue(static_cast<unsigned short>(f.bit))
                                                  : Core::AttributeValue(static_cast<unsigned char>(f.bit));
        node->Receive(bitNode(bit, meaningKeys(attribute, std::string(f.meaning), f.status)));
    }
}

// Builds the node for one logical drive, shared by the legacy and the extended map. A set bit
// means the accelerator is disabled, so callers pass the bit unchanged. The drive number serves as
// both bit position and association.
DiagnosticNode driveBit(unsigned int n, bool disabled) {
    DiagnosticMap keys = meaningKeys(LD::ATTR_NAME_ARRAY_ACCELERATOR,
                                 std::string(disabled ? LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED
                                                      : LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
    keys[Tree::ATTR_NAME_ASSOCIATION] = logicalDriveAssociation(static_cast<unsigned short>(n));
    return bitNode(static_cast<unsigned short>(n), keys);
}

// The product is formed in 64 bits and then narrowed to 32. A field value of 65535 with the larger
// multiplier 2048 gives 134215680, which still fits.
std::string sized(std::uint64_t value, unsigned int multiplier) {
    return Conversion::toString(static_cast<unsigned int>(value * multiplier));
}

// Looks the code up in the critical list: 8 is found and critical, 3 is not and becomes a warning.
// A code unknown to the list is thus reported as a warning too.
const char* disableSeverity(unsigned int code) {
    for (unsigned int critical : kCriticalDisableCodes)
        if (code == critical)
            return Tree::ATTR_VALUE_STATUS_CRITICAL;
    return Tree::ATTR_VALUE_STATUS_WARNING;
}

// The extended map: offset and bytes inside the payload, else nothing.
void extendedMap(DiagnosticNode structure, const Payload::Typed<CS>& s, const DriveNumberSet& drives) {
    // The offset field exists only if the fixed part of the structure reaches beyond the place
    // where that field starts. For a shorter structure the field must not be relied on, and the
    // 32-bit map is read in its place.
    const bool extended = s.value(CS::dwFixedStructureLength) > CS::wOffsetToExtendedCacheDisabledMap.offset;
    const std::uint64_t offset = extended ? s.value(CS::wOffsetToExtendedCacheDisabledMap) : CS::dwCacheDisabledMap.offset;
    // One bit per supported logical device, rounded up to whole bytes: 100 devices need 13 bytes,
    // or 104 bits.
    const std::uint64_t bytes =
        extended ? (s.value(CS::wMaximumLogicalDevicesSupported) + 7) / 8 : CS::dwCacheDisabledMap.size;
    // Both offset and size can come from the payload, so the whole range is checked before the map
    // pointer is formed.
    if (!insideReceived(offset, bytes, 1, s.length()))
        return;
    const unsigned char* map = s.data() + offset;
    DiagnosticNode node = extendedMember(structure, kExtendedMap, static_cast<unsigned int>(bytes * 8),
                                         static_cast<unsigned short>(s.value(CS::wOffsetToExtendedCacheDisabledMap)), map,
                                         static_cast<unsigned int>(bytes));
    // Goes through all bits but reports only drives that exist, so padding bits and unused numbers
    // give no node. Drive 35 is bit 3 of byte 4.
    for (unsigned int n = 0; n < bytes * 8; ++n)
        if (drives.has(n))
            node->Receive(driveBit(n, (map[n / 8] >> (n % 8) & 1u) != 0));
}

} // namespace

// Collects the existing logical drives, senses the cache status and has senseStructure dump it
// under parent. It then adds meanings member by member. The drive set is used by both maps, while
// the storage system is needed only for the backup members near the end.
void ReadDeviceDiagnosticInfo::GetSenseControllerCacheConfigStatus(BMICDevice& controller, DiagnosticNode parent) {
    Common::shared_ptr<Core::Device> self = deviceOf(controller);
    const DriveNumberSet drives = logicalDriveSet(self);
    // An empty self is passed on as an empty system, so the finder is not called without a device
    // and the backup section below is skipped.
    Common::shared_ptr<Core::Device> system = self.get() ? storageSystemFinder(self) : self;

    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, controller, kStructure, parent);
    // No structure means no members to enrich.
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const unsigned int length = sense.payloadSize();
    const Payload::Typed<CS> s(static_cast<const void*>(bytes), length);

    DiagnosticNode legacyMap = enrichMember(structure, "dwCacheDisabledMap", DiagnosticMap());
    const std::uint64_t disabled = s.value(CS::dwCacheDisabledMap);
    // Each existing drive below 32 gets a node whether its bit is set or clear, because enabled is
    // reported as well as disabled.
    for (unsigned int n = 0; n < kLegacyDrives; ++n)
        if (drives.has(n))
            legacyMap->Receive(driveBit(n, (disabled >> n & 1u) != 0));

    // The size unit depends on the shift factor: 10 selects a multiplier of 2048, every other
    // value 2. A raw size of 4 therefore becomes 8192 or 8. All five size members must use the
    // same multiplier to be comparable.
    const unsigned int multiplier = s.value(CS::bMemorySizeShiftFactor) == 10 ? 2048 : 2;
    enrichMember(structure, "wReadCacheSize",
                 meaningKeys(AC::ATTR_NAME_CACHE_SIZE_READ, sized(s.value(CS::wReadCacheSize), multiplier)));
    enrichMember(structure, "wWriteCacheSize",
                 meaningKeys(AC::ATTR_NAME_CACHE_SIZE_WRITE, sized(s.value(CS::wWriteCacheSize), multiplier)));
    // Any nonzero value counts as disabled. Only that state carries a status; an enabled board is
    // given none.
    const bool boardDisabled = s.value(CS::bDisableFlag) != 0;
    enrichMember(structure, "bDisableFlag",
                 meaningKeys(DA::ATTR_NAME_CACHE_BOARD,
                         std::string(boardDisabled ? DA::ATTR_VALUE_CACHE_BOARD_DISABLED : DA::ATTR_VALUE_CACHE_BOARD_ENABLED),
                         boardDisabled ? Tree::ATTR_VALUE_STATUS_INFORMATIONAL : nullptr));

    // Kept in a variable because its bits 1 and 2 also decide whether the disable code is
    // explained.
    const std::uint64_t status = s.value(CS::dwStatus);
    flagBits(structure, "dwStatus", DA::ATTR_NAME_CACHE_FLAG, kCacheFlags, sizeof kCacheFlags / sizeof kCacheFlags[0],
             status, false);
    // The mask 0x6 covers temporarily disabled (bit 1) and permanently disabled (bit 2). Code 0 is
    // itself in the critical list, so without this test a working cache with code 0 would be shown
    // as critical.
    if ((status & 0x6) != 0) {
        const unsigned int code = static_cast<unsigned int>(s.value(CS::wCacheDisableCode));
        enrichMember(structure, "wCacheDisableCode",
                     meaningKeys(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE,
                             Schema::ArrayController::cacheDisableCode(static_cast<unsigned short>(code)),
                             disableSeverity(code)));
    }
    enrichMember(structure, "wTotalMemorySize",
                 meaningKeys(AC::ATTR_NAME_CACHE_SIZE_TOTAL, sized(s.value(CS::wTotalMemorySize), multiplier)));
    enrichMember(structure, "wNonBatteryBackedMemorySize",
                 meaningKeys(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, sized(s.value(CS::wNonBatteryBackedMemorySize), multiplier)));
    enrichMember(structure, "wTotalAvailableMemorySize",
                 meaningKeys(AC::ATTR_NAME_CACHE_SIZE_TOTAL, sized(s.value(CS::wTotalAvailableMemorySize), multiplier)));

    const std::uint64_t nvram = s.value(CS::bNVRAMLoadStatus);
    // Zero gets no entry. Otherwise bit 6 decides alone: 0x40 and 0x41 are both a checksum error
    // with a warning, while 0x01 is an NVRAM failure and critical.
    if (nvram != 0) {
        const bool checksum = (nvram & 0x40) != 0;
        enrichMember(structure, "bNVRAMLoadStatus",
                     meaningKeys(DA::ATTR_NAME_NVRAM_LOAD_STATUS,
                             std::string(checksum ? DA::ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR
                                                  : DA::ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE),
                             checksum ? Tree::ATTR_VALUE_STATUS_WARNING : Tree::ATTR_VALUE_STATUS_CRITICAL));
    }

    // Up to 32 logical units the legacy map above already covers each possible drive.
    if (controller.maxLogicalUnits() > kLegacyDrives)
        extendedMap(structure, s, drives);

    // Without a storage system there is no backup support to report.
    if (system.get() && system->hasAttributeAndIs(AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED,
                                                  AC::ATTR_VALUE_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED_TRUE)) {
        // The last argument asks for word-typed bit positions, unlike the dwStatus call.
        flagBits(structure, "wBackupHardwareError", AC::ATTR_NAME_BACKUP_HARDWARE_ERROR, kBackupErrors,
                 sizeof kBackupErrors / sizeof kBackupErrors[0], s.value(CS::wBackupHardwareError), true);
        DiagnosticNode green = enrichMember(structure, "bGreenBackupFlags", DiagnosticMap());
        const std::uint64_t flags = s.value(CS::bGreenBackupFlags);
        // First index is the bit position, second its state. A flags value of 0x1 gives
        // preservation enabled for bit 0 and not set for bit 1.
        const char* const kGreen[2][2] = {
            {DA::ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_DISABLED, DA::ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_ENABLED},
            {DA::ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_NOT_SET, DA::ATTR_VALUE_GREEN_BACKUP_FLAGS_PRESERVATION_SET}};
        // Both bits are reported in either state, which is why this loop does not go through
        // flagBits.
        for (unsigned int bit = 0; bit < 2; ++bit) {
            const int set = static_cast<int>(flags >> bit & 1u);
            DiagnosticMap keys = meaningKeys(DA::ATTR_NAME_GREEN_BACKUP_FLAGS, std::string(kGreen[bit][set]));
            keys["ATTR_NAME_BIT_VALUE"] = set;
            green->Receive(bitNode(static_cast<unsigned char>(bit), keys));
        }
    }
    // Reported whether or not backup status is supported. The range test keeps a code of 4 or more
    // from indexing past the table and turns it into the unknown text.
    const std::uint64_t type = s.value(CS::bRequiredBackupPowerType);
    enrichMember(structure, "bRequiredBackupPowerType",
                 meaningKeys(DA::ATTR_NAME_REQUIRED_BACKUP_POWER_TYPE,
                         std::string(type < 4 ? kBackupPowerTypes[type] : DA::ATTR_VALUE_REQUIRED_BACKUP_POWER_TYPE_UNKNOWN)));
}

} // namespace Operations
