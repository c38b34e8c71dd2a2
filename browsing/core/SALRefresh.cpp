// The device manager's console rescan and the refreshes of the master device
// around the browsing layer's operations and of one device for its details.

#include "browsing/core/SALDeviceManager.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "common/Logger.h"
#include "common/ReenumeratePredicates.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

// An erased logical drive needs the master re-enumerated once more before
// the next operation.
const char* const kEraseDrive = "OPERATION_WRITE_ERASE_DRIVE";
// The master is not refreshed for its details while its stamp is this young.
const long kDetailsRefreshSpacing = 2;

} // namespace

void _SALDeviceManager::Rescan() {
    ClearMasterDevice();
    if (!rescanDue())
        return;
    ClearCommandCache();
    VEKCOMMON::Logger::Log(0, "SAL: Reenumerate top level devices");
    reenumerateTopLevel();
}

void _SALDeviceManager::reenumerateCurrentMaster(const char* message) {
    const std::string masterId = SALDeviceId(m_master);
    for (Common::map<std::string, std::string>::iterator entry = m_masterIds.begin(); entry != m_masterIds.end();
         ++entry) {
        if (entry->second != masterId)
            continue;
        Common::map<std::string, Common::shared_ptr<Core::Device> >::iterator device = m_devices.find(entry->first);
        if (device != m_devices.end())
            device->second = Common::shared_ptr<Core::Device>();
    }
    VEKCOMMON::Logger::Log(0, message, masterId.c_str());
    ClearCommandCache();
    m_master->Reenumerate(VEKCOMMON::ReenumeratePredicateWithCallback(&_RegisterDeviceCallback));
    gMasterDeviceRefreshTimeTable[masterId] = SALNow();
}

void _SALDeviceManager::RefreshAfterOperation(Common::shared_ptr<Core::Device> device, const std::string& operationName) {
    if (!m_master.get())
        return;
    m_refreshBeforeNextOperation = operationName == kEraseDrive && device.get() &&
                                   SALIsType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    reenumerateCurrentMaster("SAL: Reenumerate Device After operation: %s");
}

void _SALDeviceManager::RefreshBeforeOperation(Common::shared_ptr<Core::Device>, const std::string&) {
    if (!m_master.get() || !m_refreshBeforeNextOperation)
        return;
    m_refreshBeforeNextOperation = false;
    reenumerateCurrentMaster("SAL: Reenumerate Device Before operation: %s");
}

void _SALDeviceManager::RefreshDevice(Common::shared_ptr<Core::Device> device) {
    const std::string id = SALDeviceId(device);
    VEKCOMMON::Logger::Log(0, "SAL: Refresh Device: %s", id.c_str());
    if (m_master.get() && id == SALDeviceId(m_master)) {
        Common::map<std::string, long>::iterator stamp = gMasterDeviceRefreshTimeTable.find(id);
        if (stamp != gMasterDeviceRefreshTimeTable.end() && SALNow() - stamp->second <= kDetailsRefreshSpacing)
            return;
    }
    ClearCommandCache();
    device->Reenumerate(Core::Device::ReenumeratePredicate());
}

} // namespace VEKSAL_PRIVATE
