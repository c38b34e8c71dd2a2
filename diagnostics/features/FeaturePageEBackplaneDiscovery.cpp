// Feature page E subpage 7, the backplane discovery protocol command: the
// protocols each of sixteen ports allows, the supported subcommands, direct
// attach backplanes and the port link widths.

#include "diagnostics/features/FeatureCommandPageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

// Bits 3 to 5 lie between the defined bits and keep their place among them.
const Bit kAllowedProtocols[] = {
    {0, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL, DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL, DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL, DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_NOT_SUPPORTED},
    unknownBit(3),
    unknownBit(4),
    unknownBit(5),
    {6, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL, DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_NOT_SUPPORTED},
    {7, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL, DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_NOT_SUPPORTED},
};

const Bit kSupportedSubCommands[] = {
    {0, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_CURRENT_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_CURRENT_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_NEXT_REBOOT_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_NEXT_REBOOT_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_SET_NEXT_REBOOT_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_SET_NEXT_REBOOT_NOT_SUPPORTED},
    {3, DA::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_DEFAULTS_SUPPORTED,
     DA::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SUPPORTED_SUB_COMMAND_GET_DEFAULTS_NOT_SUPPORTED},
};

const Bit kDirectAttach[] = {
    {0, DA::ATTR_NAME_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH, DA::ATTR_VALUE_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH_TRUE,
     DA::ATTR_VALUE_SUPPORTED_BACKPLANES_FOR_DIRECT_ATTACH_FALSE},
};

const Bit kLinkWidths[] = {
    {0, DA::ATTR_NAME_PORT_LINK, DA::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_TRUE,
     DA::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE},
    {1, DA::ATTR_NAME_PORT_LINK, DA::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_TRUE,
     DA::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE},
    {2, DA::ATTR_NAME_PORT_LINK, DA::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE,
     DA::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE},
};

// A length of 0 suppresses only the sixteen port bytes; each member stands
// by itself.
const Member kMembersE7[] = {
    {"bAllowedProtocols", 4, 1, rowsOf(kAllowedProtocols), {}, 1, OnShort::Skip, Kind::Bits, {}, 16},
    {"bSupportedSubCommands", 20, 0, rowsOf(kSupportedSubCommands), {0xF0u}, 1, OnShort::Skip},
    {"bFlags", 21, 0, rowsOf(kDirectAttach), {}, 1, OnShort::Skip},
    {"bLinkWidthSupport", 22, 0, rowsOf(kLinkWidths), {0xF8u}, 1, OnShort::Skip},
};

const Subpage kSubpagesE7[] = {
    {0x0E, 7, "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL",
     "SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL", rowsOf(kMembersE7)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePageESubpage7BackplaneDiscoveryProtocol(const FeatureBuffer& buffer,
                                                                                 DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesE7));
}

} // namespace Operations
