// The vital product data page readers of the diagnostic read: the unit
// serial number page (80h) and the device identification page (83h), each
// built by hand in the shape of a decoded structure.

#include <algorithm>
#include <cstring>
#include <string>

#include "command/InquiryCommands.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// The serial number bytes the page holds: at most the 251 after its header.
const unsigned int kSerialBytes = sizeof(static_cast<_VPD_PAGE_80*>(nullptr)->sSerialNumber);

// Word tables of the descriptor fields; a value past the last named entry
// takes the last entry.
const char* const kCodeSets[] = {"Reserved", "Binary", "ASCII", "Reserved"};
const char* const kProtocols[] = {"FC", "Obs", "SSA", "IEEE1394", "RDMA", "iSCSI", "SAS", "Reserved"};
const char* const kIdentifierTypes[] = {"Vendor Specific", "Vendor ID", "IEEE EUID", "Name Identifier",
                                        "Port Relative",   "Port Relative", "MD5",   "Reserved"};
const char* const kAssociations[] = {"Physical/Logical Device", "Port", "SCSI Target", "Reserved"};

template <std::size_t N>
std::string word(const char* const (&table)[N], unsigned int value) {
    return table[std::min<std::size_t>(value, N - 1)];
}

// The identifier with every byte outside the printable range as ".".
std::string printable(const std::string& identifier) {
    std::string out(identifier);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '.';
    return out;
}

void descriptorInstance(DiagnosticNode list, const VPDPage83::IdentificationDescriptor& d) {
    DiagnosticMap offset;
    offset[Tree::ATTR_NAME_OFFSET] = 0u;
    DiagnosticNode instance = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, std::move(offset));
    list->Receive(instance);
    const bool protocolApplies = d.piv == 1 && (d.association == 1 || d.association == 2);
    const unsigned char* identifier = reinterpret_cast<const unsigned char*>(d.designator.data());
    const unsigned int length = static_cast<unsigned int>(d.designator.size());
    handMember(instance, "bCodeSet", "BYTE", 1, word(kCodeSets, d.codeSet));
    handMember(instance, "bProtocolIdentifier", "char []", 1, protocolApplies ? word(kProtocols, d.protocolIdentifier) : "N/A");
    handMember(instance, "bIdentifierType", "char []", 1, word(kIdentifierTypes, d.designatorType));
    handMember(instance, "bAssociation", "char []", 1, word(kAssociations, d.association));
    handMember(instance, "bIdentifierLength", "BYTE", 1, toNumberTypeProxy<unsigned char>(d.designatorLength));
    handMember(instance, "bIdentifier", "char []", 1, d.designatorText);
    handMember(instance, "bIdentifier (Hex)", "BYTE []", 124, toNumberTypeProxyWithSize(identifier, length));
    handMember(instance, "bIdentifier (as String)", "char []", 1, printable(d.designator));
}

} // namespace

void ReadDeviceDiagnosticInfo::GetVPDPage80(SCSIDevice& device, DiagnosticNode parent) {
    const char kStructure[] = "VPD_PAGE_80";
    _VPD_PAGE_80 page;
    std::memset(&page, 0, sizeof page);
    VPDPage80 inquiry(page);
    if (!inquiry(device)) {
        ProcessCommandError(kStructure, inquiry, parent);
        return;
    }
    DiagnosticNode structure = appendStructure(parent, kStructure);
    // A length past the page keeps the bytes the page holds; the size stays as received.
    const unsigned int n = std::min<unsigned int>(page.bPageLength, kSerialBytes);
    handMember(structure, "bProductSerialNumber", "char []", page.bPageLength, std::string(page.sSerialNumber, n));
}

void ReadDeviceDiagnosticInfo::GetVPDPage83(SCSIDevice& device, DiagnosticNode parent) {
    const char kStructure[] = "VPD_PAGE_83";
    VPDPage83 inquiry;
    if (!inquiry(device)) {
        ProcessCommandError(kStructure, inquiry, parent);
        return;
    }
    DiagnosticNode structure = appendStructure(parent, kStructure);
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_TYPE] = std::string("DEVICE_IDENTIFICATION []");
    keys[Tree::ATTR_NAME_NAME] = std::string("Device Identification Entries");
    DiagnosticNode list = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE, std::move(keys));
    structure->Receive(list);
    for (VPDPage83::const_iterator d = inquiry.begin(); d != inquiry.end(); ++d)
        descriptorInstance(list, *d);
}

} // namespace Operations
