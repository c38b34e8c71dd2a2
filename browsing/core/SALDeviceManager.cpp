#include "browsing/core/SALDeviceManager.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "common/Logger.h"
#include "common/ReenumeratePredicates.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace ZD = Interface::ZELTMod::Device;

const char* const kMasterTypes[] = {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                    Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA};

bool isMasterType(const Common::shared_ptr<Core::Device>& device) {
    for (const char* master : kMasterTypes)
        if (SALIsType(device, master))
            return true;
    return false;
}

} // namespace

std::time_t gLastRescanTime = 0;
Common::map<std::string, long> gMasterDeviceRefreshTimeTable;

_SALDeviceManager::_SALDeviceManager() : m_refreshBeforeNextOperation(false), m_disableDiscoveryBusScans(false) {}

_SALDeviceManager::~_SALDeviceManager() {}

void _SALDeviceManager::Init(bool disableDiscoveryBusScans) {
    m_disableDiscoveryBusScans = disableDiscoveryBusScans;
    // The storage schema's root kind is the root of the process.
    Core::DeviceFactory::SetRootCreator(&Schema::ModRoot::Create);
    m_root = Core::DeviceFactory().pRoot()->clone();
    m_root->Refresh();
    RegisterDevice(m_root->getValueFor(ZD::ATTR_NAME_UNIQUE_ID), m_root);
    if (SALGlobals.m_offline) {
        VEKCOMMON::Logger::Log(0, "SAL: Enable offline operations");
        SALPerformIfOffered(m_root, MR::OPERATION_WRITE_SET_CAPABILITY_MASK,
                            {{MR::ATTR_NAME_CAPABILITY_MASK_OFFLINE, MR::ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE}});
    }
    VEKCOMMON::Logger::Log(0, "SAL: Register supported controllers");
    VEKCOMMON::EnableSupportedControllers(m_root);
    VEKCOMMON::EnableCommandCache(m_root);
    RescanTopLevelDevices();
}

void _SALDeviceManager::RegisterDevice(const std::string& id, Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Device> master = GetMasterDevice(device);
    m_masterIds[id] = master->getValueFor(ZD::ATTR_NAME_UNIQUE_ID);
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
    for (Common::shared_ptr<Core::Device> at = device;; at = at->pParent()) {
        if (isMasterType(at))
            return at;
        if (!at->hasParent())
            return device;
    }
}

std::string _SALDeviceManager::GetMasterDevice(const std::string& id) {
    Common::map<std::string, std::string>::iterator master = m_masterIds.find(id);
    return master != m_masterIds.end() ? master->second : std::string();
}

bool _SALDeviceManager::rescanDue() const { return SALNow() - gLastRescanTime > 2; }

void _SALDeviceManager::reenumerateTopLevel() {
    if (!m_disableDiscoveryBusScans)
        BusRescanControl(false);
    m_root->Reenumerate(VEKCOMMON::TopLevelReenumeratePredicateWithCallback(m_root, &_RegisterDeviceCallback));
    BusRescanControl(true);
    gLastRescanTime = SALNow();
}

void _SALDeviceManager::RescanTopLevelDevices() {
    VEKCOMMON::Logger::Log(0, "SAL: Reenumerate top level devices");
    if (rescanDue())
        reenumerateTopLevel();
}

void _SALDeviceManager::BusRescanControl(bool enable) {
    const char* value = !enable                    ? MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED
                        : m_disableDiscoveryBusScans ? MR::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED
                                                     : MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED;
    SALPerformIfOffered(m_root, MR::OPERATION_WRITE_BUS_RESCAN_TYPE, {{MR::ATTR_NAME_BUS_RESCAN_TYPE, value}});
}

void _RegisterDeviceCallback(Common::shared_ptr<Core::Device> device) {
    SALGlobals.m_deviceManager.RegisterDevice(SALDeviceId(device), device);
}

} // namespace VEKSAL_PRIVATE
