// The device manager's master device: clearing it when the work on a
// controller ends, its command cache, and the access check against the
// controller lock files of other instances.

#include "browsing/core/SALDeviceManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "config/ConfigModNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

std::string _SALDeviceManager::GetMasterDeviceID() { return SALDeviceId(m_master); }

void _SALDeviceManager::ClearCommandCache() { VEKCOMMON::ClearCommandCache(m_master.get() ? m_master : m_root); }

void _SALDeviceManager::invalidateAllButRoot() {
    for (Common::map<std::string, Common::shared_ptr<Core::Device> >::iterator i = m_devices.begin();
         i != m_devices.end(); ++i)
        if (i->first != ROOT_DEVICE_ID)
            i->second = Common::shared_ptr<Core::Device>();
}

void _SALDeviceManager::deleteChildlessArrays() {
    if (!m_master.get() || !SALIsType(m_master, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return;
    Core::DeviceList arrays = SALFindAllOfType(m_master, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    for (Core::DeviceList::iterator array = arrays.begin(); array != arrays.end(); ++array)
        if ((*array)->beginChild() == (*array)->endChild())
            SALPerformIfOffered(*array, Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY);
}

void _SALDeviceManager::ClearMasterDevice() {
    ClearDeviceSelection();
    Core::DeviceList changed;
    changed.push_back(m_root);
    changed.push_back(m_master);
    SALPerformIfOffered(m_master, Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT);
    VEKCOMMON::UnlockController(m_master);
    if (m_master.get() != m_root.get()) {
        invalidateAllButRoot();
        deleteChildlessArrays();
    }
    m_master = m_root;
    m_refreshBeforeNextOperation = false;
    _SALActivityCallbackFunction(SAL_ACTIVITY_MASTER_CHANGED, changed);
}

bool _SALDeviceManager::CheckAccessControl(Common::shared_ptr<Core::Device> device, bool tryLock) {
    if (!device.get())
        device = m_master;
    if (!device.get())
        return false;
    if (VEKCOMMON::IsControllerLockedByMe(device))
        return true;
    if (VEKCOMMON::IsControllerLockedByOther(device))
        return false;
    return !tryLock || VEKCOMMON::TryLockController(device);
}

} // namespace VEKSAL_PRIVATE
