#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationHandler.h"
#include "browsing/core/SALPerform.h"

namespace VEKSAL_PRIVATE {

std::string _SALCurrentMasterId() {
    Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    const std::string id = master.get() ? SALDeviceId(master) : std::string();
    return id == ROOT_DEVICE_ID ? std::string() : id;
}

} // namespace VEKSAL_PRIVATE
