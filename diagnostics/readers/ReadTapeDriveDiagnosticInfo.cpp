// The diagnostic read of a tape drive: its identify data, the controller's
// special inquiry of it, and its VPD pages unless the controller's family
// forbids them.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "diagnostics/readers/DeviceVisitHelpers.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::TapeDrive& tape) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = tape.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(tape, result);
    BMICDevice& bmic = tape;
    const Common::shared_ptr<Core::Device> controller = arrayControllerAbove(tape);
    const unsigned short number = tape.tapeDriveNumber();

    GetIdentifyPhysicalDrive(bmic, root, number);
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry(number);
    senseStructure(*this, inquiry, bmic, "PASS_THROUGH_SPECIAL_INQUIRY", root);
    if (!isQuellorFamily(controller)) {
        SCSIDevice& scsi = tape;
        GetVPDPage80(scsi, root);
        GetVPDPage83(scsi, root);
    }
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
