#include "browsing/handlers/SALDeleteLogicalDriveHandler.h"

#include "browsing/handlers/SALHandlerHelpers.h"

namespace VEKSAL {

DetailsPtr SALDeleteLogicalDriveHandler::PerformOperation(int performCode) {
    VEKSAL_PRIVATE::_SALDeleteArrayWithLastDrive(m_sDeviceOperationName, m_pDevice);
    return SALOperationHandler::PerformOperation(performCode);
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

void _SALDeleteArrayWithLastDrive(std::string& deviceOperation, Common::shared_ptr<Core::Device>& device) {
    if (!device.get())
        return;
    Common::shared_ptr<Core::Device> parent = device->pParent();
    if (!parent.get())
        return;
    parent = parent->getDevicePtr();
    if (_SALDevicesOfType(parent, "ATTR_VALUE_TYPE_LOGICAL_DRIVE").size() != 1)
        return;
    deviceOperation = "OPERATION_WRITE_DELETE_ARRAY";
    device = parent;
}

} // namespace VEKSAL_PRIVATE
