#include "browsing/SALDeviceManager.h"

#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

bool isMaster(const Core::Device& device) {
    const std::string type = device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    return type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
           type == Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
}

} // namespace

_SALDeviceManager::_SALDeviceManager() {}

_SALDeviceManager::~_SALDeviceManager() {}

void _SALDeviceManager::RegisterDevice(const std::string& id, Common::shared_ptr<Core::Device> device) {
    m_masterIds[id] = GetMasterDevice(device)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    m_devices[id] = device;
}

void _SALDeviceManager::RegisterPseudoDevice(const std::string& id, const std::string& masterId) {
    m_masterIds[id] = masterId;
}

Common::shared_ptr<Core::Device> _SALDeviceManager::GetDevicePtr(const std::string& id) {
    Common::map<std::string, Common::shared_ptr<Core::Device> >::iterator device = m_devices.find(id);
    if (device != m_devices.end())
        return device->second;
    Common::map<std::string, std::string>::iterator master = m_masterIds.find(id);
    if (master == m_masterIds.end())
        return Common::shared_ptr<Core::Device>();
    device = m_devices.find(master->second);
    return device != m_devices.end() ? device->second : Common::shared_ptr<Core::Device>();
}

Common::shared_ptr<Core::Device> _SALDeviceManager::GetMasterDevice(Common::shared_ptr<Core::Device> device) {
    for (Common::shared_ptr<Core::Device> current = device;; current = current->pParent()) {
        if (isMaster(*current))
            return current;
        if (!current->hasParent())
            return device;
    }
}

std::string _SALDeviceManager::GetMasterDevice(const std::string& id) {
    Common::map<std::string, std::string>::iterator master = m_masterIds.find(id);
    return master != m_masterIds.end() ? master->second : std::string();
}

} // namespace VEKSAL_PRIVATE
