#include "storage/schema/PhysicalDriveStatus.h"

#include <cstdint>

#include "storage/schema/CodeNames.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {
namespace PhysicalDriveStatus {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Layout;

const unsigned char DEVICE_TYPE_SATA = 1;
const unsigned char DEVICE_TYPE_SAS = 2;
const unsigned char DEVICE_TYPE_NVME = 9;

typedef CodeNames::Entry Code;
using CodeNames::find;

const Code INTERFACES[] = {
    {1, PD::ATTR_VALUE_INTERFACE_SATA},       {2, PD::ATTR_VALUE_INTERFACE_SAS},
    {5, PD::ATTR_VALUE_INTERFACE_EXPANDER},   {6, PD::ATTR_VALUE_INTERFACE_SEP},
    {7, PD::ATTR_VALUE_INTERFACE_CONTROLLER}, {8, PD::ATTR_VALUE_INTERFACE_SMP},
    {9, PD::ATTR_VALUE_INTERFACE_NVME_HDD},   {255, PD::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
};

const Code FAILURE_REASONS[] = {
    {0, PD::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
    {1, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL},
    {2, PD::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS},
    {3, PD::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS},
    {4, PD::ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND},
    {5, PD::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED},
    {6, PD::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED_IN_FINISH_REMAP},
    {7, PD::ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT},
    {8, PD::ATTR_VALUE_LAST_FAILURE_REASON_AUTOSENSE_FAILED},
    {9, PD::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_1},
    {10, PD::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_2},
    {11, PD::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY_BAD_SENSE},
    {12, PD::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY},
    {13, PD::ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR},
    {14, PD::ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND},
    {15, PD::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_PROTECTED},
    {16, PD::ATTR_VALUE_LAST_FAILURE_REASON_SPIN_UP_FAILURE_IN_RECOVER},
    {17, PD::ATTR_VALUE_LAST_FAILURE_REASON_REBUILD_WRITE_ERROR},
    {18, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REPLACEMENT_TOO_SMALL},
    {19, PD::ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED},
    {20, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED},
    {21, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REQUEST_SENSE_FAILED},
    {22, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_START_UNIT_FAILED},
    {23, PD::ATTR_VALUE_LAST_FAILURE_REASON_INQUIRY_FAILED},
    {24, PD::ATTR_VALUE_LAST_FAILURE_REASON_NON_DISK_DEVICE},
    {25, PD::ATTR_VALUE_LAST_FAILURE_REASON_READ_CAPACITY_FAILED},
    {26, PD::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_BLOCK_SIZE},
    {27, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REQUEST_SENSE_FAILED},
    {28, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_START_UNIT_FAILED},
    {29, PD::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_ERROR_AFTER_REMAP},
    {30, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_RESET_RECOVERY_ABORTED},
    {31, PD::ATTR_VALUE_LAST_FAILURE_REASON_DEFERRED_WRITE_ERROR},
    {32, PD::ATTR_VALUE_LAST_FAILURE_REASON_MISSING_IN_SAVE_RIS},
    {33, PD::ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE},
    {34, PD::ATTR_VALUE_LAST_FAILURE_REASON_GDP_VPD_INQUIRY_FAILED},
    {35, PD::ATTR_VALUE_LAST_FAILURE_REASON_GDP_MODE_SENSE_FAILED},
    {36, PD::ATTR_VALUE_LAST_FAILURE_REASON_DRIVE_NOT_IN_48BIT_MODE},
    {37, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX},
    {38, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DRIVE_TYPE_MIX},
    {39, PD::ATTR_VALUE_LAST_FAILURE_REASON_PROTOCOL_ADAPTER_FAILED},
    {40, PD::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_EMPTY},
    {41, PD::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_OCCUPIED},
    {42, PD::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_INVALID_BAY},
    {43, PD::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
    {48, PD::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
    {49, PD::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS},
    {50, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED},
    {51, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DOMAIN_VALIDATION_FAILED},
    {52, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_HOT_PLUG_PROBE_FAILED},
    {53, PD::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED},
    {54, PD::ATTR_VALUE_LAST_FAILURE_REASON_QUEUE_FULL_ON_ZERO},
    {55, PD::ATTR_VALUE_LAST_FAILURE_REASON_SMART_ERROR_REPORTED},
    {56, PD::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
    {64, PD::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
    {65, PD::ATTR_VALUE_LAST_FAILURE_REASON_KC_VOLUME_FAILED},
    {66, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
    {76, PD::ATTR_VALUE_LAST_FAILURE_REASON_PD_SED_QUAL_FAILED},
    {77, PD::ATTR_VALUE_LAST_FAILURE_REASON_PD_SED_CMD_FAILED},
    {128, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
    {129, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_TOO_SMALL},
    {130, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_DRIVE_TYPE_MIX},
    {131, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
};

enum Media { MEDIA_SOLID_STATE, MEDIA_ROTATING, MEDIA_UNRECOGNISED };

Media media(const StatusBuffer& status) {
    Payload::Typed<Layout> answer = Payload::typed(status);
    const std::uint64_t rpm = answer.value(Layout::dwRPM);
    if (rpm == 1 || (answer.value(Layout::wExtraDeviceFlags) & 0x20) != 0)
        return MEDIA_SOLID_STATE;
    if ((answer.value(Layout::bDeviceFlags) & 0x01) != 0 || rpm != 0)
        return MEDIA_ROTATING;
    return MEDIA_UNRECOGNISED;
}

unsigned char deviceType(const StatusBuffer& status) {
    return static_cast<unsigned char>(Payload::typed(status).value(Layout::bDeviceType));
}

// The rate suffix shared by the three families.
const char* rateSuffix(unsigned char code, bool pcie) {
    static const char* const SAS[] = {"1_5_GBPS", "3_0_GBPS", "6_0_GBPS", "12_0_GBPS", "22_5_GBPS"};
    static const char* const PCIE[] = {"PCIE_GEN1", "PCIE_GEN2", "PCIE_GEN3", "PCIE_GEN4", "PCIE_GEN5"};
    if (code >= 8 && code <= 12)
        return pcie ? PCIE[code - 8] : SAS[code - 8];
    if (!pcie) {
        if (code == 1)
            return "PHY_DISABLED";
        if (code == 2)
            return "NEGOTIATION_FAILED";
        if (code == 3)
            return "SATA_SPIN_UP_HOLD";
    }
    return "UNKNOWN";
}

} // namespace

std::string interfaceType(unsigned char code) { return find(INTERFACES, code, PD::ATTR_VALUE_INTERFACE_UNKNOWN); }

std::string interfaceTypeEx(StatusBuffer status) {
    std::string value = interfaceType(deviceType(status));
    // The solid-state and unrecognised-media names of the interfaces that have them.
    static const struct {
        const char* plain;
        const char* solidState;
        const char* unrecognised;
    } variants[] = {
        {PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SATA_UNKNOWN},
        {PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SAS_UNKNOWN},
        {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_UNKNOWN},
    };
    const Media kind = media(status);
    for (const auto& v : variants) {
        if (value != v.plain)
            continue;
        if (kind == MEDIA_SOLID_STATE)
            value = v.solidState;
        else if (kind == MEDIA_UNRECOGNISED)
            value = v.unrecognised;
        break;
    }
    if (Payload::typed(status).value(Layout::wLogicalBlockSize) == 4096)
        value += "_4K";
    return value;
}

std::string mediaType(StatusBuffer status) {
    const unsigned char type = deviceType(status);
    if (type != DEVICE_TYPE_SATA && type != DEVICE_TYPE_SAS && type != DEVICE_TYPE_NVME)
        return PD::ATTR_VALUE_MEDIA_TYPE_OTHER;
    switch (media(status)) {
    case MEDIA_SOLID_STATE:
        return PD::ATTR_VALUE_MEDIA_TYPE_SSD;
    case MEDIA_ROTATING:
        return PD::ATTR_VALUE_MEDIA_TYPE_HDD;
    default:
        return PD::ATTR_VALUE_MEDIA_TYPE_OTHER;
    }
}

std::string protocolType(StatusBuffer status) {
    static const Code protocols[] = {{DEVICE_TYPE_SATA, PD::ATTR_VALUE_PROTOCOL_SATA},
                                     {DEVICE_TYPE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS},
                                     {DEVICE_TYPE_NVME, PD::ATTR_VALUE_PROTOCOL_NVME}};
    return find(protocols, deviceType(status), PD::ATTR_VALUE_PROTOCOL_OTHER);
}

std::string shingledMagneticRecordingSupport(StatusBuffer status) {
    const std::uint64_t flags = Payload::typed(status).value(Layout::dwMiscDriveFlags);
    if (flags & 0x800)
        return PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA;
    if (flags & 0x1000)
        return PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM;
    if (flags & 0x2000)
        return PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM;
    return PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;
}

std::string lastFailureReason(unsigned char code) {
    return find(FAILURE_REASONS, code, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN);
}

std::string maximumLinkRate(unsigned char code, bool pcie) {
    return std::string("ATTR_VALUE_MAXIMUM_LINK_RATE_") + rateSuffix(code, pcie);
}

std::string negotiatedPhysicalLinkRate(unsigned char code, bool pcie) {
    return std::string("ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_") + rateSuffix(code, pcie);
}

std::string negotiatedLinkRate(unsigned char code, bool pcie) {
    return std::string("ATTR_VALUE_NEGOTIATED_LINK_RATE_") + rateSuffix(code, pcie);
}

} // namespace PhysicalDriveStatus
} // namespace Schema
