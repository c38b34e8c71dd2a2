// The diagnostic reads of an expander (its identify data by BMIC index) and
// of a drive cage (the bus parameters at its target and bus), each through
// the controller above the device.

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Expander& expander) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = expander.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& bmic = expander;
    GetIdentifyPhysicalDrive(bmic, newRoot(expander, result), expander.bmicIndex());
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::DriveCage& cage) {
    m_pDevice = cage.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& bmic = cage;
    GetSenseBusParameters(bmic, newRoot(cage, result), cage.targetNumber(), cage.busNumber());
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
