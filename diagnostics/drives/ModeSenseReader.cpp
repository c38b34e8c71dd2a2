// The mode pages of a SCSI target in the diagnostic tree: the header with
// its block descriptors as one byte array, then one instance per page in
// ascending page code holding the code and all the page's bytes.

#include "command/ModeLogCommands.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

const char kModeSense[] = "MODE_SENSE_10";

std::string bytesText(const std::string& bytes) {
    return toNumberTypeProxyWithSize(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()));
}

} // namespace

void ReadDeviceDiagnosticInfo::GetModeSense(SCSIDevice& device, DiagnosticNode parent) {
    if (!parent.get())
        return;
    ModeSense10 sense;
    if (!sense(device)) {
        ProcessCommandError(kModeSense, sense, parent);
        return;
    }
    DiagnosticNode structure = appendStructure(parent, kModeSense);
    handMember(structure, "bHeader", "BYTE []", 0, bytesText(sense.header()));

    DiagnosticMap list;
    list[Tree::ATTR_NAME_TYPE] = std::string("MODE_SENSE_PAGE []");
    list[Tree::ATTR_NAME_NAME] = std::string("ModePage");
    DiagnosticNode pages = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE, std::move(list));
    structure->Receive(pages);
    for (ModeSense10::const_iterator page = sense.begin(); page != sense.end(); ++page) {
        DiagnosticMap at;
        at[Tree::ATTR_NAME_OFFSET] = 0u;
        DiagnosticNode instance = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, std::move(at));
        pages->Receive(instance);
        handMember(instance, "bPageNumber", "BYTE", 1, toNumberTypeProxy<unsigned char>(page->first));
        handMember(instance, "bPageData", "BYTE []", 0, bytesText(page->second));
    }
}

} // namespace Operations
