#include "browsing/lists/SALDeviceLists.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALDeviceAPI.h"
#include "browsing/core/SALPerform.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

unsigned int _SALSelectionCount() { return SALGlobals.m_selectedDeviceIds.size(); }

SALDevicePtr _SALOnlySelectedDevice() {
    if (_SALSelectionCount() != 1)
        return SALDevicePtr();
    return SALGlobals.m_deviceManager.GetDevicePtr(SALGlobals.m_selectedDeviceIds[0]);
}

bool _SALIsOfType(const SALDevicePtr& device, const char* type) {
    return device.get() != nullptr && device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}

void _SALPublishBelowControllers(const char* type, SALDeviceIds& ids) {
    Core::DeviceList controllers = SALFindAllOfType(SALGlobals.m_deviceManager.root(),
                                                    Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    for (Core::DeviceList::iterator controller = controllers.begin(); controller != controllers.end(); ++controller)
        _SALPublishDeviceChildren(*controller, type, ids);
}

void _SALListDevice(const SALDevicePtr& device, const std::string& id, SALDeviceIds& ids) {
    ids.push_back(id);
    SALGlobals.m_deviceManager.RegisterDevice(id, device);
}

VEKSAL::Group::Bucket _SALBucket(const std::string& key, const std::string& sortName, const SALPositions& positions) {
    VEKSAL::SortList list(sortName);
    list.order = positions;
    Common::vector<VEKSAL::SortList> lists;
    lists.push_back(list);
    return VEKSAL::Group::Bucket(key, lists);
}

VEKSAL::Group _SALSingleBucketGroup(const std::string& group, const std::string& key, const std::string& sortName,
                                    const SALPositions& positions) {
    VEKSAL::Group made(group);
    made.buckets.push_back(_SALBucket(key, sortName, positions));
    return made;
}

} // namespace VEKSAL_PRIVATE
