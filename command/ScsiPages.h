#ifndef VEK_COMMAND_SCSIPAGES_H
#define VEK_COMMAND_SCSIPAGES_H

// The data pages of the SCSI command catalogue, byte for byte as the devices
// return them. Fields named after a conversion are in host order once the
// command that read them has succeeded; every other field is as sent.

#include <cstdint>

#pragma pack(push, 1)

struct _StandardInquiry {
    std::uint8_t bPeripheral;
    std::uint8_t bRemovable;
    std::uint8_t bVersion;
    std::uint8_t bResponseFormat;
    std::uint8_t bAdditionalLength;
    std::uint8_t bFlags[3];
    char sVendorId[8];
    char sProductId[16];
    char sProductRevision[4];
    std::uint8_t bVendorSpecific[20];
    std::uint8_t bReserved[39];
};

struct _VPD_PAGE_80 {
    std::uint8_t bPeripheral;
    std::uint8_t bPageCode;
    std::uint8_t bReserved;
    std::uint8_t bPageLength;
    char sSerialNumber[251];
};

struct _VPD_PAGE_86 {
    std::uint8_t bPeripheral;
    std::uint8_t bPageCode;
    std::uint8_t wPageLength[2];
    std::uint8_t bData[60];
};

struct _VPD_PAGE_D0 {
    std::uint8_t bPeripheral;
    std::uint8_t bPageCode;
    std::uint8_t bReserved;
    std::uint8_t bPageLength;
    std::uint8_t bData[56];
};

struct READ_CAPACITY_10 {
    std::uint32_t dwLastBlockAddress;
    std::uint32_t dwBlockLength;
};

struct READ_CAPACITY_16 {
    std::uint64_t qwLastBlockAddress;
    std::uint32_t dwBlockLength;
    std::uint8_t bData[20];
};

struct _VolumeIdentifier {
    std::uint8_t bNAAIdentifier[16];
    std::uint8_t bVendorSpecific[8];
};

// Log pages.
struct _SSMLOG_PAGE_11 {
    std::uint8_t bPageCode;
    std::uint8_t bSubpageCode;
    std::uint8_t wPageLength[2];
    std::uint8_t wParameterCode[2];
    std::uint8_t bControl;
    std::uint8_t bParameterLength;
    std::uint8_t bReserved[3];
    std::uint8_t bPercentageUsedEndurance;
};

struct _PDLOG_PAGE_15 {
    std::uint8_t bPageCode;
    std::uint8_t bSubpageCode;
    std::uint8_t wPageLength[2];
    std::uint8_t wParameterCode[2];
    std::uint8_t bControl;
    std::uint8_t bParameterLength;
    std::uint32_t dwValue8;
    std::uint8_t bReserved[2];
    std::uint16_t wValue14;
    std::uint16_t wValue16;
    std::uint16_t wValue18;
};

struct _WLL_PAGE_36 {
    std::uint8_t bHeader[21];
    std::uint16_t wValue21;
    std::uint8_t bReserved23[13];
    std::uint64_t qwValue36;
    std::uint64_t qwValue44;
    std::uint8_t bData[208];
};

struct _WLL_PAGE_2F_PARAM_0 {
    std::uint8_t bPageHeader[4];
    std::uint8_t bParameterHeader[4];
    std::uint8_t bData[8];
};

struct _WLL_PAGE_2F_PARAM_4 {
    std::uint8_t bPageHeader[4];
    std::uint8_t bParameterHeader[4];
    std::uint8_t bData[4];
};

// Enclosure pages.
struct ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA {
    std::uint8_t bPageCode;
    std::uint8_t bSecondaryEnclosures;
    std::uint16_t wPageLength;
    std::uint32_t dwGenerationCode;
    std::uint8_t bData[1024];
};

struct ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE {
    std::uint8_t bPageCode;
    std::uint8_t bReserved;
    std::uint16_t wPageLength;
    std::uint32_t dwGenerationCode;
    std::uint8_t bData[1024];
};

struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_ENTRY {
    std::uint8_t bValid;           // 16 for a valid entry
    std::uint8_t bReserved1;
    std::uint8_t bSubcomponentType;
    std::uint8_t bReserved3;
    std::uint8_t bVersion[4];
};

struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA {
    std::uint8_t bHeader[2];
    std::uint16_t wLength;
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_ENTRY entries[20];
};

struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID {
    std::uint8_t bData[20];
    std::uint32_t dwAsicRevision;
};

// The enclosure processor's stored (NVRAM) and current configuration
// modes; the zoning read asks for the first two bytes only.
struct _SEP_ZONING_BUFFER {
    std::uint8_t bNVRAMConfigurationMode;
    std::uint8_t bCurrentConfigurationMode;
};

struct _SEP_CONFIGURATION_MODE_BUFFER {
    std::uint8_t bNVRAMConfigurationMode;
    std::uint8_t bCurrentConfigurationMode;
    std::uint8_t reserved[2];
};

struct SWITCH_CONFIGURATION_PAGE {
    std::uint8_t bHeader[2];
    std::uint16_t wValue2;
    std::uint8_t bData4[12];
    std::uint16_t wValue16;
    std::uint8_t bData[334];
};

struct _CHASSIS_SERIAL_NUMBER_PAGE {
    std::uint8_t bData[32];
};

struct _AUTO_REV_NUMBER {
    std::uint8_t bRevision;
};

#pragma pack(pop)

static_assert(sizeof(_StandardInquiry) == 95, "standard inquiry");
static_assert(sizeof(_VPD_PAGE_80) == 255, "VPD 80h");
static_assert(sizeof(_VPD_PAGE_86) == 64, "VPD 86h");
static_assert(sizeof(_VPD_PAGE_D0) == 60, "VPD D0h");
static_assert(sizeof(READ_CAPACITY_10) == 8, "read capacity 10");
static_assert(sizeof(READ_CAPACITY_16) == 32, "read capacity 16");
static_assert(sizeof(_VolumeIdentifier) == 24, "volume identifier");
static_assert(sizeof(_SSMLOG_PAGE_11) == 12, "log page 11h");
static_assert(sizeof(_PDLOG_PAGE_15) == 20, "log page 15h");
static_assert(sizeof(_WLL_PAGE_36) == 260, "log page 36h");
static_assert(sizeof(_WLL_PAGE_2F_PARAM_0) == 16, "log page 2Fh parameter 0");
static_assert(sizeof(_WLL_PAGE_2F_PARAM_4) == 12, "log page 2Fh parameter 4");
static_assert(sizeof(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA) == 1032, "configuration page");
static_assert(sizeof(ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE) == 1032, "element descriptor page");
static_assert(sizeof(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA) == 164, "manufacturing inquiry");
static_assert(sizeof(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID) == 24, "ASIC revision");
static_assert(sizeof(SWITCH_CONFIGURATION_PAGE) == 352, "switch configuration");

#endif
