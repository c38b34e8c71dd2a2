// The display-string table as data: its rows, their order, their texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/DisplayStringKeys.h"
#include "cli/strings/DisplayStringRows.h"
#include "sim/scenario/Scenario.h"

namespace {

using VEKSCL_PRIVATE::displayStringRowCount;
using VEKSCL_PRIVATE::displayStringRows;

// Recorded when the table was generated: a key lost, added or renamed must
// change this on purpose.
const std::size_t kRowCount = 2483;
const char* const kSortedKeyDigest = "ff811a866d2db013";

std::vector<std::string> tableKeys() {
    CLIStringMapper mapper;
    std::vector<std::string> keys;
    for (QTMCOMMON::StringTable::const_iterator i = mapper.begin(0); i != mapper.end(0); ++i)
        keys.push_back(i->first);
    return keys;
}

TEST(DisplayStringTable, HoldsEveryRowOnceUnderTheRecordedKeys) {
    ASSERT_EQ(displayStringRowCount, kRowCount);
    EXPECT_EQ(CLIStringMapper::sm_stringTable.size(), kRowCount);

    std::vector<std::string> keys = tableKeys();
    ASSERT_EQ(keys.size(), kRowCount);
    std::string joined;
    for (std::size_t i = 0; i < keys.size(); ++i)
        joined += (i ? "\n" : "") + keys[i];
    EXPECT_EQ(Sim::Digest(joined), kSortedKeyDigest);
}

// Every text to the byte, blanks, line feeds and typos included: one
// character changed anywhere in the table changes this digest.
TEST(DisplayStringTable, EveryRowKeepsTheRecordedText) {
    CLIStringMapper mapper;
    std::string joined;
    for (QTMCOMMON::StringTable::const_iterator i = mapper.begin(0); i != mapper.end(0); ++i)
        joined += i->first + '\t' + i->second + '\0';
    EXPECT_EQ(Sim::Digest(joined), "9228f20e732ec883");
}

struct ExpectedText {
    const char* key;
    const char* text;
};

// Rows sampled across the table, written out as the system words them:
// labels, values, long advisories with quotes and line feeds, texts with
// blanks at their ends and the system's own misspellings.
// Three keys stand under the names the publishers use (see the drift test).
const ExpectedText kSampledRows[] = {
        {"STR_DISABLED", "Disabled"},
        {"STR_UNKNOWN_CONTROLLER", "Unknown Controller"},
        {"STR_NON_DRAVIN_CONTROLLER_NAME", "Unmanaged Host Bus Adapter: <0ctrlDesc>"},
        {"STR_CONTROLLER_NAME_BLADE_SLOT", "<0ctrlName> in Blade Bay <1BayNumber> : Slot <2SlotNumber>"},
        {"STR_MSG_LD_RPI_IN_PROGRESS_OEM",
         "This logical drive is currently undergoing rapid offline initialization. The logical drive will "
         "not be available to the operating system until the initialization process completes. Most operations "
         "on the logical drive will not be available while the initialization is in progress."},
        {"STR_REKEY_NOT_SUPPORTED_WITH_VOLATILE_KEYS", "Cannot rekey an array that has volatile keys turned on."},
        {"STR_WARNING_MAX_PDRIVES",
         "This logical drive will be created on an array that has more than 14 physical drives.\n\nExpanding "
         "the array or creating additional logical drives on this array is not recommended. Using more than "
         "14 drives in an array with RAID 5 increases the likelihood of multiple drive failures. A failure "
         "of two or more drives will result in data loss for all data on the logical drive. NOTE: Using between "
         "14 and 28 drives is a medium risk while using more than 29 drives on an array is a high risk.\n\nTo "
         "reduce the risk of multiple drive failures, assign an online spare to the array and use the controller "
         "settings screen to set the rebuild priority to high. While this will not reduce the risk of using "
         "greater than the recommended number of drives to create a single RAID 5 logical drive, it should "
         "reduce the risk associated with such as decision. Continue (y/n)?"},
        {"STR_MB", " MB"},
        {"STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING",
         "Redundant I/0 modules of this storage box are not cabled in a recommened configuration."},
        {"STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION", "to minimum version: <1recommendedVersion>"},
        {"STR_UNSUPOPRTED_FOR_LOGICAL_DRIVE_TYPE", "Unsupported for this logical drive type."},
        {"ATTR_NAME_LAST_FAILURE_REASON", "Last Failure Reason"},
        {"ATTR_VALUE_VALIDATE_FAILURE_REASON_INVALID_HEADER", "Firmware header is invalid"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE",
         "SSD caching is enabled. This operation currently requires SSD caching to be disabled. To disable, "
         "delete all SSD cache logical drives and attempt the operation again. Once the desired operation "
         "has completed, to enable SSD caching, recreate all SSD cache logical drives."},
        {"ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND", "Aborted Command"},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVELEGE", "Insufficient Privelege"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED", "Quick Boot Restore (QBR)not supported"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED", "Encryption Encabled"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS",
         "Unsupported controller has mulitiple cache arrays."},
        {"ATTR_NAME_CONTROLLER_NAME", "Controller"},
        {"ATTR_VALUE_STORAGE_SYSTEM_NAME_XS08", "ZJM MDL035"},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL094", "PQN Ardivo KorHBA-DV MDL094"},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL001", "QRX Storage MDL001"},
        {"ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH", "enable"},
        {"ATTR_VALUE_QXHRAC_256MB", "256"},
        {"ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR",
         "The current array controller cannot be configured by this program. The controller did not respond "
         "correctly to configuration commands (or is too busy). Possible causes for this problem include:\n "
         "* A hardware failure occurred.\n * Using an unsupported Driver.\n\nPossible solutions for this problem "
         "include:\n * Check the power cables and all connections and restart the application.\n * Upgrade "
         "the controller firmware to the latest version.\n * Check product documentation to make sure you "
         "are using a supported configuration.\n * Check to make sure you are using a supported driver."},
        {"ATTR_NAME_BATTERY_PACK_COUNT", "Battery/Capacitor Pack Count "},
        {"ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM", "Custom Profile"},
        {"ATTR_VALUE_EXINFO_SUPPORTED_FALSE", "Not Supported"},
        {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
         "SSD has less than an estimated 56 days of life remaining before wearout and should be replaced as "
         "soon as possible."},
        {"ATTR_VALUE_DEFAULT_VALUE_FALSE", "False"},
        {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES", "Encrytption Has Suspended Volumes"},
        {"ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", "Expander Minimum Scan Duration"},
        {"ATTR_NAME_OVRAK_VERSION", "OVRAK (Blade Enclosure Switch Module)"},
        {"ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY",
         "This drive is attached to the controller on the connector farthest from the cache memory slot"},
        {"ATTR_VALUE_EXPAND_PRIORITY_HIGH", "High"},
        {"ATTR_NAME_HBA_MODE_CHANGED", "HBA mode Changed"},
        {"ATTR_NAME_MANUFACTURING_1_CARD_NAME", "Card Name"},
        {"ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED", "Redundant Degraded"},
        {"ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED",
         "Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not "
         "be recoverable. A firmware update might be able to correct the error."},
        {"ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE", "False"},
        {"ATTR_NAME_KOR_HBA_MODE_SUPPORTED", "KorHBA Mode Supported"},
        {"ATTR_NAME_WWID", "WWID"},
        {"ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE",
         "Missing or failed backup power source. A Cachora with write-back cache write policy has been detected "
         "with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a backup "
         "power source as soon as possible."},
        {"ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED",
         " One or more physical drives in array <0ID> on the cache module has been moved, are missing, or "
         "have failed. To correct this problem, restore the configuration to its original state or delete "
         "the array and save your configuration. "},
        {"ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_TRUE", "True"},
        {"ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE", "RIS KB Per PHysical Drive"},
        {"ATTR_NAME_DEFAULT_VALUE", "Default"},
        {"STR_MSG_ARRAY_GAPS",
         "This array contains unclaimed free space. The space is located before or between logical drives "
         "and cannot be used until it is consolidated at the end of the array.  This condition does not affect "
         "the reliability or performance of existing logical drives in the array controller. Some array and "
         "logical drive operations will be unavailable until the space is consolidated and reclaimed. Use "
         "the \"modify consolidatespace\" command on the array to consolidate the free space in the array."},
        {"ATTR_NAME_ARRAY_NUMBER", "Array"},
        {"ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK", "Dynamic Disk"},
        {"ATTR_NAME_MANUFACTURING_1_DATA_WIDTH", "Data Width"},
        {"ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL", "Reboot required for port discovery protocol"},
        {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "Failed Array Controller Lockup Code"},
        {"ATTR_NAME_EVENT_LOG_ENTRY_TIME_STRING", "Time"},
        {"ATTR_NAME_CACHE_BOARD_PRESENT", "Cache Module Present"},
        {"ATTR_VALUE_CACHE_ALGORITHM_ONE_LINE", "One Line"},
        {"ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE",
         "The current array controller had valid data stored in its power-backed write cache the last time "
         "it was reset or was powered up.  This indicates that the system may not have been shut down gracefully. "
         " The array controller has automatically written, or has attempted to write, this data to the drives. "
         " This message will continue to be displayed until the next reset or power-cycle of the array controller."},
        {"ATTR_NAME_DRIVE_MODEL", "Model"},
        {"ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE", "Wrong replace"},
        {"ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED", "Hot plug domain validation failed"},
        {"ATTR_NAME_MULTI_DOMAIN_PATHS", "Multi Domain Paths"},
        {"ATTR_NAME_SENSOR_ID", "Sensor ID"},
        {"ATTR_NAME_VALIDATE_FAILURE_REASON", "Validate Failure Reason"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_ALL_ENCRYPTED_VOLUMES_ARE_VOLATILE", "All encrypted volumes are volatile"},
};

TEST(DisplayStringTable, SampledRowsHoldTheirTextsToTheCharacter) {
    CLIStringMapper mapper;
    for (const ExpectedText& row : kSampledRows) {
        EXPECT_EQ(mapper.LoadStr(row.key), row.text) << row.key;
        EXPECT_EQ(CLIStringMapper::getDisplayName(row.key), row.text) << row.key;
    }
}

// Strictly ascending unsigned bytes, a prefix first: also proves keys unique.
TEST(DisplayStringTable, WalksInByteOrderWithTheFamiliesInTurn) {
    std::vector<std::string> keys = tableKeys();
    for (std::size_t i = 1; i < keys.size(); ++i)
        ASSERT_LT(keys[i - 1], keys[i]) << "at row " << i;

    const char* const families[] = {"ATTR_NAME_", "ATTR_VALUE_", "GUI_ATTR_", "STR_"};
    std::size_t family = 0;
    for (const std::string& key : keys) {
        while (family < 4 && key.compare(0, std::string(families[family]).size(), families[family]) != 0)
            ++family;
        ASSERT_LT(family, 4u) << key << " is out of its family's place or has no family";
    }
    EXPECT_EQ(keys.front().compare(0, 10, "ATTR_NAME_"), 0);
    EXPECT_EQ(keys.back().compare(0, 4, "STR_"), 0);

    // A key that begins another stands right before it.
    const std::vector<std::string>::const_iterator mode =
        std::find(keys.begin(), keys.end(), "ATTR_NAME_HBA_MODE");
    ASSERT_NE(mode, keys.end());
    EXPECT_EQ(*(mode + 1), "ATTR_NAME_HBA_MODE_CHANGED");
}

// The lookup goes through an index beside the table: for every row it
// gives what a walk of the table finds, and for a key one byte off a row's
// the key itself.
TEST(DisplayStringTable, LookupsAgreeWithAWalkOfTheTable) {
    CLIStringMapper mapper;
    const std::vector<std::string> keys = tableKeys();
    std::size_t rows = 0;
    for (QTMCOMMON::StringTable::const_iterator row = mapper.begin(0); row != mapper.end(0); ++row, ++rows) {
        ASSERT_EQ(mapper.LoadStr(row->first), row->second) << row->first;
        const std::string offByOne[] = {row->first + " ", row->first.substr(0, row->first.size() - 1),
                                        "x" + row->first.substr(1)};
        for (const std::string& near : offByOne) {
            if (!std::binary_search(keys.begin(), keys.end(), near)) {
                ASSERT_EQ(mapper.LoadStr(near), near);
            }
        }
    }
    EXPECT_EQ(rows, kRowCount);
}

TEST(DisplayStringTable, LookupsOfMissingKeysNeverInsert) {
    CLIStringMapper mapper;
    const std::string misses[] = {"ATTR_NAME_TARGET_COUNT", "ATTR_NAME_UNAVAILABLE_REASON",
                                  "ATTR_NAME_HBA_MODE_", "ATTR_NAME_HBA_MOD", "str_mb", "STR_MB ",
                                  "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETRIEVAL_CONNECTIVITY_ERROR",
                                  "You have selected <0numSelected> physical drive(s).", "",
                                  // Attributes with value rows but no label row, and sisters of rows.
                                  "ATTR_NAME_ENCRYPTION_BUSY", "ATTR_NAME_STAMPED",
                                  "ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED", "ATTR_VALUE_PENDING_TARGET_COUNT_3",
                                  "ATTR_VALUE_MANAGED_CABLE_PORT0_CABLE_HAS_LINK_FAULTS_FALSE",
                                  "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROr"};
    for (const std::string& key : misses) {
        EXPECT_EQ(mapper.LoadStr(key), key);
        EXPECT_EQ(CLIStringMapper::getDisplayName(key, ""), key);
        mapper.LoadParmStr(key, "3");
    }
    EXPECT_EQ(CLIStringMapper::sm_stringTable.size(), kRowCount);
    EXPECT_EQ(tableKeys().size(), kRowCount);
}

TEST(DisplayStringTable, ASecondConstructionChangesNothing) {
    std::vector<std::string> before = tableKeys();
    const std::string firstText = CLIStringMapper::sm_stringTable.begin()->second;
    {
        CLIStringMapper second;
        CLIStringMapper third;
    }
    EXPECT_EQ(tableKeys(), before);
    EXPECT_EQ(CLIStringMapper::sm_stringTable.begin()->second, firstText);
    EXPECT_EQ(defaultStringMapper->LoadStr(STR_MB), " MB");
}

struct RowCase {
    const char* key;
    std::string text;
};

// Texts that are easy to smooth away: blanks at the ends, empty rows, line
// feeds, quotes, misspellings, look-alike keys.
TEST(DisplayStringTable, KeepsTextsExactlyAsGiven) {
    const RowCase cases[] = {
        {STR_MB, " MB"},
        {STR_UNITS_MINUTES, " min"},
        {ATTR_NAME_BATTERY_PACK_COUNT, "Battery/Capacitor Pack Count "},
        {ATTR_VALUE_CACHE_RATIO_95_5, "95% Read /  5% Write"},
        {ATTR_VALUE_CACHE_RATIO_95_0, "95% Read / 5% Write"},
        {ATTR_NAME_STATE, ""},
        {ATTR_VALUE_TYPE_HBA, ""},
        {ATTR_VALUE_RAID_51, ""},
        {ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, ""},
        {ATTR_NAME_MARKETING_NAME, ""},
        {ATTR_NAME_ARRAY_TYPE, ""},
        {ATTR_VALUE_ACTION_DEFAULT, ""},
        {ATTR_VALUE_ENCRYPTION_BUSY_TRUE, "True"},
        {ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_VOLUMES_FALSE, "false"},
        {ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, "Encryption Selftest Status:"},
        {ATTR_VALUE_ERASE_PATTERN_4, "random_random_zero"},
        {ATTR_NAME_HBA_MODE, "HBA Mode"},
        {ATTR_NAME_HBA_MODE_CHANGED, "HBA mode Changed"},
        {ATTR_NAME_HBA_MODE_ENABLED, "HBA Mode Enabled"},
        {ATTR_NAME_HBA_MODE_SUPPORTED, "HBA Mode Supported"},
        {ATTR_VALUE_RAID_10, "1+0"},
        {ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50, "High"},
        {ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0, "LOGICAL DRIVE NOT RAID 0"},
        {ATTR_NAME_POWER_MODE_CONFIGURED, "Current Power Mode"},
        {ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB, "24.0Gbps"},
        {ATTR_NAME_MANAGED_CABLE_PORT0_LENGTH, "Port 1 Length"},
        {STR_CONTROLLER_NAME_SLOT, "<0ctrlName> in Slot <1SlotNumber>"},
        {ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
         " One or more physical drives in array <0ID> on the cache module has been moved, are missing, or have "
         "failed. To correct this problem, restore the configuration to its original state or delete the array "
         "and save your configuration. "},
        {STR_MSG_ARRAY_GAPS,
         "This array contains unclaimed free space. The space is located before or between logical drives and "
         "cannot be used until it is consolidated at the end of the array.  This condition does not affect the "
         "reliability or performance of existing logical drives in the array controller. Some array and logical "
         "drive operations will be unavailable until the space is consolidated and reclaimed. Use the \"modify "
         "consolidatespace\" command on the array to consolidate the free space in the array."},
        {ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE,
         "The drive contains controller configuration data and has been disabled in order to protect the "
         "configuration data. Please run the \"modify clearconfigdata\" command on the drive to re-enable it."},
        // Misspellings are the system's own.
        {STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING,
         "Redundant I/0 modules of this storage box are not cabled in a recommened configuration."},
        {ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES, "Encrytption Has Suspended Volumes"},
        {ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED, "Encryption Encabled"},
        {ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVELEGE, "Insufficient Privelege"},
        {ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE, "RIS KB Per PHysical Drive"},
        {ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS,
         "Unsupported controller has mulitiple cache arrays."},
        {ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED, "Quick Boot Restore (QBR)not supported"},
        {STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION, "to minimum version: <1recommendedVersion>"},
        {STR_UNSUPOPRTED_FOR_LOGICAL_DRIVE_TYPE, "Unsupported for this logical drive type."},
        // Where the pieces disagree, the row list holds.
        {ATTR_NAME_ACCELERATION_MODE, "SSD Pathora"},
        {ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, "SSD Pathora"},
        {ATTR_NAME_DRIVER_SUPPORTS_DORVEX, "Driver Supports SSD Pathora"},
        {ATTR_NAME_ENCRYPTION_DORVEX_MIXING_SUPPORTED, "Encryption/SSD Pathora Mixing Supported"},
        {ATTR_NAME_ENCRYPTION_DORVEX_MIXING_WARNING, "Encryption/SSD Pathora Mixing Warning"},
        {ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION, "Trivex Carrier Application Firmware Version"},
        // Sister keys and shared texts that are easy to mix up.
        {ATTR_VALUE_QXHRAC_128MB, "128"},
        {ATTR_VALUE_CACHE_LINE_SIZE_128, "128"},
        {ATTR_NAME_QXHRAC, "Read Cache"},
        {ATTR_NAME_CACHE_SIZE_READ_KB, "Read Cache Size"},
        {ATTR_VALUE_CACHE_RATIO_0_100, "0% Read / 100% Write"},
        {ATTR_VALUE_CACHE_RATIO_100_0, "100% Read / 0% Write"},
        {ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED, ""},
        {ATTR_NAME_IO_BAY, ""},
        {ATTR_VALUE_IS_ACTIVE_SPARE_TRUE, ""},
        {ATTR_NAME_OFFSET, ""},
        {ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_VOLUMES_TRUE, "True"},
        {ATTR_NAME_ENCRYPTION_BOOT_PASSWORD, "Encryption Controller Password"},
        {ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, "Encryption Controller Password"},
        {ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE, "Reason: Master key mismatch at boot time."},
        {ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_FALSE, "False"},
        {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR, "Encryption Logical Drives Disabled"},
        {ATTR_NAME_MANAGED_CABLE_PORT7_SERIALNO, "Port 8 Serial Number"},
        {ATTR_VALUE_MANAGED_CABLE_PORT0_CABLE_CONNECTED_FALSE, "False"},
        {ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100, "100"},
        {ATTR_NAME_FIRMWARE_REVISION, "Firmware Version"},
        {ATTR_NAME_FIRMWARE_VERSION, "Firmware Version"},
        {ATTR_VALUE_PENDING_TARGET_COUNT_8, "8"},
        {ATTR_NAME_NEGOTIATED_LINK_RATE, "Transfer Speed"},
        {ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE, "Transfer Speed"},
        {ATTR_NAME_POWER_MODE_OPERATIONAL, "Pending Power Mode"},
        {ATTR_VALUE_PORT_PHY_LIMIT_1GB, "1.5Gbps"},
        {ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_ARP, "Arp"},
        {ATTR_VALUE_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE_ARP, "ARP"},
        {ATTR_VALUE_DHCP_ENABLED_TRUE, "DHCP - Automatic"},
        {ATTR_VALUE_DHCP_ENABLED_FALSE, "Manual"},
        {ATTR_VALUE_RAID_1TRIPLE, "1triple"},
        {ATTR_NAME_TOTAL_KB, "Used Space"},
        {ATTR_NAME_USED_KB, "Used Space"},
        {ATTR_VALUE_STATUS_RPI_QUEUED, "Queued for Rapid Parity Initialization"},
        {ATTR_VALUE_STATUS_RPI_QUEUED_QRX, "Queued for Rapid Parity Initialization"},
        {ATTR_VALUE_STATUS_RPI_QUEUED_OEM, "Queued for Rapid Offline Initialization"},
        {ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, "MediumHigh"},
    };
    CLIStringMapper mapper;
    for (const RowCase& c : cases)
        EXPECT_EQ(mapper.LoadStr(c.key), c.text) << c.key;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(DisplayStringTable, MultiLineTextsKeepTheirLineFeeds) {
    CLIStringMapper mapper;
    const std::string warning = mapper.LoadStr(STR_WARNING_MAX_PDRIVES);
    EXPECT_EQ(count(warning, "\n"), 4u);
    EXPECT_EQ(count(warning, "\n\n"), 2u);
    const std::string first = "This logical drive will be created on an array that has more than 14 physical "
                              "drives.\n\nExpanding";
    EXPECT_EQ(warning.compare(0, first.size(), first), 0);
    EXPECT_NE(warning.find("such as decision. Continue (y/n)?"), std::string::npos);
    EXPECT_EQ(warning.substr(warning.size() - 15), "Continue (y/n)?");

    const std::string error = mapper.LoadStr(ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    EXPECT_EQ(count(error, "\n"), 8u);
    EXPECT_EQ(count(error, "\n\n"), 1u);
    EXPECT_NE(error.find("include:\n * "), std::string::npos);
}

} // namespace
