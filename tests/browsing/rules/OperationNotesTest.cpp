// The notes of operation pages built from fixture devices, controls and
// capabilities: the dispatch over every operation name and, per rule
// block, ordered (type, texts) lists for the inputs that steer it.

#include "tests/browsing/NotesFixture.h"

namespace {

using namespace NotesFixture;
using VEKSAL::OperationControl;

// The first message of a notes line; empty without one.
std::string firstOf(const std::string& line) { return line.substr(0, line.find(';')); }

// The tests build small device trees, call notes() with an operation name, a device and optionally
// controls or a capability, and compare the resulting line. A line is a run of messages, each
// closed by a semicolon and made of a type followed by its texts; bars separate a text from its
// arguments. Most checks compare the whole line, so a missing, extra or reordered message fails
// them. Devices created with a parent become part of its tree and affect later calls on it.
class OperationNotes : public NotesFixture::Fixture {};

// Without a device, controls or capability every name reaches its own
// block, which still builds its page; the first message tells the block.
TEST_F(OperationNotes, EveryNameReachesItsBlockEvenWithoutInputs) {
    struct Case {
        const char* name;
        // The expected first message without its semicolon. An empty string means that the page
        // has no message, and an asterisk accepts whatever text is there as long as there is some.
        // Trailing bars, as in the healing and password rows, are arguments left empty because
        // there is no device or control to fill them.
        const char* first;
    } cases[] = {
        {"OPERATION_WRITE_CREATE_ARRAY", "NOTE STR_NOTE_CREATE_ARRAY"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "NOTE STR_NOTE_CREATE_ARRAY_AND_RAID0"},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "NOTE STR_NOTE_LD_ALIGNMENT"},
        {"OPERATION_WRITE_MANAGE_SPARE_DRIVE", "NOTE STR_NOTE_WASTE_PD"},
        {"OPERATION_WRITE_SET_SPARE_MODE", ""},
        {"OPERATION_WRITE_CLEAR_CONFIGURATION", "CONFIRMCRITICAL STR_WARNING_CLEAR_CONFIG_1 STR_WARNING_CLEAR_CONFIG_2 STR_WARNING_CLEAR_CONFIG_3"},
        {"OPERATION_WRITE_CLEAR_RIS", "CONFIRMNOTE STR_WARNING_CLEAR_RIS_QUESTION"},
        {"OPERATION_WRITE_DELETE_ARRAY", "CONFIRMCRITICAL STR_WARNING_DELETE_ARRAY_NO_LOGICAL_DRIVE"},
        {"OPERATION_WRITE_DELETE_CACHING_ARRAY", "CONFIRMCRITICAL STR_WARNING_DELETE_CACHORA_ARRAY"},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "NOTE STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING"},
        {"OPERATION_WRITE_SET_DRIVE_WRITE_CACHE", "WARNING STR_NOTE_DRIVE_WRITE_CACHE"},
        {"OPERATION_WRITE_EXPAND_ARRAY", "NOTE STR_NOTE_EXPAND_ARRAY"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES", ""},
        {"OPERATION_WRITE_REPLACE_ARRAY", "NOTE STR_NOTE_REPLACE_ARRAY_TIME_CONSUMING"},
        {"OPERATION_WRITE_HEAL_ARRAY", "NOTE STR_NOTE_HEAL_ARRAY|"},
        {"OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", "CONFIRM STR_WARNING_SPLIT_MIRROR_BACKUP"},
        {"OPERATION_WRITE_SPLIT_ARRAY", "CONFIRMNOTE STR_WARNING_SPLIT_MIRROR"},
        {"OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP", "NOTE STR_NOTE_ACTIVATE_BACKUP_ARRAY"},
        {"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", "NOTE STR_NOTE_ABOVE_502GB"},
        {"OPERATION_WRITE_MOVE_LOGICAL_DRIVE", "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_TIME_CONSUMING"},
        {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", "CONFIRMCRITICAL STR_WARNING_DELETE_LOGICAL_DRIVE"},
        {"OPERATION_WRITE_ERASE_DRIVE", "NOTE STR_NOTE_ERASE"},
        {"OPERATION_WRITE_ERASE_DRIVES", "NOTE STR_NOTE_ERASE"},
        {"OPERATION_WRITE_STOP_DRIVE_ERASE", "CONFIRMNOTE STR_WARNING_ERASE_STOP_DRIVE_QUESTION"},
        {"OPERATION_WRITE_STOP_DRIVES_ERASE", "CONFIRMNOTE STR_WARNING_ERASE_STOP_DRIVES_QUESTION"},
        {"OPERATION_WRITE_SHRINK_ARRAY", "NOTE STR_NOTE_SHRINK_ARRAY"},
        {"OPERATION_WRITE_ENABLE_ERASED_DRIVE", "CONFIRM STR_WARNING_ERASE_ENABLE_ERASED_DRIVE"},
        {"OPERATION_WRITE_ENABLE_ERASED_DRIVES", "CONFIRM STR_WARNING_ERASE_ENABLE_ERASED_DRIVES"},
        {"OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", "CONFIRM STR_WARNING_REENABLE_LDRIVE"},
        {"OPERATION_WRITE_CREATE_CACHING_ARRAY", "NOTE STR_NOTE_SELECT_DRIVES_FOR_CACHORA"},
        {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", "NOTE STR_NOTE_CACHORA_PERFORMACE_IMPROVEMENT"},
        {"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", "CONFIRMCRITICAL STR_WARNING_DISABLE_CACHORA"},
        {"OPERATION_WRITE_REMOVE_ARRAY_GAPS", "NOTE STR_WARNING_REMOVE_ARRAY_GAPS"},
        {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", "NOTE STR_NOTE_DORVEX"},
        {"OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", "NOTE STR_NOTE_DISABLE_DORVEX"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", "CONFIRMNOTE STR_WARNING_ENCRYPTION_LOGOUT_QUESTION"},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|| HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 HTML_END_UL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|| HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 HTML_END_UL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|| HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 HTML_END_UL"},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER", "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|| HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 HTML_END_UL"},
        {"OPERATION_WRITE_DEVICE_BLINK", ""},
        {"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS", ""},
        {"OPERATION_WRITE_JOIN_ARRAY", "NOTE STR_NOTE_ARRAY_RESYNC||"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", "WARNING STR_NOTE_RETURN_TO_FACTORY_MODE_NO_ENCRYPTED_LUN"},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", "WARNING STR_NOTE_SET_BOOT_PASSWORD"},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", "NOTE STR_NOTE_SET_ENCRYPTION_REKEY_LUN"},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", "NOTE STR_NOTE_SET_ENCRYPTION_REKEY_LUN"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", "NOTE STR_NOTE_SET_ENCRYPTION_RESCAN_KEYS"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", "NOTE STR_NOTE_SET_ENCRYPTION_RECOVERY_PARAMS_QUESTION"},
        {"OPERATION_WRITE_SET_ENCRYPTION_KEK", "NOTE STR_NOTE_SET_ENCRYPTION_KEK||"},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", "CONFIRM STR_NOTE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE", "NOTE STR_NOTE_SET_ENCRYPTION_ONE_BUTTON"},
        {"OPERATION_WRITE_SET_SPLIT_READCACHE", "NOTE STR_NOTE_READ_CACHE_MEMORY"},
        {"OPERATION_WRITE_SET_BOOT_CONTROLLER", "WARNING STR_WARNING_SET_BOOT_CONTROLLER"},
        {"OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", "CONFIRMCRITICAL STR_WARNING_ENCRYPTION_CRYPTO_ERASE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", "NOTE STR_NOTE_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", "NOTE STR_NOTE_ENCRYPTION_LOCK_FIRMWARE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "WARNING STR_NOTE_ENCRYPTION_UNLOCK_FIRMWARE"},
        {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", "NOTE STR_NOTE_ENCRYPTION_SUSPENDED_BOOT_PASSWORD"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "CONFIRMNOTE STR_NOTE_ENCRYPTION_RESUME_BOOT_PASSWORD"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", "WARNING STR_NOTE_ENCRYPTION_ENABLE_ENCRYPTION"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "WARNING STR_NOTE_ENCRYPTION_DISABLE_ENCRYPTION_EXISTING_VOLUMES"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW", "NOTE STR_NOTE_ENCRYPTION_MIXED_VOLS_ALLOW"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", "NOTE STR_NOTE_ENCRYPTION_MIXED_VOLS_DISALLOW"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", ""},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", ""},
        {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", "NOTE STR_NOTE_SET_ENCRYPTION_UNLOCK_VOLUMES_NO_VOLUMES"},
        {"OPERATION_WRITE_ALIGN_LOGICAL_DRIVES", "CONFIRMNOTE STR_WARNING_ALIGN_LOGICAL_DRIVES_1"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE", "NOTE STR_NOTE_SET_ENCRYPTION_ENCODE_NO_DATA_PRESERVATION"},
        {"OPERATION_WRITE_ENABLE_DRAVIN", "CONFIRM STR_NOTE_ENABLE_DRAVIN"},
        {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", "CONFIRM STR_NOTE_ENABLE_DRAVIN_CANCEL"},
        {"OPERATION_WRITE_ENABLE_RAID", "CONFIRM STR_NOTE_ENABLE_RAID"},
        {"OPERATION_WRITE_ENABLE_RAID_CANCEL", "CONFIRM STR_NOTE_ENABLE_RAID_CANCEL"},
        {"OPERATION_WRITE_ENABLE_HBA", "CONFIRM STR_NOTE_ENABLE_HBA"},
        {"OPERATION_WRITE_ENABLE_HBA_CANCEL", "CONFIRM STR_NOTE_ENABLE_HBA_CANCEL"},
        {"OPERATION_WRITE_ENABLE_HBA_RAID", "CONFIRM STR_NOTE_ENABLE_HBA_RAID"},
        {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", "CONFIRM STR_NOTE_ENABLE_HBA_RAID_CANCEL"},
        {"OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", "NOTE STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK"},
        {"OPERATION_WRITE_SET_POWER_MODE", "NOTE STR_NOTE_SET_POWER_MODE_CHANGE_REBOOT"},
        {"OPERATION_WRITE_SET_BOOT_VOLUME", "NOTE HELP_NOTE_OPERATION_LEGACY_BIOS_ONLY"},
        {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP", "NOTE STR_NOTE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", "NOTE STR_NOTE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"},
        {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", "NOTE STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS"},
        {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", "NOTE STR_NOTE_SET_ENCRYPTION_VOLATILE_KEY_ACTION"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", "NOTE STR_NOTE_SET_ENCRYPTION_LOCAL_KEK_CACHE2"},
        {"OPERATION_READ_SHOW_EULA", "*"},
        {"OPERATION_READ_SHOW_COU", "*"},
        {"OPERATION_WRITE_RECOVER_CACHE_MODULE", "WARNING STR_WARNING_RECOVER_CACHE_MODULE"},
        {"OPERATION_WRITE_SET_PORT_MODE", "NOTE STR_NOTE_SET_PORT_MODE"},
        {"OPERATION_WRITE_SET_ALL_PORTS_MODE", "NOTE STR_NOTE_SET_PORT_MODE"},
        {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL", "NOTE STR_NOTE_SET_BACKPLANE_DISCOVERY_PROTOCOL"},
        {"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL", "NOTE STR_NOTE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"},
        {"OPERATION_WRITE_RESET_CONTROLLER", "CONFIRMCRITICAL STR_WARNING_RESET_CONTROLLER"},
        {"OPERATION_WRITE_SET_SANITIZE_LOCK", "WARNING STR_WARNING_SET_SANITIZE_LOCK"},
        {"OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY", "WARNING STR_WARNING_MANAGE_DRIVE_WRITE_CACHE_POLICY"},
        {"OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", "NOTE STR_NOTE_LOGICAL_DRIVE_NAME"},
        {"OPERATION_READ_REFRESH_SED_SECURITY_STATUS", ""},
    };
    for (const Case& c : cases) {
        // The rows share the same expectations, so a failure could not otherwise be traced to its
        // operation name.
        SCOPED_TRACE(c.name);
        const std::string line = notes(c.name, DevicePtr());
        // This looks through the whole line, so leftover text is caught in later messages too,
        // which the comparison of the first message would miss.
        EXPECT_EQ(line.find("STALE"), std::string::npos);
        // The conversion to std::string is needed: comparing the pointer with the literal would
        // compare addresses, not characters.
        if (std::string(c.first) == "*")
            EXPECT_FALSE(line.empty());
        else
            EXPECT_EQ(firstOf(line), c.first);
    }
}

// Names have to match in full. Lower case, a trailing blank, and a name cut one letter short of
// OPERATION_WRITE_ENABLE_HBA_RAID all find nothing, even though the last one begins with the valid
// OPERATION_WRITE_ENABLE_HBA.
TEST_F(OperationNotes, UnknownOrMiscasedNamesLeaveAnEmptyList) {
    for (const char* name : {"OPERATION_WRITE_UNKNOWN", "operation_write_create_array", "OPERATION_WRITE_CREATE_ARRAY ",
                             "OPERATION_WRITE_ENABLE_HBA_RAI", ""})
        EXPECT_EQ(notes(name, DevicePtr()), "") << name;
}

// Each row runs two names on the same device and controls and expects identical lines. A few
// literal expectations at the end tie the shared result to actual text.
TEST_F(OperationNotes, NamesSharingABlockGiveTheSameMessages) {
    const DevicePtr controller = device(kController, {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
    const DevicePtr array = device(kArray, {}, controller);
    // The returned pointer is not needed, as the drive is reached through its array. With this
    // RAID 1 drive the split operation gives the 1_10 message, where the table above, without a
    // device, gets the plain one.
    device(kLogicalDrive, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}}, array);
    // The limits are inserted as text and not as numbers: the leading zero of 016 is still there
    // in the expected message.
    const OperationControl password = control("ATTR_NAME_NEW_PASSWORD", {{"MINIMUM_VALUE", "8"}, {"MAXIMUM_VALUE", "016"}});
    const OperationControl leds = control("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS");
    // The name on trial, the name it must agree with, and the inputs given to both. The device
    // must not be null, because the trace below asks it for its type.
    struct Case {
        const char* name;
        const char* sameAs;
        DevicePtr on;
        std::vector<OperationControl> controls;
    } cases[] = {
        {"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", controller, {password}},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", controller, {password}},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", controller, {password}},
        {"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS", "OPERATION_WRITE_DEVICE_BLINK", controller, {leds}},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", controller, {}},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", array, {}},
        {"OPERATION_READ_SHOW_COU", "OPERATION_READ_SHOW_EULA", controller, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.on->getValueFor("ATTR_NAME_TYPE"));
        const std::string line = notes(c.name, c.on, c.controls);
        // Two empty lines would also be equal, so without this check a pair of names that both
        // reach nothing would pass.
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line, notes(c.sameAs, c.on, c.controls));
    }
    // The split branch and the backup branch are one block with two ends.
    EXPECT_EQ(notes("OPERATION_WRITE_SPLIT_ARRAY", array), "CONFIRMNOTE STR_WARNING_SPLIT_MIRROR_1_10;");
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", controller, {password}),
              "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|8|016 HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 "
              "STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 "
              "HTML_END_UL;");
}

// What counts is that the controller has the attribute, not what it says: FALSE and an empty value
// both bring the note. The HBA row has TRUE and still gets none, because the controller type is
// wrong.
TEST_F(OperationNotes, MixedPortNoteNeedsAnArrayControllerCarryingTheAttribute) {
    struct Case {
        const char* type;
        Pairs attributes;
        bool noted;
    } cases[] = {
        {kController, {{kMultiPath, "ATTR_VALUE_MULTI_PATH_SUPPORTED_FALSE"}}, true},
        {kController, {{kMultiPath, ""}}, true},
        {kController, {}, false},
        {"ATTR_VALUE_TYPE_HBA", {{kMultiPath, "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"}}, false},
    };
    for (const Case& c : cases) {
        const DevicePtr controller = device(c.type, c.attributes);
        // The creation page is asked for on the controller itself, the expansion and healing pages
        // on this array, so the latter two must find the attribute through the parent.
        const DevicePtr array = device(kArray, {}, controller);
        // Left empty, the note drops out of the concatenated expectations below, so one expression
        // serves both outcomes.
        const std::string note = c.noted ? "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;" : "";
        EXPECT_EQ(notes("OPERATION_WRITE_CREATE_ARRAY", controller), note + "NOTE STR_NOTE_CREATE_ARRAY;") << c.type;
        // Without an expansion-type control the limits read as 0 and follow the mixed-port note.
        EXPECT_EQ(notes("OPERATION_WRITE_EXPAND_ARRAY", array),
                  "NOTE STR_NOTE_EXPAND_ARRAY;" + note +
                      "NOTE STR_NOTE_EXPAND_ARRAY_NESTED_RAID STR_BREAK STR_BREAK "
                      "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|0 STR_BREAK STR_BREAK "
                      "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|0;")
            << c.type;
        // firstOf() cuts the semicolon off, so it is put back to compare with the note. When no
        // note is due, the healing message itself has to come first.
        EXPECT_EQ(firstOf(notes("OPERATION_WRITE_HEAL_ARRAY", array)) + ";",
                  c.noted ? note : std::string("NOTE STR_NOTE_HEAL_ARRAY|;"));
    }
}

// The bounds are 526385152 KB, which is 502 times 1048576, and 2147483648 KB, which is 2048 times
// 1048576. Both comparisons are strict: a value equal to the bound stays silent, one KB more
// brings the note, and above the larger bound both notes appear.
TEST_F(OperationNotes, LogicalDriveCreationComparesTheFreeSpaceWithBothThresholds) {
    const DevicePtr controller = device(kController);
    struct Case {
        // The text is read as a leading signed number. Blanks and a plus sign in front are
        // accepted, and letters after the digits are ignored. Text that does not start with a
        // number counts as below both bounds, as do an empty string and negative values.
        const char* freeKB;
        const char* sizeNotes;
    } cases[] = {
        {"526385152", ""},
        {"526385153", "NOTE STR_NOTE_ABOVE_502GB;"},
        {"2147483648", "NOTE STR_NOTE_ABOVE_502GB;"},
        {"2147483649", "NOTE STR_NOTE_ABOVE_502GB;NOTE STR_NOTE_ABOVE_2TB;"},
        {" +2147483649", "NOTE STR_NOTE_ABOVE_502GB;NOTE STR_NOTE_ABOVE_2TB;"},
        {"600000000KB", "NOTE STR_NOTE_ABOVE_502GB;"},
        {"-2147483649", ""},
        {"x2147483649", ""},
        {"", ""},
        // Beyond the signed 64-bit range: read saturating, still above both.
        {"99999999999999999999999", "NOTE STR_NOTE_ABOVE_502GB;NOTE STR_NOTE_ABOVE_2TB;"},
        {"-99999999999999999999999", ""},
    };
    for (const Case& c : cases) {
        // Every row gets a new array, so no free space carries over. No drives are selected until
        // after the loop, which keeps the exposure warning out of these lines.
        const DevicePtr array = device(kArray, {{"ATTR_NAME_FREE_KB", c.freeKB}}, controller);
        EXPECT_EQ(notes("OPERATION_WRITE_CREATE_LOGICAL_DRIVE", array),
                  std::string("NOTE STR_NOTE_LD_ALIGNMENT;") + c.sizeNotes)
            << "[" << c.freeKB << "]";
    }
    // This array has no free-space attribute, so the size notes stay away and the drive selection
    // alone decides what follows the alignment note.
    const DevicePtr array = device(kArray, {}, controller);
    const DevicePtr hidden = device(kPhysicalDrive, {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}});
    const DevicePtr exposed = device(kPhysicalDrive, {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}});
    // One exposed drive among the selected is enough, and listing it twice still gives a single
    // warning.
    selectIds({hidden, exposed, exposed});
    EXPECT_EQ(notes("OPERATION_WRITE_CREATE_LOGICAL_DRIVE", array),
              "NOTE STR_NOTE_LD_ALIGNMENT;WARNING STR_NOTE_DRIVE_EXPOSED_TO_OS;");
    // An id that names no device is passed over.
    selectIds({DevicePtr(), hidden});
    EXPECT_EQ(notes("OPERATION_WRITE_CREATE_LOGICAL_DRIVE", array), "NOTE STR_NOTE_LD_ALIGNMENT;");
}

// The blocks of this test share their controllers. In particular, the locked logical drive added
// under enabled for the spare page is needed again by the configuration-clearing check, so the
// order of the steps matters.
TEST_F(OperationNotes, SparesSpareModeClearingAndDeletionFollowTheController) {
    const char* const psa = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD";
    // The multi-path attribute is there with an empty value, which is enough to bring the
    // mixed-port note into the spare page.
    const DevicePtr enabled = device(kController, {{psa, "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}, {kMultiPath, ""}});
    const DevicePtr spareArray = device(kArray, {}, enabled);
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPARE_DRIVE", spareArray),
              "WARNING STR_WARNING_ENABLE_PSA_MODE;NOTE STR_NOTE_ENABLE_PSA_MODE;WARNING STR_WARNING_DISABLE_PSA_MODE_EXIT_KCF;"
              "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;NOTE STR_NOTE_WASTE_PD;");
    // A locked logical drive on the array removes the third message, the warning ending in
    // EXIT_KCF, and leaves the others in their order.
    device(kLogicalDrive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SED_LOCKED"}}, spareArray);
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPARE_DRIVE", spareArray),
              "WARNING STR_WARNING_ENABLE_PSA_MODE;NOTE STR_NOTE_ENABLE_PSA_MODE;NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;"
              "NOTE STR_NOTE_WASTE_PD;");
    const DevicePtr disabled = device(kController, {{psa, "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"}});
    // With the attribute set to disabled, none of the predictive spare messages appear on this
    // page. The mixed-port note is missing too, as this controller has no multi-path attribute.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPARE_DRIVE", device(kArray, {}, disabled)), "NOTE STR_NOTE_WASTE_PD;");
    // An array without a parent keeps the note that needs none.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPARE_DRIVE", orphan(kArray)), "NOTE STR_NOTE_WASTE_PD;");

    // The messages describe the change to the opposite mode: a controller with the mode disabled
    // gets the enabling texts and the other way round. A missing or unknown value gives none, and
    // neither does an array carrying the attribute itself.
    struct Mode {
        DevicePtr on;
        const char* messages;
    } modes[] = {
        {disabled, "WARNING STR_WARNING_ENABLE_PSA_MODE;NOTE STR_NOTE_ENABLE_PSA_MODE;"},
        {enabled, "WARNING STR_WARNING_DISABLE_PSA_MODE;WARNING STR_WARNING_DISABLE_PSA_MODE_REBUILDS_COMPELTE;"},
        {device(kController), ""},
        {device(kController, {{psa, "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_UNKNOWN"}}), ""},
        {device(kArray, {{psa, "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}}), ""},
    };
    for (const Mode& m : modes)
        EXPECT_EQ(notes("OPERATION_WRITE_SET_SPARE_MODE", m.on), m.messages);

    // The closing semicolon is left off because a fourth text may follow within the same message.
    const std::string clear3 =
        "CONFIRMCRITICAL STR_WARNING_CLEAR_CONFIG_1 STR_WARNING_CLEAR_CONFIG_2 STR_WARNING_CLEAR_CONFIG_3";
    const DevicePtr unlocked = device(kController);
    // The locked device here is a physical drive, which does not bring the fourth text.
    device(kPhysicalDrive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SED_LOCKED"}}, device(kArray, {}, unlocked));
    EXPECT_EQ(notes("OPERATION_WRITE_CLEAR_CONFIGURATION", unlocked), clear3 + ";CONFIRMNOTE STR_WARNING_CLEAR_CONFIG_QUESTION;");
    // This tree has the locked logical drive that was put into spareArray above, and now the
    // fourth text appears.
    EXPECT_EQ(notes("OPERATION_WRITE_CLEAR_CONFIGURATION", enabled),
              clear3 + " STR_WARNING_CLEAR_CONFIG_4;CONFIRMNOTE STR_WARNING_CLEAR_CONFIG_QUESTION;");

    // Deleting an array has two pairs of messages, chosen by whether the array holds a logical
    // drive. Both the warning and the question change together.
    const std::string withDrive = "CONFIRMCRITICAL STR_WARNING_DELETE_ARRAY;CONFIRMNOTE STR_WARNING_DELETE_ARRAY_QUESTION;";
    const std::string withoutDrive = "CONFIRMCRITICAL STR_WARNING_DELETE_ARRAY_NO_LOGICAL_DRIVE;"
                                     "CONFIRMNOTE STR_WARNING_DELETE_ARRAY_NO_LOGICAL_DRIVE_QUESTION;";
    // The arrays first and last hold the same kinds of children in opposite order, so the search
    // must neither stop at a physical drive nor look at the first child alone. The array none has
    // a physical drive and counts as having no logical drive.
    const DevicePtr first = device(kArray, {}, unlocked);
    device(kLogicalDrive, {}, first);
    device(kPhysicalDrive, {}, first);
    const DevicePtr last = device(kArray, {}, unlocked);
    device(kPhysicalDrive, {}, last);
    device(kLogicalDrive, {}, last);
    const DevicePtr none = device(kArray, {}, unlocked);
    device(kPhysicalDrive, {}, none);
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_ARRAY", first), withDrive);
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_ARRAY", last), withDrive);
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_ARRAY", none), withoutDrive);
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_ARRAY", device(kArray)), withoutDrive);

    // The special message needs the value NONE on a controller. The same value on an array, or a
    // battery on a controller, gives the general one.
    const char* const power = "ATTR_NAME_BACKUP_POWER_TYPE";
    const std::string plainKey = "NOTE STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING;";
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", device(kController, {{power, "ATTR_VALUE_BACKUP_POWER_TYPE_NONE"}})),
              "NOTE STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING_BACKUP_POWER_TYPE_NONE;");
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", device(kArray, {{power, "ATTR_VALUE_BACKUP_POWER_TYPE_NONE"}})),
              plainKey);
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", device(kController, {{power, "ATTR_VALUE_BACKUP_POWER_TYPE_BATTERY"}})),
              plainKey);
}

// The expansion-type control with the limits of each value's drive selection.
OperationControl expandTypes(const std::vector<std::string>& values,
                             const std::vector<std::pair<std::string, OperationControl> >& entries) {
    // The listed values and the attached selections are separate inputs, so a caller can attach a
    // selection for a value it does not list, as the row without values does.
    OperationControl types = control("ATTR_NAME_EXPAND_TYPE", {}, values);
    // withChildren() hands back the extended control, so the result has to be assigned again or
    // the selections added so far would be lost.
    for (const std::pair<std::string, OperationControl>& entry : entries)
        types = withChildren(types, entry.first, {entry.second});
    return types;
}

// One listed value gives the short form, named after that value, while two or more give the nested
// form with two entries in the order of the list. A third value is ignored. Equal minimum and
// maximum choose the EXACT text with a single number, so 2 to 2 is shown as 2.
TEST_F(OperationNotes, ExpansionLimitsInSingleAndNestedForm) {
    const std::string original = "ATTR_VALUE_EXPAND_TYPE_ORIGINAL";
    const std::string parity = "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS";
    struct Case {
        std::vector<std::string> values;
        // Each selection gives minimum, maximum and increment. A minimum and increment of 1
        // restrict nothing, so the page stays without limits: 1, 8, 1 is silent, but 1, 8, 2 is
        // shown. In the nested row 1, 4, 1 silences the whole message, although the parity limits
        // are 2, 2, 2. A missing increment is printed as 0.
        std::vector<std::pair<std::string, OperationControl> > entries;
        // What must follow the general expansion note, which is there in every row; empty when no
        // limits are shown.
        const char* limits;
    } cases[] = {
        {{original}, {{original, selection("1", "8", "1")}}, ""},
        {{original}, {{original, selection("1", "8", "2")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NDPG_ONLY STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP|1|8|2;"},
        {{original}, {{original, selection("2", "2", "1")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NDPG_ONLY STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP_EXACT|2;"},
        {{parity}, {{parity, selection("3", "9", "3")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NPG_ONLY STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS|3|9|3;"},
        {{original}, {{original, selection("2", "6", "")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NDPG_ONLY STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP|2|6|0;"},
        {{original, parity}, {{original, selection("1", "4", "1")}, {parity, selection("2", "2", "2")}}, ""},
        {{original, parity}, {{original, selection("2", "6", "2")}, {parity, selection("4", "4", "4")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NESTED_RAID STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP|2|6|2 "
         "STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|4;"},
        {{parity, original, "ATTR_VALUE_EXPAND_TYPE_OTHER"},
         {{parity, selection("2", "4", "2")}, {original, selection("3", "5", "1")}, {"ATTR_VALUE_EXPAND_TYPE_OTHER", selection("9", "9", "9")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NESTED_RAID STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS|2|4|2 "
         "STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP|3|5|1;"},
        // No values: the nested form, its second entry empty.
        {{}, {{original, selection("2", "3", "1")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_NESTED_RAID STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP|2|3|1 "
         "STR_BREAK STR_BREAK STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|0;"},
    };
    // The controller has no multi-path attribute, so no mixed-port note gets between the general
    // note and the limits. The array is the same for all rows, since the limits come from the
    // control.
    const DevicePtr array = device(kArray, {}, device(kController));
    for (const Case& c : cases)
        EXPECT_EQ(notes("OPERATION_WRITE_EXPAND_ARRAY", array, {expandTypes(c.values, c.entries)}),
                  std::string("NOTE STR_NOTE_EXPAND_ARRAY;") + c.limits);
    // No expansion-type control at all: no values and every limit 0.
    EXPECT_EQ(notes("OPERATION_WRITE_EXPAND_ARRAY", array),
              "NOTE STR_NOTE_EXPAND_ARRAY;NOTE STR_NOTE_EXPAND_ARRAY_NESTED_RAID STR_BREAK STR_BREAK "
              "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|0 STR_BREAK STR_BREAK "
              "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT|0;");
}

// The shrink-type argument with a node per (type, maximum, increment).
CapabilityPtr shrinkCapability(const std::vector<std::vector<std::string> >& nodes) {
    std::vector<CapabilityPtr> children;
    // Each inner list must have three strings, as they are read by index without a check.
    for (const std::vector<std::string>& n : nodes) {
        Pairs limits;
        // An empty string leaves the attribute out altogether, which is not the same as giving it
        // an empty value.
        if (!n[1].empty())
            limits.push_back({"ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", n[1]});
        if (!n[2].empty())
            limits.push_back({"ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT", n[2]});
        // The limits sit one level below the node that names the shrink type, not on that node.
        children.push_back(node({{"ATTR_NAME_SHRINK_TYPE", n[0]}}, {node(limits)}));
    }
    // The type nodes hang below a node naming the argument, which in turn hangs below an otherwise
    // empty root. The shrink page has to descend through all these levels to find a limit.
    return node({}, {node({{"ATTR_NAME_ATTRIBUTE_NAME", "ATTR_NAME_SHRINK_TYPE"}}, children)});
}

// The number of drives to keep is the number of data drives minus the largest removable count, so
// 6 drives with a maximum of 3 leave 3. RAID 50 or 60 on any logical drive selects the nested
// form, even next to a RAID 5 drive.
TEST_F(OperationNotes, ShrinkStepsForPlainAndNestedArrays) {
    const std::string perGroup = "ATTR_VALUE_SHRINK_TYPE_ORIGINAL";
    const std::string parity = "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS";
    struct Case {
        int dataDrives;
        std::vector<const char*> raids;
        // Plain arrays read the ORIGINAL limits; with the parity type alone they count as 0, so 6
        // drives keep 6 and the step is 0. Nested arrays use both: with 8 drives, maxima of 4 and
        // 2 leave 4 and 6. When ORIGINAL is given twice, the expected text agrees with the second
        // node: 8 - 2 = 6, step 1.
        std::vector<std::vector<std::string> > nodes;
        // A step of 1 is not mentioned for a plain array, but the nested form with a single type
        // does print it.
        const char* steps;
    } cases[] = {
        {6, {"ATTR_VALUE_RAID_5"}, {{perGroup, "3", "1"}}, "NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|3;"},
        {6, {"ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_6"}, {{perGroup, "3", "2"}},
         "NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|3 STR_NOTE_SHRINK_ARRAY_NOT_NESTED|2;"},
        {6, {"ATTR_VALUE_RAID_5"}, {{parity, "2", "1"}},
         "NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|6 STR_NOTE_SHRINK_ARRAY_NOT_NESTED|0;"},
        {8, {"ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_50"}, {{perGroup, "2", "2"}, {parity, "4", "4"}},
         "NOTE STR_NOTE_SHRINK_ARRAY_NESTED_RAID;"
         "NOTE STR_NOTE_SHRINK_ARRAY_NPG|4 STR_BREAK STR_NOTE_SHRINK_MINIMUM_DRIVES_NESTED|4;"
         "NOTE STR_NOTE_SHRINK_ARRAY_NDPG|2 STR_BREAK STR_NOTE_SHRINK_MINIMUM_DRIVES_NESTED|6;"},
        {8, {"ATTR_VALUE_RAID_60"}, {{parity, "4", "1"}},
         "NOTE STR_NOTE_SHRINK_ARRAY_NESTED_RAID;"
         "NOTE STR_NOTE_SHRINK_ARRAY_NPG_ONLY STR_NOTE_SHRINK_ARRAY_NOT_NESTED|1;NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|4;"},
        {8, {"ATTR_VALUE_RAID_60"}, {{perGroup, "1", "2"}, {perGroup, "2", "1"}},
         "NOTE STR_NOTE_SHRINK_ARRAY_NESTED_RAID;"
         "NOTE STR_NOTE_SHRINK_ARRAY_NDPG_ONLY STR_BREAK STR_NOTE_SHRINK_ARRAY_NOT_NESTED|1;"
         "NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|6;"},
        {8, {"ATTR_VALUE_RAID_50"}, {}, "NOTE STR_NOTE_SHRINK_ARRAY_NESTED_RAID;"},
        // A maximum beyond the drive count keeps none rather than wrapping.
        {2, {"ATTR_VALUE_RAID_5"}, {{perGroup, "5", "1"}}, "NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|0;"},
    };
    const DevicePtr controller = device(kController);
    for (const Case& c : cases) {
        const DevicePtr array = device(kArray, {}, controller);
        std::vector<DevicePtr> members;
        // These drives have no parent. They count through the data-drive association made below,
        // not as children of the array.
        for (int i = 0; i < c.dataDrives; ++i)
            members.push_back(device(kPhysicalDrive));
        associate(array, "ASSOCIATION_DATA_DRIVE", members);
        // A logical drive per listed level is added as a child, which is where the page finds out
        // whether the array is nested.
        for (const char* raid : c.raids)
            device(kLogicalDrive, {{"ATTR_NAME_RAID", raid}}, array);
        EXPECT_EQ(notes("OPERATION_WRITE_SHRINK_ARRAY", array, {}, shrinkCapability(c.nodes)),
                  std::string("NOTE STR_NOTE_SHRINK_ARRAY;") + c.steps);
    }
    // Without a capability or data drives the plain form still stands.
    EXPECT_EQ(notes("OPERATION_WRITE_SHRINK_ARRAY", device(kArray)),
              "NOTE STR_NOTE_SHRINK_ARRAY;NOTE STR_NOTE_SHRINK_MINIMUM_DRIVES|0 STR_NOTE_SHRINK_ARRAY_NOT_NESTED|0;");
}

// The transformation-type control with a selection per listed value.
OperationControl transformations(const std::vector<std::pair<std::string, OperationControl> >& entries) {
    // The control starts without values, and each entry adds both a value and its selection. A
    // repeated entry therefore lists the value twice, which is what the duplicate rows further
    // down rely on.
    OperationControl types = control("ATTR_NAME_TRANSFORMATION_TYPE");
    for (const std::pair<std::string, OperationControl>& entry : entries) {
        types.values.push_back("ATTR_VALUE_TRANSFORMATION_TYPE_" + entry.first);
        types = withChildren(types, "ATTR_VALUE_TRANSFORMATION_TYPE_" + entry.first, {entry.second});
    }
    return types;
}

// Notes follow the order in which the transformations are listed, apart from the one on the
// transient state, which comes once and first when a move or a shrink is offered. The spare
// warning belongs to the move and needs an array that has spares.
TEST_F(OperationNotes, DataDriveManagementNotesEveryOfferedTransformation) {
    const std::string transient = "NOTE STR_NOTE_REMOVED_DRIVES_WILL_BE_IN_TRANSIENT_STATE;";
    const std::string drops = "WARNING STR_NOTE_MOVE_ARRAY_WILL_DROP_SPARES;";
    // A selection without limits. It suits the move, which shows none, and makes the other
    // transformations read 0.
    const OperationControl none = control("ATTR_NAME_DRIVE_SELECTION");
    struct Case {
        // Limits are compared as numbers, so blank-4 and +4 are equal and give the exact text.
        // Expansion with minimum and increment 1 stays silent, but its NDPG and NPG variants are
        // noted even then. Removing parity groups alone uses the general drive text; next to
        // SHRINK_ARRAY it gets its own NPG text. Replacing and mirroring show the minimum and
        // ignore the rest, so a minimum of -3 is printed as it is.
        std::vector<std::pair<std::string, OperationControl> > entries;
        std::string messages;
    } cases[] = {
        {{{"MOVE_ARRAY", none}, {"SHRINK_ARRAY", selection("2", "6", "2")}},
         transient + drops + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_DRIVES_MIN_MAX_INCREMENT|2|6|2;"},
        {{{"SHRINK_ARRAY", selection("3", "3", "1")}, {"MOVE_ARRAY", none}},
         transient + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_DRIVES_EXACT|3;" + drops},
        {{{"EXPAND_ARRAY", selection("1", "6", "1")}}, ""},
        {{{"EXPAND_ARRAY", selection("1", "8", "2")}}, "NOTE STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR|1|8|2;"},
        // A value listed twice gives its note twice, from its first selection.
        {{{"EXPAND_ARRAY", selection("2", "2", "1")}, {"EXPAND_ARRAY", selection("1", "8", "2")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR_EXACT|2;NOTE STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR_EXACT|2;"},
        {{{"EXPAND_ARRAY_NDPG", selection("1", "1", "1")}, {"EXPAND_ARRAY_NPG", selection("1", "3", "1")}},
         "NOTE STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP_EXACT|1;NOTE STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS|1|3|1;"},
        {{{"SHRINK_ARRAY_NPG", selection("1", "2", "1")}}, transient + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_DRIVES_MIN_MAX|1|2;"},
        {{{"SHRINK_ARRAY", selection("1", "4", "1")}, {"SHRINK_ARRAY_NPG", selection("1", "2", "1")}},
         transient + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_DRIVES_MIN_MAX|1|4;NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_NPG_MIN_MAX|1|2;"},
        {{{"SHRINK_ARRAY_NDPG", selection("2", "4", "2")}, {"SHRINK_ARRAY_NDPG", selection("1", "2", "1")}},
         transient + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_NDPG_MIN_MAX_INCREMENT|2|4|2;"
                     "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_NDPG_MIN_MAX_INCREMENT|2|4|2;"},
        {{{"SHRINK_ARRAY", selection(" 4", "+4", "1")}}, transient + "NOTE STR_NOTE_SHRINK_ARRAY_REMOVE_DRIVES_EXACT|4;"},
        {{{"REPLACE_ARRAY", selection("3", "9", "1")}, {"MIRROR_ARRAY", selection("-3", "x7", "7 drives")}},
         "NOTE STR_NOTE_REPLACE_ARRAY_NUM_DRIVES|3;NOTE STR_NOTE_MIRROR_ARRAY_NUM_DRIVES|-3;"},
        // A value without a selection reads its limits as 0.
        {{{"EXPAND_ARRAY", none}, {"REPLACE_ARRAY", none}, {"SOMETHING_ELSE", none}},
         "NOTE STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR_EXACT|0;NOTE STR_NOTE_REPLACE_ARRAY_NUM_DRIVES|0;"},
    };
    // The controller has the multi-path attribute, yet no row of the table expects the mixed-port
    // note, because the array used there has no SAS interface set.
    const DevicePtr controller = device(kController, {{kMultiPath, "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"}});
    const DevicePtr spares = device(kArray, {}, controller);
    // The spare makes the move warn about dropped spares. The arrays built further down have none,
    // so the same move gives them just the transient-state note.
    associate(spares, "ASSOCIATION_SPARE_DRIVE", {device(kPhysicalDrive)});
    for (const Case& c : cases)
        EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES", spares, {transformations(c.entries)}), c.messages);

    // The mixed-port note comes first, for SAS arrays only.
    const std::vector<std::pair<std::string, OperationControl> > move = {{"MOVE_ARRAY", none}};
    const std::string mixed = "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;";
    // Both interface values count as SAS and bring the note ahead of the transient-state one.
    for (const char* sas : {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_UNKNOWN_4K"})
        EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES", device(kArray, {{"ATTR_NAME_INTERFACE", sas}}, controller),
                        {transformations(move)}),
                  mixed + transient);
    // This name also starts with the SAS value but gets no note, so the interface cannot be tested
    // by its beginning.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES",
                    device(kArray, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SMR_DM"}}, controller),
                    {transformations(move)}),
              transient);
    // The interface fits here, but the controller has no multi-path attribute; both conditions
    // have to hold.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES",
                    device(kArray, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, device(kController)),
                    {transformations(move)}),
              transient);
    // A SAS array without a parent, and a page without the control.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES", orphan(kArray, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}),
                    {transformations(move)}),
              transient);
    // The array has spares and a parent, yet without the control no transformation is offered, so
    // even the transient-state note is absent.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DATA_DRIVES", spares), "");
}

} // namespace
