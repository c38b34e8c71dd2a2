// The maintenance decoder of the diagnostic read: each device's blink and
// power supply load test flags, base and extended arrays.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "diagnostics/controller/ControllerStatusNames.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
typedef Payload::Layout::_MAINTENANCE_OPERATION MO;

const char kStructure[] = "MAINTENANCE_OPERATION";
const char kExtendedFlags[] = "bExtendedMaintenanceFlags";
const unsigned int kBaseDevices = 256;
const unsigned int kPlainPhysicalUnits = 128;

// Flag bits by position; the higher bits are not decoded.
const char* const kFlagBits[] = {
    DA::ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING,
    DA::ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING,
    DA::ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING,
};

// An entry per device whose flag byte is not zero, a bit node per known bit set.
void deviceFlags(DiagnosticNode member, const unsigned char* flags, unsigned int count) {
    for (unsigned int n = 0; n < count; ++n) {
        if (flags[n] == 0)
            continue;
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(static_cast<unsigned short>(n));
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(n);
        DiagnosticNode entry = diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys));
        member->Receive(entry);
        for (unsigned int bit = 0; bit < sizeof kFlagBits / sizeof kFlagBits[0]; ++bit)
            if ((flags[n] >> bit & 1u) != 0)
                entry->Receive(bitNode(static_cast<unsigned char>(bit),
                                       meaningKeys(DA::ATTR_NAME_MAINTENANCE_FLAGS, std::string(kFlagBits[bit]))));
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseMaintenance(BMICDevice& device, DiagnosticNode parent) {
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, device, kStructure, parent);
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const Payload::Typed<MO> s(static_cast<const void*>(bytes), sense.payloadSize());
    if (insideReceived(MO::pbMaintenanceFlags.offset, kBaseDevices, 1, s.length()))
        deviceFlags(findComposite(structure, "pbMaintenanceFlags"), bytes + MO::pbMaintenanceFlags.offset, kBaseDevices);

    const unsigned int units = device.maxPhysicalUnits();
    const std::uint64_t offset = s.value(MO::wOffsetToExtendedMaintenanceFlags);
    // Extended flags reaching past what was received are never read.
    if (units <= kPlainPhysicalUnits || !insideReceived(offset, units, 1, s.length()))
        return;
    deviceFlags(extendedMember(structure, kExtendedFlags, units, static_cast<unsigned short>(offset), bytes + offset, units),
                bytes + offset, units);
}

} // namespace Operations
