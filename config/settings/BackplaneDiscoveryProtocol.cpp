/*
 * Changes what one connector will use for backplane discovery after the next reboot, by a
 * read-modify-write of the controller's settings. SetPortProto senses the payload, checks that the
 * wanted entry exists, edits two fields and sends the same payload back through the set command.
 * decodeProto supplies codes from a fixed table. The sense has to come first, because the set
 * carries the other connectors' entries too.
 */
#include "config/settings/BackplaneDiscoveryProtocol.h"

#include "command/DeviceCommandReturn.h"
#include "command/payload/Typed.h"

// Direction and address are set at each send because neither constructor sets them.
bool SetBPDiscoveryProtocolNextReboot::sendCommand(BMICDevice& device) {
    m_transferType = Interface::SysMod::Command::TRANSFER_OUT;
    SetAddress(2);
    return ControllerCommand<SetBPDiscoveryProtocolTrait>::sendCommand(device);
}

namespace Operations {
namespace BackplaneProtocol {

namespace {

typedef Payload::Layout::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef Payload::Layout::_CONNECTOR_STRUCTURE C;

} // namespace

// A code is not its position: the codes jump from 2 to 5. The bound 6 is repeated in the header's
// declaration.
const Protocol kProtocols[6] = {
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_AUTODETECT", 0},
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_SAS_SATA", 1},
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO", 2},
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_PCIE", 5},
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_VPP", 6},
    {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH", kDirectAttach},
};

unsigned char decodeProto(const std::string& value) {
    for (const Protocol& p : kProtocols)
        if (value == p.value)
            return p.code;
    return 0;
}

void SetPortProto(unsigned char protocol, unsigned char linkWidth, unsigned short connection, BMICDevice& device,
                  Core::OperationReturn& result) {
    const Core::OperationReturn failed("ATTR_VALUE_STATUS_FAILED");
    SenseBPDiscoveryProtocolNextReboot sense;
    // A failed sense is reported as the plain failed status, replacing whatever detail the command
    // left.
    if (!DeviceCommandReturn::executeCommand(sense, device, result) || !result) {
        result = failed;
        return;
    }
    Common::copy_ptr<PayloadStructure::_BP_DISCOVERY_PROTOCOL_DATA> payload = sense.payload();
    if (!payload.get())
        return;
    Payload::Typed<D> data = Payload::typed(payload);
    // Only an entry the controller reports, in the layout it is known by, is changed.
    if (data.value(D::bConnectorStructSize) != C::structureSize || connection >= data.value(D::bConnectorCount)) {
        result = failed;
        return;
    }
    Payload::Typed<C> entry = data.at(D::sConnectorStructure, connection);
    if (!entry.valid()) {
        result = failed;
        return;
    }
    entry.set(C::bDiscoveryProtocol, protocol);
    entry.set(C::bLinkWidth, linkWidth);
    // The edits must have reached payload by now, since the command is built from it. The outcome
    // of the set stays in result as executeCommand leaves it.
    SetBPDiscoveryProtocolNextReboot set(*payload);
    DeviceCommandReturn::executeCommand(set, device, result);
}

} // namespace BackplaneProtocol
} // namespace Operations
