// The device manager's selection: one device (which moves the master device),
// several devices of the current master, unselecting and clearing, and the
// preparation of the tree before devices of a type are listed.

#include <algorithm>

#include "browsing/core/SALDeviceManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "common/Logger.h"
#include "common/ReenumeratePredicates.h"
#include "config/ConfigModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kInvalidDeviceId = "Invalid device ID";
const char* const kOtherMaster = "Selected devices do not have the same master device";

// Master refreshes on selection are spaced by this many seconds.
const long kMasterRefreshSpacing = 9;

const char* const kListedByRescan[] = {"TypeDravinController", "TypeHostBusAdapter"};

Common::vector<std::string>& selection() { return SALGlobals.m_selectedDeviceIds; }

bool selectionHolds(const std::string& id) {
    Common::vector<std::string>& selected = selection();
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

} // namespace

void _SALDeviceManager::reenumerateMaster(const std::string& masterId, Common::shared_ptr<Core::Device> master) {
    VEKCOMMON::Logger::Log(0, "SAL: Reenumerate Device: %s", masterId.c_str());
    if (!master.get())
        return;
    VEKCOMMON::ClearCommandCache(master);
    if (masterId == ROOT_DEVICE_ID)
        m_root->Reenumerate(VEKCOMMON::TopLevelReenumeratePredicateWithCallback(m_root, &_RegisterDeviceCallback));
    else
        master->Reenumerate(VEKCOMMON::ReenumeratePredicateWithCallback(&_RegisterDeviceCallback));
    gMasterDeviceRefreshTimeTable[masterId] = SALNow();
}

bool _SALDeviceManager::SelectDevice(const std::string& id) {
    SALGlobals.m_lastErrorTag.clear();
    Common::shared_ptr<Core::Device> device = GetDevicePtr(id);
    const std::string masterId = GetMasterDevice(id);
    if (masterId.empty())
        return false;
    if (!device.get()) {
        Common::shared_ptr<Core::Device> master = masterId == ROOT_DEVICE_ID ? m_root : GetDevicePtr(masterId);
        reenumerateMaster(masterId, master);
        device = GetDevicePtr(id);
        if (!device.get())
            return false;
    }
    if (!device->isValid()) {
        m_masterIds.erase(id);
        m_devices.erase(id);
        return false;
    }
    Common::shared_ptr<Core::Device> newMaster = GetMasterDevice(device);

    Core::DeviceList selected;
    selected.push_back(device);
    if (selection().size() == 1 && selection()[0] == id) {
        _SALActivityCallbackFunction(SAL_ACTIVITY_DEVICE_RESELECTED, selected);
    } else {
        selection().clear();
        selection().push_back(id);
        _SALActivityCallbackFunction(SAL_ACTIVITY_DEVICES_SELECTED, selected);
    }
    if (newMaster.get() == m_master.get())
        return true;

    Core::DeviceList changed;
    changed.push_back(newMaster);
    changed.push_back(m_master);
    const char* logout = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT;
    if (m_master.get() && m_master->hasOperation(logout)) {
        gMasterDeviceRefreshTimeTable[SALDeviceId(m_master)] = 0;
        SALPerformIfOffered(m_master, logout);
    }
    VEKCOMMON::UnlockController(m_master);
    m_master = newMaster;
    m_refreshBeforeNextOperation = false;
    if (id == ROOT_DEVICE_ID)
        invalidateAllButRoot();
    _SALActivityCallbackFunction(SAL_ACTIVITY_MASTER_CHANGED, changed);

    const std::string newMasterId = SALDeviceId(newMaster);
    Common::map<std::string, long>::iterator stamp = gMasterDeviceRefreshTimeTable.find(newMasterId);
    if (stamp == gMasterDeviceRefreshTimeTable.end() || SALNow() - stamp->second > kMasterRefreshSpacing)
        reenumerateMaster(newMasterId, newMaster);
    return true;
}

bool _SALDeviceManager::SelectDevices(const Common::vector<std::string>& ids) {
    Common::vector<std::string> distinct;
    for (Common::vector<std::string>::const_iterator id = ids.begin(); id != ids.end(); ++id)
        if (std::find(distinct.begin(), distinct.end(), *id) == distinct.end())
            distinct.push_back(*id);
    if (distinct.size() == 1)
        return SelectDevice(distinct[0]);

    std::string& error = SALGlobals.m_lastErrorTag;
    error.clear();
    if (distinct.empty()) {
        error = kInvalidDeviceId;
        return false;
    }
    Core::DeviceList devices;
    for (Common::vector<std::string>::iterator id = distinct.begin(); id != distinct.end(); ++id) {
        Common::map<std::string, Common::shared_ptr<Core::Device> >::iterator entry = m_devices.find(*id);
        // An entry emptied by a master change counts as unregistered.
        if (entry == m_devices.end() || !entry->second.get()) {
            error = kInvalidDeviceId;
            return false;
        }
        if (GetMasterDevice(entry->second).get() != m_master.get()) {
            error = kOtherMaster;
            return false;
        }
        devices.push_back(entry->second);
    }
    bool same = !selection().empty() && selection().size() == distinct.size();
    for (Common::vector<std::string>::iterator id = distinct.begin(); same && id != distinct.end(); ++id)
        same = selectionHolds(*id);
    if (same) {
        _SALActivityCallbackFunction(SAL_ACTIVITY_DEVICE_RESELECTED, devices);
        return true;
    }
    selection().clear();
    for (Common::vector<std::string>::iterator id = distinct.begin(); id != distinct.end(); ++id)
        selection().push_back(*id);
    _SALActivityCallbackFunction(SAL_ACTIVITY_DEVICES_SELECTED, devices);
    return true;
}

bool _SALDeviceManager::UnselectDevice(const std::string& id) {
    Common::vector<std::string>& selected = selection();
    Common::vector<std::string>::iterator at = std::find(selected.begin(), selected.end(), id);
    if (at == selected.end())
        return false;
    selected.erase(at);
    return true;
}

void _SALDeviceManager::ClearDeviceSelection() {
    selection().clear();
    Core::DeviceList none;
    _SALActivityCallbackFunction(SAL_ACTIVITY_SELECTION_CLEARED, none);
}

void _SALDeviceManager::PrepareDeviceEnumeration(const std::string& typeName, bool rescan) {
    if (selection().size() != 1)
        return;
    Common::map<std::string, Common::shared_ptr<Core::Device> >::iterator entry = m_devices.find(selection()[0]);
    if (entry == m_devices.end() || !entry->second.get())
        return;
    if (!SALIsType(entry->second, Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))
        return;
    for (const char* listed : kListedByRescan) {
        if (typeName != listed)
            continue;
        if (rescan) {
            ClearCommandCache();
            RescanTopLevelDevices();
        }
        return;
    }
    m_root->Reenumerate(VEKCOMMON::ReenumeratePredicateWithCallback(&_RegisterDeviceCallback));
}

} // namespace VEKSAL_PRIVATE
