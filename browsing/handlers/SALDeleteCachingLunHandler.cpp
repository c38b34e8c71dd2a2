#include "browsing/handlers/SALDeleteCachingLunHandler.h"

#include "browsing/handlers/SALDeleteLogicalDriveHandler.h"

namespace VEKSAL {

DetailsPtr SALDeleteCachingLunHandler::PerformOperation(int performCode) {
    VEKSAL_PRIVATE::_SALDeleteArrayWithLastDrive(m_sDeviceOperationName, m_pDevice);
    return SALOperationHandler::PerformOperation(performCode);
}

} // namespace VEKSAL
