// Feature page E, the command subpages: the detail bits of perform device
// management (2), out-of-band messaging (3), the identify-controller
// fields (4), the controller parameters command (5), online firmware
// activation (6) and the OEM id of the manufacturing data command (8).

#include "diagnostics/features/FeatureCommandPageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

// Bit 0 keeps its position as a 32-bit number.
const Bit kDetailBits[] = {
    {0, DA::ATTR_NAME_SUPPORTED_DETAIL_BITS, DA::ATTR_VALUE_SUPPORTED_DETAIL_BITS_REQUERY_SUPPORTED,
     DA::ATTR_VALUE_SUPPORTED_DETAIL_BITS_REQUERY_NOT_SUPPORTED, Added::Always, nullptr, true},
};

const Member kMembersE2[] = {
    {"dwDetailBitsSupported", 5, 2, rowsOf(kDetailBits), {0xFFFFFFFEu}, 4},
};

const Bit kOutOfBandSubcommands[] = {
    {0, DA::ATTR_NAME_SUBCOMMAND_SUPPORTED, DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_SET_SUPPORTED,
     DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_SET_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_SUBCOMMAND_SUPPORTED, DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_GET_SUPPORTED,
     DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_PBSI_GET_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_SUBCOMMAND_SUPPORTED, DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_GET_SUPPORTED,
     DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_GET_NOT_SUPPORTED},
    {3, DA::ATTR_NAME_SUBCOMMAND_SUPPORTED, DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_SET_SUPPORTED,
     DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_MCTP_SET_NOT_SUPPORTED},
    {4, DA::ATTR_NAME_SUBCOMMAND_SUPPORTED, DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_SWITCH_OOB_MESSAGING_INTERFACE,
     DA::ATTR_VALUE_SUBCOMMAND_SUPPORTED_SWITCH_OOB_MESSAGING_INTERFACE_NOT_SUPPORTED},
};

const Bit kOutOfBandInterfaces[] = {
    {0, DA::ATTR_NAME_INTERFACES_ENABLED, DA::ATTR_VALUE_INTERFACES_ENABED_PBSI_ENABLED,
     DA::ATTR_VALUE_INTERFACES_ENABED_PBSI_DISABLED},
    {1, DA::ATTR_NAME_INTERFACES_ENABLED, DA::ATTR_VALUE_INTERFACES_ENABED_MCTP_ENABLED,
     DA::ATTR_VALUE_INTERFACES_ENABED_MCTP_DISABLED},
};

// Each member by itself; of the reserved pair only the first byte is swept.
const Member kMembersE3[] = {
    {"bSubcommandsSupported", 5, 2, rowsOf(kOutOfBandSubcommands), {0xE0u}, 1, OnShort::Skip},
    {"bInterfacesEnabled", 6, 2, rowsOf(kOutOfBandInterfaces), {0xFCu}, 1, OnShort::Skip},
    {"reserved", 7, 2, Rows<Bit>(), {0xFFu}, 1, OnShort::Skip},
};

const Bit kIdentifyFlags[] = {
    {0, DA::ATTR_NAME_ID_CONTROLLER_FLAG, DA::ATTR_VALUE_ID_CONTROLLER_FLAG_BOARD_CONFIG_HASH_SUPPORTED,
     DA::ATTR_VALUE_ID_CONTROLLER_FLAG_BOARD_CONFIG_HASH_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_ID_CONTROLLER_FLAG, DA::ATTR_VALUE_ID_CONTROLLER_FLAG_REBOOT_REASONS_FIELD_SUPPORTED,
     DA::ATTR_VALUE_ID_CONTROLLER_FLAG_REBOOT_REASONS_FIELD_NOT_SUPPORTED},
};

// A 32-bit member of which only bits 0 to 15 are examined.
const Member kMembersE4[] = {
    {"bFlags1", 4, 1, rowsOf(kIdentifyFlags), {0xFFFCu}, 4},
};

const Bit kParameterCommandFlags[] = {
    {0, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_CONNECTOR_MODE_CHANGE_AT_RUNTIME_SUPPORTED,
     DA::ATTR_VALUE_FLAG1_CONNECTOR_MODE_CHANGE_AT_RUNTIME_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_CONTROLLER_DRIVER_EVENT_NOTIFICATION_SUPPORTED,
     DA::ATTR_VALUE_FLAG1_CONTROLLER_DRIVER_EVENT_NOTIFICATION_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_CONTROLLER_PCIE_RELAXED_ORDERING_SUPPORTED,
     DA::ATTR_VALUE_FLAG1_CONTROLLER_PCIE_RELAXED_ORDERING_NOT_SUPPORTED},
};

const Member kMembersE5[] = {
    {"bFlags1", 4, 1, rowsOf(kParameterCommandFlags), {0xF8u}},
};

const Bit kOnlineActivation[] = {
    {0, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_OFA_SUPPORTED, DA::ATTR_VALUE_FLAG1_OFA_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_OFA_ENABLED, DA::ATTR_VALUE_FLAG1_OFA_NOT_ENABLED},
    {2, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_OFA_KSR_SUPPORTED, DA::ATTR_VALUE_FLAG1_OFA_KSR_NOT_SUPPORTED},
};

const Member kMembersE6[] = {
    {"bOFASupport", 5, 2, rowsOf(kOnlineActivation), {0xF8u}},
};

const ValueMeaning kOEMIds[] = {
    {0, DA::ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_DEFAULT},
    {1, DA::ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_1},
};

const Member kMembersE8[] = {
    {"bOEMID", 4, 1, Rows<Bit>(), {}, 1, OnShort::Stop, Kind::Decorated,
     {DA::ATTR_NAME_MANUFACTURING_DATA_OEM_ID, rowsOf(kOEMIds), DA::ATTR_VALUE_MANUFACTURING_DATA_OEM_ID_UNKNOWN}},
};

const Subpage kSubpagesE2[] = {
    {0x0E, 2, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT",
     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT", rowsOf(kMembersE2)},
};
const Subpage kSubpagesE3[] = {
    {0x0E, 3, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND", "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND",
     rowsOf(kMembersE3)},
};
const Subpage kSubpagesE4[] = {
    {0x0E, 4, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER",
     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_4_ID_CONTROLLER", rowsOf(kMembersE4)},
};
const Subpage kSubpagesE5[] = {
    {0x0E, 5, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS",
     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS", rowsOf(kMembersE5)},
};
const Subpage kSubpagesE6[] = {
    {0x0E, 6, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_6_OFA", "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_6_OFA",
     rowsOf(kMembersE6)},
};
// The display name ends in _COMMAND, the registry name does not.
const Subpage kSubpagesE8[] = {
    {0x0E, 8, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_8_MANUFACTURING_DATA_COMMAND",
     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_8_MANUFACTURING_DATA", rowsOf(kMembersE8)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage2PerformDeviceMgmt(const FeatureBuffer& buffer,
                                                                        DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE2));
}

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage3OutOfBandMessaging(const FeatureBuffer& buffer,
                                                                         DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE3));
}

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage4IDController(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE4));
}

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage5SenseControllerParameters(const FeatureBuffer& buffer,
                                                                                DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE5));
}

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage6OFA(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE6));
}

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage8ManufacturingData(const FeatureBuffer& buffer,
                                                                        DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE8));
}

} // namespace Operations
