#include "browsing/lists/SALDeviceLists.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/DeviceNames.h"
#include "foundation/Algorithm.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

SALDevicePtr root() { return SALGlobals.m_deviceManager.root(); }

void listAll(const Core::DeviceList& devices, SALDeviceIds& ids) {
    for (Core::DeviceList::const_iterator device = devices.begin(); device != devices.end(); ++device)
        _SALListDevice(*device, SALDeviceId(*device), ids);
}

} // namespace

Core::DeviceList _SALSortedDravinControllers() {
    Core::DeviceList controllers = SALFindAllOfType(root(), SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Common::sort(controllers.begin(), controllers.end(), _DravinControllerSortPredicate());
    return controllers;
}

void _SALEnumerateDravinControllers(SALDeviceIds& ids) {
    if (_SALSelectionCount() == 0) {
        Core::DeviceList controllers = SALFindAllOfType(root(), SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        Core::DeviceList failed =
            SALFindAllOfType(root(), SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
        for (Core::DeviceList::iterator device = failed.begin(); device != failed.end(); ++device)
            controllers.push_back(*device);
        Common::sort(controllers.begin(), controllers.end(), _DravinControllerSortPredicate());
        listAll(controllers, ids);
        return;
    }
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        _SALListDevice(selected, SALGlobals.m_selectedDeviceIds[0], ids);
        return;
    }
    if ((_SALIsOfType(selected, SM::Array::ATTR_VALUE_TYPE_ARRAY) ||
         _SALIsOfType(selected, SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) &&
        selected->hasParent()) {
        SALDevicePtr parent = selected->pParent();
        _SALListDevice(parent, SALDeviceId(parent), ids);
    }
}

void _SALEnumerateNonDVControllers(SALDeviceIds& ids) {
    if (_SALSelectionCount() == 0)
        listAll(SALFindAllOfType(root(), SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA), ids);
}

DetailPage _SALGetNonDVControllerDetails(SALDevicePtr adapter, int level) {
    DetailPage page;
    if (!_HeaderWanted(level) || !adapter)
        return page;
    const std::string marketing = adapter->getValueFor(SM::ArrayController::ATTR_NAME_MARKETING_NAME);
    const bool named = !marketing.empty();
    const bool nvme = adapter->hasAttributeAndIs(SM::ArrayController::ATTR_NAME_ADAPTER_TYPE,
                                                 SM::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_NVME);
    const std::string fallback = SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
    DetailSection header(L0, DetailRows());
    _AppendRow(header, NAME, named ? marketing : fallback);
    _AppendRow(header, LABEL, nvme ? std::string(VEKCOMMON::strCommonNVMeContainerName) : named ? marketing : fallback);
    _AppendRow(header, ICON, named && nvme ? ICON_NVME_CONTROLLER : ICON_STANDUP_NONDV_ARRAY_CONTROLLER);
    _AppendRow(header, DEVICE_TYPE, VEKSAL::SALTypeHostBusAdapter);
    page.push_back(header);
    return page;
}

} // namespace VEKSAL_PRIVATE
