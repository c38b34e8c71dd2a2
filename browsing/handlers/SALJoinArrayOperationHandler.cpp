/*
 * Refreshes the joined array, when there is one, before its unique id becomes the operation
 * device, then lets the base class format the output.
 */
#include "browsing/handlers/SALJoinArrayOperationHandler.h"

#include "browsing/handlers/SALHandlerHelpers.h"

namespace VEKSAL {

void SALJoinArrayOperationHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    if (m_pDevice.get()) {
        m_pDevice->Refresh();
        VEKSAL_PRIVATE::_SALSetOperationDevice(m_pDevice->getValueFor("ATTR_NAME_UNIQUE_ID"));
    }
    SALOperationHandler::FormatOutput(ret, details);
}

} // namespace VEKSAL
