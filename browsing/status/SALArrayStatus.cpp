// Status rules of an array: its status, its split-mirror role with the
// partner array's label, orphaned backups and unaligned logical drives.

#include "browsing/status/SALDeviceStatus.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceFinder.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {
namespace SALStatusRules {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace RS = VEKCOMMON::StatusRules;

// The array holding the logical drive whose signature the array's first
// logical drive names as its other half, searched below the master device;
// empty without children, without a master or without a match.
DevicePtr splitMirrorPartner(const DevicePtr& array) {
    const DevicePtr master = SALGlobals.m_deviceManager.master();
    if (array->beginChild() == array->endChild() || !master)
        return DevicePtr();
    const DevicePtr first = *array->beginChild();
    if (!first || !first->hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER))
        return DevicePtr();
    Core::DeviceFinder finder(master);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
    finder.AddAttribute(Core::Attribute(LD::ATTR_NAME_SIGNATURE, Core::AttributeValue(first->getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER))));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found.empty() ? DevicePtr() : found.front()->pParent();
}

void addSplitMirrorRole(const std::string& id, const DevicePtr& array, _DeviceStatus& status) {
    const bool primary = array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY);
    if (!primary && !array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP))
        return;
    const DevicePtr partner = splitMirrorPartner(array);
    std::string key = primary ? "STR_MSG_ARRAY_IS_SPLIT_MIRROR_PRIMARY" : "STR_MSG_ARRAY_IS_SPLIT_MIRROR_BACKUP";
    if (partner)
        key += (primary ? "_WITH_BACKUP|" : "_WITH_PRIMARY|") + partner->getValueFor(AR::ATTR_NAME_ARRAY_LABEL);
    RS::AddMessage(status, id, key.c_str(), LEVEL_INFO, 804);
}

} // namespace

void Array(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    RS::AddMatching(*device, id, status, RS::ArrayStates);
    addSplitMirrorRole(id, device, status);
    RS::AddMatching(*device, id, status, RS::ArrayNotices);
}

} // namespace SALStatusRules
} // namespace VEKSAL_PRIVATE
