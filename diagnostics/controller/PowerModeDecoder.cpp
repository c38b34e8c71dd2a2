// The power mode decoder of the diagnostic read: the power mode and default
// power mode senses, each with the bits of its modes, warnings and
// survival-mode thresholds named under their labels. A failed sense leaves
// its failure block and the other is read all the same.

#include "command/ReaderCommands.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/FlagEntries.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_GET_POWER_MODE M;
typedef Payload::Layout::_GET_DEFAULT_POWER_MODE D;

// Bit 6 of the warning map asks for a cold boot in place of a reboot.
bool warmBoot(std::uint64_t value, const unsigned char*, unsigned int) { return (value & 0x40) == 0; }
bool coldBoot(std::uint64_t value, const unsigned char*, unsigned int) { return (value & 0x40) != 0; }

#define VEK_SET_BIT(POSITION, MEANING, STATUS, GATE) {POSITION, MEANING, nullptr, STATUS, nullptr, GATE}

const FlagBit kModeBits[] = {
    VEK_SET_BIT(0, AC::ATTR_VALUE_POWER_MODE_LOW, nullptr, nullptr),
    VEK_SET_BIT(1, AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, nullptr, nullptr),
    VEK_SET_BIT(2, AC::ATTR_VALUE_POWER_MODE_PERFORMANT, nullptr, nullptr),
};
const FlagBit kWarningBits[] = {
    VEK_SET_BIT(0, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON, nullptr, warmBoot),
    VEK_SET_BIT(0, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON, nullptr, coldBoot),
    VEK_SET_BIT(1, AC::ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE, Tree::ATTR_VALUE_STATUS_WARNING, nullptr),
    VEK_SET_BIT(2, AC::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE, nullptr, nullptr),
    VEK_SET_BIT(3, AC::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE, nullptr, nullptr),
    VEK_SET_BIT(4, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS, nullptr, warmBoot),
    VEK_SET_BIT(4, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS, nullptr, coldBoot),
    VEK_SET_BIT(5, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE, nullptr, warmBoot),
    VEK_SET_BIT(5, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE, nullptr, coldBoot),
};
const FlagBit kThresholdBits[] = {
    VEK_SET_BIT(0, "sThresholdsEnabled", nullptr, nullptr),
    VEK_SET_BIT(1, "sWarningThresholdEnabled", nullptr, nullptr),
    VEK_SET_BIT(2, "sCriticalThresholdEnabled", nullptr, nullptr),
};

#undef VEK_SET_BIT

// The operational mode is the one pending, the configured one the one in
// force: the report's presenter keys rely on these labels.
const FlagMember kPowerModeMembers[] = {
    VEK_FLAG_MEMBER(M, dwPowerModeOperational, "Pending Power Mode", kModeBits),
    VEK_FLAG_MEMBER(M, dwPowerModeConfigured, "Current Power Mode", kModeBits),
    VEK_FLAG_MEMBER(M, dwWarningMap, "Power Mode Warning Map", kWarningBits),
    VEK_FLAG_MEMBER(M, dwSurvivalModeThresholds, "Survival Mode Thresholds", kThresholdBits),
};
const FlagMember kDefaultPowerModeMembers[] = {
    VEK_FLAG_MEMBER(D, bDefaultPowerMode, "Default Power Mode", kModeBits),
};

// Senses the structure and names its members' bits.
template <class Sense, std::size_t N>
void decodePowerStructure(ReadDeviceDiagnosticInfo& reader, BMICDevice& device, const char* name,
                          const FlagMember (&members)[N], DiagnosticNode parent) {
    Sense sense;
    DiagnosticNode structure = senseStructure(reader, sense, device, name, parent);
    if (!structure.get())
        return;
    for (const FlagMember& member : members)
        appendFlagEntries(structure, sense.payload().bytes(), sense.payloadSize(), member);
}

} // namespace

void ReadDeviceDiagnosticInfo::GetPowerModeData(BMICDevice& device, DiagnosticNode parent) {
    if (!deviceOf(device).get())
        return;
    decodePowerStructure<GetPowerMode>(*this, device, M::structureName, kPowerModeMembers, parent);
    decodePowerStructure<GetDefaultPowerMode>(*this, device, D::structureName, kDefaultPowerModeMembers, parent);
}

} // namespace Operations
