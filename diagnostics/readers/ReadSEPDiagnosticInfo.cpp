// The diagnostic read of an enclosure processor: its identify data by BMIC
// index and, when its own information read succeeds, its ASIC revision as a
// hand-built structure.

#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace SEPNames = Interface::DiagnosticMod::SEP;

// The revision the enclosure processor's information read leaves on it;
// false when the read is not offered, fails or leaves none.
bool readAsicRevision(Schema::SEP& sep, std::string& revision) {
    if (!sep.hasOperation(SEPNames::OPERATION_READ_SEP_INFO))
        return false;
    if (!static_cast<bool>(sep.perform(sep.getOperation(SEPNames::OPERATION_READ_SEP_INFO))))
        return false;
    if (!sep.hasAttribute(SEPNames::ATTR_NAME_ASIC_REVISION))
        return false;
    revision = sep.getPublicValueFor(SEPNames::ATTR_NAME_ASIC_REVISION).text();
    return true;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::SEP& sep) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = sep.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(sep, result);
    BMICDevice& bmic = sep;
    GetIdentifyPhysicalDrive(bmic, root, sep.bmicIndex());
    std::string revision;
    if (readAsicRevision(sep, revision))
        textMember(appendStructure(root, "HARDWARE_REVISIONS"), "cASICRevision", revision);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
