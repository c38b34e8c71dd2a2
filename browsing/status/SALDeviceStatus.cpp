#include "browsing/status/SALDeviceStatus.h"

#include "browsing/core/SALGlobals.h"
#include "config/TransformationNames.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;
namespace RS = VEKCOMMON::StatusRules;

// The last three characters; an id shorter than that has no suffix.
bool hasSuffix(const std::string& id, const char* suffix) {
    return id.size() >= 3 && id.compare(id.size() - 3, 3, suffix) == 0;
}

struct KindRules {
    const char* type;
    SALStatusRules::RuleSet rules;
};

// Enclosures, tape drives and failed controllers have the console's rules.
const KindRules kindRules[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, SALStatusRules::ArrayController},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, SALStatusRules::Array},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SALStatusRules::LogicalDrive},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SALStatusRules::PhysicalDrive},
    {SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, SALStatusRules::NonDravinPhysicalDrive},
    {SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, RS::StorageEnclosure},
    {SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, RS::TapeDrive},
    {SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, RS::FailedArrayController},
};

} // namespace

void SALDeviceStatus(const std::string& id, Common::shared_ptr<Core::Device> device, _DeviceStatus& status,
                     bool recursive) {
    if (!device)
        return;
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (hasSuffix(id, ":EM")) {
        // The console's encryption-manager rules are the browsing layer's.
        RS::EncryptionManager(id, device, status);
        return;
    }
    if (hasSuffix(id, ":CC"))
        return;
    for (const KindRules& kind : kindRules) {
        if (type == kind.type) {
            kind.rules(id, device, status);
            break;
        }
    }
    if (!recursive)
        return;
    if (type == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
        device->hasAttributeAndIs(SM::ArrayController::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                  SM::ArrayController::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        VEKSAL_PRIVATE::SALDeviceStatus(id + ":EM", device, status, false);
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child) {
        const std::string childId = (*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
        SALGlobals.m_deviceManager.RegisterDevice(childId, *child);
        VEKSAL_PRIVATE::SALDeviceStatus(childId, *child, status, true);
    }
}

} // namespace VEKSAL_PRIVATE
