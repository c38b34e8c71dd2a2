// Keys that publishers and views use must find a row; spellings that drifted
// apart from theirs must not. Later views and publishers append theirs.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/DisplayStringKeys.h"

namespace {

struct Renamed {
    const char* key;
    const char* oldKey;
    const char* text;
};

// The key constants exist only for rows, so each line also fails to build
// when its row is lost.
TEST(DisplayStringDrift, RenamedKeysHaveRowsAndTheOldSpellingsNone) {
    const Renamed renamed[] = {
        {ATTR_NAME_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED, "ATTR_NAME_ENCRYPTION_QUENLOX_MIXING_SUPPORTED",
         "Encryption/SSD Cache Mixing Supported"},
        {ATTR_VALUE_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED_TRUE, "ATTR_VALUE_ENCRYPTION_QUENLOX_MIXING_SUPPORTED_TRUE",
         "True"},
        {ATTR_VALUE_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED_FALSE,
         "ATTR_VALUE_ENCRYPTION_QUENLOX_MIXING_SUPPORTED_FALSE", "False"},
        {ATTR_NAME_IS_ZAR_SUPPORTED, "ATTR_NAME_IS_QPV_SUPPORTED", "RAID 6 Status"},
        {ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE, "ATTR_VALUE_IS_QPV_SUPPORTED_TRUE", "Enabled"},
        {ATTR_VALUE_IS_ZAR_SUPPORTED_FALSE, "ATTR_VALUE_IS_QPV_SUPPORTED_FALSE", "Disabled"},
        {ATTR_VALUE_RAID_1ZUR, "ATTR_VALUE_RAID_1VZM", "1triple"},
        {ATTR_VALUE_RAID_10ZUR, "ATTR_VALUE_RAID_10VZM", "1+0triple"},
        {ATTR_NAME_KOR_HBA_MODE_SUPPORTED, "ATTR_NAME_KORHBA_MODE_SUPPORTED", "KorHBA Mode Supported"},
        {ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_TRUE, "ATTR_VALUE_KORHBA_MODE_SUPPORTED_TRUE", "True"},
        {ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_FALSE, "ATTR_VALUE_KORHBA_MODE_SUPPORTED_FALSE", "False"},
        {ATTR_VALUE_UNAVAILABLE_REASON_QUILLET_ENABLED, "ATTR_VALUE_UNAVAILABLE_REASON_PATHORA_ENABLED",
         "Not available because Pathora is enabled for the volume"},
        {ATTR_VALUE_UNAVAILABLE_REASON_TAVREL_PRESENT_WITHOUT_BATTERY,
         "ATTR_VALUE_UNAVAILABLE_REASON_QUENLO_PRESENT_WITHOUT_BATTERY",
         "Cachora present without backup power source"},
        {ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_QRLUNVALE,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_QRCACHORA", "Not available with SSD caching"},
        {ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM, "ATTR_VALUE_CUSTOM_PERFORMANCE_PROFILE", "Custom Profile"},
        {ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT, "ATTR_VALUE_DEFAULT_PERFORMANCE_PROFILE", "Default Settings"},
        {ATTR_VALUE_PERFORMANCE_PROFILE_VOD, "ATTR_VALUE_VOD_PERFORMANCE_PROFILE",
         "Video-On-Demand Optimized Settings"},
    };
    CLIStringMapper mapper;
    for (const Renamed& r : renamed) {
        EXPECT_EQ(mapper.LoadStr(r.key), r.text) << r.key;
        EXPECT_EQ(mapper.LoadStr(r.oldKey), r.oldKey) << r.oldKey << " still has a row";
    }
}

// Checked and kept as the publishers spell them; the other spellings have no row.
TEST(DisplayStringDrift, KeptSpellingsStand) {
    const char* const kept[] = {ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED,
                                ATTR_VALUE_ADAPTER_TYPE_KORHBA,
                                ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV,
                                ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_IMATA_DEVICE,
                                ATTR_VALUE_VALIDATE_FAILURE_REASON_NOT_CAPABLE};
    const char* const absent[] = {"ATTR_VALUE_UNAVAILABLE_REASON_JUX_NOT_SUPPORTED",
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE",
                                  "ATTR_NAME_ABORT_FAILURE_REASON"};
    CLIStringMapper mapper;
    for (const char* key : kept)
        EXPECT_NE(mapper.LoadStr(key), key) << key;
    for (const char* key : absent)
        EXPECT_EQ(mapper.LoadStr(key), key) << key;
}

// Rows that the operation classes and the keyword facade look up.
TEST(DisplayStringDrift, KeysOfTheOperationClassesAndFacadeHaveRows) {
    const std::pair<const char*, std::string> used[] = {
        {ATTR_VALUE_STATUS_TRANSFORMING, "Transforming"},
        {ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE,
         "Controller is in Express Local Encryption."},
        {ATTR_NAME_VENDOR_ID, "Vendor ID"},
        {ATTR_NAME_PRODUCT_ID, "Model"},
        {ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES, "Has mounted volumes"},
        {ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD,
         "Invalid Password: You entered a wrong password for login or the new password provided does not meet the "
         "complexity requirements as stated in the description for set password."},
        {ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE, "Controller in HBA mode or HBA mode is pending"},
        {ATTR_VALUE_STATUS_COMMUNICATION_ERROR, "Communication error or device busy"},
        {STR_MSG_LD_RPI_IN_PROGRESS_OEM,
         "This logical drive is currently undergoing rapid offline initialization. The logical drive will not be "
         "available to the operating system until the initialization process completes. Most operations on the "
         "logical drive will not be available while the initialization is in progress."},
        {STR_MSG_LD_RPI_IN_PROGRESS_QRX,
         "This logical drive is currently undergoing rapid parity initialization. The logical drive will not be "
         "available to the operating system until the initialization process completes. Most operations on the "
         "logical drive will not be available while the initialization is in progress."},
    };
    CLIStringMapper mapper;
    for (const auto& u : used)
        EXPECT_EQ(mapper.LoadStr(u.first), u.second) << u.first;

    // Labels and group headings whose exact words the views own.
    const char* const present[] = {ATTR_NAME_STATUS, ATTR_VALUE_INTERFACE_SAS, STR_WARNING_MAX_PDRIVES};
    for (const char* key : present)
        EXPECT_NE(mapper.LoadStr(key), key) << key;
}

} // namespace
