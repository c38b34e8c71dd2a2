// The backplane discovery protocol reader and decoder of the diagnostic
// read: the current, pending and default settings, each as the generic
// members and its connector table walked per port with the protocols as
// texts (the found protocol, link width and clock routing only for the
// current setting).

#include "command/ControllerTraits.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/controller/ReturnedSense.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
typedef Payload::Layout::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef Payload::Layout::_CONNECTOR_STRUCTURE C;

template <unsigned int N>
using SenseBPDiscoveryProtocol =
    SenseBPDiscoveryProtocolClass<SenseControllerCommand<SenseBPDiscoveryProtocolGetCurrentTrait>,
                                  SenseBPDiscoveryProtocolGetCurrentTrait, N>;

// The failure block of any of the three reads.
const char kFailedRead[] = "BACKPLANE_DISCOVERY_PROTOCOL_DATA";
const char* const kSettingNames[] = {"BACKPLANE_DISCOVERY_PROTOCOL_CURRENT",
                                     "BACKPLANE_DISCOVERY_PROTOCOL_PENDING_NEXT_REBOOT",
                                     "BACKPLANE_DISCOVERY_PROTOCOL_DEFAULT"};

struct CodeText {
    unsigned char code;
    const char* text;
};
// The configured protocols; the first two texts end in three blanks.
const CodeText kDiscoveryProtocols[] = {
    {0, "AutoDetect with SAS/SATA fallback   "},
    {1, "UBM(I2C) with SAS/SATA fallback   "},
    {2, "SGPIO"},
    {6, "VPP"},
    {7, "Direct Attach"},
};
// The management interfaces found on a connector.
const CodeText kFoundProtocols[] = {
    {0, "No management or LED control"},
    {1, "Direct SGPIO"},
    {2, "SGPIO over SMP"},
    {3, "SES over STP-ATAPI"},
    {4, "I2C QRX TrivexCarrier Interface"},
    {5, "I2C QRX Quibel Backplane Interface"},
    {6, "I2C UBM Backplane"},
    {7, "I2C QRX UBM Type 1 Backplane"},
    {8, "Not Connected"},
    {9, "Mixed"},
    {10, "VPP"},
};

template <std::size_t N>
const char* textOf(const CodeText (&table)[N], unsigned char code) {
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return "Unknown";
}

void appendPortMember(DiagnosticNode entry, const char* name, const char* type, const Core::AttributeValue& value) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_NAME] = std::string(name);
    map[Tree::ATTR_NAME_SIZE] = static_cast<unsigned char>(1);
    map[Tree::ATTR_NAME_TYPE] = std::string(type);
    map[Tree::ATTR_NAME_VALUE] = value;
    entry->Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, map));
}

// One setting's read: its structure node, or the failure block of the
// first failed read.
template <unsigned int N>
void readSetting(ReadDeviceDiagnosticInfo& reader, Core::Device& device, BMICDevice& bmic, DiagnosticNode tree,
                 ReadDeviceDiagnosticInfo::eProtoTypes selector, ReturnedReads& reads) {
    SenseBPDiscoveryProtocol<N> sense;
    if (senseReturned(sense, bmic, kFailedRead, tree, reads))
        reader.DecodeBackplaneDiscoveryProtocolStruct(tree, sense.payload(), device, selector);
}

} // namespace

void ReadDeviceDiagnosticInfo::DecodeBackplaneDiscoveryProtocolStruct(
    DiagnosticNode node, const Common::copy_ptr<PayloadStructure::_BP_DISCOVERY_PROTOCOL_DATA>& payload,
    Core::Device& device, eProtoTypes selector) {
    const unsigned int kind = static_cast<unsigned int>(selector);
    const char* name = kind < sizeof kSettingNames / sizeof kSettingNames[0] ? kSettingNames[kind] : "";
    DiagnosticNode structure = appendStructure(node, name);
    const Payload::Typed<D> data(static_cast<const void*>(payload.bytes()), payload.getSize());
    ProcessStructure(D::structureName, payload.bytes(), payload.getSize(), structure, device.getDevicePtr());

    DiagnosticMap perPort;
    perPort[Tree::ATTR_NAME_NAME] = std::string("Connector Structure decoded per Port");
    perPort[Tree::ATTR_NAME_OFFSET] = 0;
    perPort[Tree::ATTR_NAME_SIZE] = 1;
    perPort[Tree::ATTR_NAME_TYPE] = std::string("CONNECTOR_STRUCTURE []");
    DiagnosticNode ports = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE, perPort);
    structure->Receive(ports);

    // The table holds 16 entries: a larger count stops at its end.
    unsigned int count = static_cast<unsigned int>(data.value(D::bConnectorCount));
    if (count > D::sConnectorStructure.count())
        count = D::sConnectorStructure.count();
    for (unsigned int i = 0; i < count; ++i) {
        const Payload::Typed<C> connector = data.at(D::sConnectorStructure, i);
        DiagnosticMap at;
        at[Tree::ATTR_NAME_OFFSET] = static_cast<unsigned int>(i * C::structureSize);
        DiagnosticNode entry = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, at);
        ports->Receive(entry);
        appendPortMember(entry, "Port", "char []", Conversion::toString(i + 1));
        appendPortMember(entry, C::bDiscoveryProtocol.name, "char []",
                         textOf(kDiscoveryProtocols, static_cast<unsigned char>(connector.value(C::bDiscoveryProtocol))));
        if (selector != BP_PROTOCOL_CURRENT)
            continue;
        appendPortMember(entry, C::bFoundProtocol.name, "char []",
                         textOf(kFoundProtocols, static_cast<unsigned char>(connector.value(C::bFoundProtocol))));
        appendPortMember(entry, C::bLinkWidth.name, "BYTE", static_cast<unsigned char>(connector.value(C::bLinkWidth)));
        appendPortMember(entry, C::bSupportsClockRouting.name, "BYTE",
                         static_cast<unsigned char>(connector.value(C::bSupportsClockRouting)));
    }
}

void ReadDeviceDiagnosticInfo::GetBackplaceDiscoveryProtocol(Core::Device& device, DiagnosticNode tree) {
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return;
    // The three reads share one return: after a failure the rest are not sent.
    ReturnedReads reads;
    readSetting<0>(*this, device, *bmic, tree, BP_PROTOCOL_CURRENT, reads);
    readSetting<1>(*this, device, *bmic, tree, BP_PROTOCOL_PENDING_NEXT_REBOOT, reads);
    readSetting<3>(*this, device, *bmic, tree, BP_PROTOCOL_DEFAULT, reads);
}

} // namespace Operations
