#include "browsing/core/SALDeviceAPI.h"

#include "browsing/lists/SALCacheManager.h"
#include "browsing/lists/SALDeviceLists.h"
#include "browsing/status/SALEncryptionManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL {

const std::string SALTypeDravinController = "TypeDravinController";
const std::string SALTypeHostBusAdapter = "TypeHostBusAdapter";
const std::string SALTypeStorageEnclosure = "TypeStorageEnclosure";
const std::string SALTypeTapeDrive = "TypeTapeDrive";
const std::string SALTypeLogicalArray = "TypeLogicalArray";
const std::string SALTypeLogicalDrive = "TypeLogicalDrive";
const std::string SALTypeSolidStateDevice = "TypeSolidStateDevice";
const std::string SALTypeConfiguredDrive = "TypeConfiguredDrive";
const std::string SALTypeUnassignedDrive = "TypeUnassignedDrive";
const std::string SALTypeAssignedDrive = "TypeAssignedDrive";
const std::string SALTypePhysicalDrive = "TypePhysicalDrive";
const std::string SALTypeLogicalDrivePartition = "TypeLogicalDrivePartition";
const std::string SALTypePhysicalDevices = "TypePhysicalDevices";
const std::string SALTypeCacheManager = "TypeCacheManager";
const std::string SALTypeControllerCache = "TypeControllerCache";
const std::string SALTypeCache = "TypeCache";
const std::string SALTypeCachora = "TypeCachora";
const std::string SALTypeCachoraArray = "TypeCachoraArray";
const std::string SALTypeEncryptionManager = "TypeEncryptionManager";
const std::string SALTaskConfiguration = "SALTaskConfiguration";
const std::string SALTaskDiagnostics = "SALTaskDiagnostics";
const std::string SALTypePort = "TypePort";

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The per-kind lists and filter builders join their rows as they are built.
const SALDeviceKind SALDeviceKinds[] = {
    {&VEKSAL::SALTypeDravinController, _SALEnumerateDravinControllers, nullptr, nullptr},
    {&VEKSAL::SALTypeHostBusAdapter, _SALEnumerateNonDVControllers, nullptr, nullptr},
    {&VEKSAL::SALTypeLogicalArray, _SALEnumerateArrays, _SALGetLogicalArrayFilters, nullptr},
    {&VEKSAL::SALTypeUnassignedDrive, _SALEnumerateUnassignedDrives, nullptr, _SALGetUnassignedDriveFilters},
    {&VEKSAL::SALTypeAssignedDrive, _SALEnumerateAssignedDrives, _SALGetAssignedDriveFilters, nullptr},
    {&VEKSAL::SALTypeConfiguredDrive, _SALEnumerateConfiguredDrives, _SALGetConfiguredDriveFilters, nullptr},
    {&VEKSAL::SALTypePhysicalDrive, _SALEnumeratePhysicalDrives, nullptr, nullptr},
    {&VEKSAL::SALTypePhysicalDevices, _SALEnumeratePhysicalDevices, _SALGetPhysicalDevicesFilters, nullptr},
    {&VEKSAL::SALTypeLogicalDrive, _SALEnumerateLogicalDrives, _SALGetLogicalDriveArrayFilters, nullptr},
    {&VEKSAL::SALTypeLogicalDrivePartition, _SALEnumerateLogicalDrivePartitions, nullptr, nullptr},
    {&VEKSAL::SALTypeCacheManager, _SALEnumerateControllerCacheManagers, nullptr, nullptr},
    {&VEKSAL::SALTypeCache, _SALEnumerateCaches, _SALGetCacheFilters, nullptr},
    {&VEKSAL::SALTypeStorageEnclosure, _SALEnumerateStorageEnclosures, nullptr, nullptr},
    {&VEKSAL::SALTypePort, _SALEnumeratePorts, nullptr, nullptr},
    {&VEKSAL::SALTypeTapeDrive, _SALEnumerateTapeDrives, nullptr, nullptr},
    {&VEKSAL::SALTypeCachoraArray, _SALEnumerateCachoraArrays, nullptr, nullptr},
    {&VEKSAL::SALTypeEncryptionManager, _SALEnumerateEncryptionManagers, nullptr, nullptr},
    {&VEKSAL::SALTypeSolidStateDevice, _SALEnumerateSolidStateDevices, nullptr, nullptr},
};
const unsigned int SALDeviceKindCount = sizeof SALDeviceKinds / sizeof SALDeviceKinds[0];

namespace {

namespace SM = Interface::StorageMod;

_SALDeviceManager& manager() { return SALGlobals.m_deviceManager; }

const SALDeviceKind* kindOf(const std::string& word) {
    for (const SALDeviceKind& kind : SALDeviceKinds)
        if (*kind.word == word)
            return &kind;
    return nullptr;
}

// A device kind's word, or the word of its special form when the attribute
// holds the value.
struct KindWord {
    const char* type;
    const std::string* word;
    const char* formAttribute;
    const char* formValue;
    const std::string* formWord;
};

const KindWord kKindWords[] = {
    {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &VEKSAL::SALTypeDravinController, nullptr, nullptr, nullptr},
    {SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, &VEKSAL::SALTypeHostBusAdapter, nullptr, nullptr, nullptr},
    {SM::Array::ATTR_VALUE_TYPE_ARRAY, &VEKSAL::SALTypeLogicalArray, SM::Array::ATTR_NAME_ARRAY_TYPE,
     SM::Array::ATTR_VALUE_ARRAY_TYPE_CACHE, &VEKSAL::SALTypeCachoraArray},
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, &VEKSAL::SALTypeLogicalDrive,
     SM::LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE, SM::LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE,
     &VEKSAL::SALTypeCachora},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, &VEKSAL::SALTypeAssignedDrive,
     SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
     &VEKSAL::SALTypeUnassignedDrive},
    {SM::Port::ATTR_VALUE_TYPE_PORT, &VEKSAL::SALTypePort, nullptr, nullptr, nullptr},
};

// The pseudo devices of a controller: its id with a suffix.
const Common::pair<const char*, const std::string*> kPseudoSuffixes[] = {
    {":CM", &VEKSAL::SALTypeCacheManager},
    {":EM", &VEKSAL::SALTypeEncryptionManager},
};

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Common::shared_ptr<Core::Device> deviceOf(const std::string& id) {
    Common::shared_ptr<Core::Device> device = manager().GetDevicePtr(id);
    return device.get() ? device : SALFindById(manager().root(), id);
}

std::string wordOf(const std::string& id, const Common::shared_ptr<Core::Device>& device) {
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (type == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && id.size() > 3)
        for (const Common::pair<const char*, const std::string*>& pseudo : kPseudoSuffixes)
            if (endsWith(id, pseudo.first))
                return *pseudo.second;
    for (const KindWord& kind : kKindWords) {
        if (type != kind.type)
            continue;
        if (kind.formAttribute != nullptr && device->hasAttributeAndIs(kind.formAttribute, kind.formValue))
            return *kind.formWord;
        return *kind.word;
    }
    return type;
}

bool anyOfStatus(const Core::DeviceList& drives, const char* status) {
    for (Core::DeviceList::const_iterator drive = drives.begin(); drive != drives.end(); ++drive)
        if ((*drive)->hasAttributeAndIs(SM::LogicalDrive::ATTR_NAME_STATUS, status))
            return true;
    return false;
}

void reportEmpty(_SALActivityType activity) {
    Core::DeviceList none;
    _SALActivityCallbackFunction(activity, none);
}

} // namespace

bool _SALIsControllerHBAOnly(Common::shared_ptr<Core::Device> controller) {
    if (controller->hasAttributeAndIs(SM::ArrayController::ATTR_NAME_CONTROLLER_MODE,
                                      SM::ArrayController::ATTR_VALUE_CONTROLLER_MODE_HBA))
        return true;
    Core::DeviceList ports = SALFindAllOfType(controller, SM::Port::ATTR_VALUE_TYPE_PORT);
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end(); ++port)
        if (!(*port)->hasAttributeAndIs(SM::Port::ATTR_NAME_PORT_MODE, SM::Port::ATTR_VALUE_PORT_MODE_HBA))
            return false;
    return true;
}

void _SALPublishDeviceChildren(Common::shared_ptr<Core::Device> device, const char* typeValue,
                               Common::vector<std::string>& ids) {
    const char* unusable = SM::LogicalDrive::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER;
    // By text: a name constant's address may differ between translation units.
    const std::string type = typeValue;
    Core::DeviceList found = SALFindAllOfType(device, typeValue);
    for (Core::DeviceList::iterator i = found.begin(); i != found.end(); ++i) {
        const std::string id = SALDeviceId(*i);
        bool listed = true;
        if (type == SM::Array::ATTR_VALUE_TYPE_ARRAY &&
            (*i)->hasAttributeAndIs(SM::Array::ATTR_NAME_ARRAY_TYPE, SM::Array::ATTR_VALUE_ARRAY_TYPE_CACHE))
            listed = anyOfStatus(SALFindAllOfType(*i, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE), unusable);
        if (type == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE &&
            (*i)->hasAttributeAndIs(SM::LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                    SM::LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))
            listed = (*i)->hasAttributeAndIs(SM::LogicalDrive::ATTR_NAME_STATUS, unusable);
        if (listed)
            ids.push_back(id);
        manager().RegisterDevice(id, *i);
    }
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {


bool SALSelectDevice(const std::string& id) { return VEKSAL_PRIVATE::manager().SelectDevice(id); }

bool SALSelectDevices(const Common::vector<std::string>& ids) { return VEKSAL_PRIVATE::manager().SelectDevices(ids); }

bool SALUnselectDevice(const std::string& id) { return VEKSAL_PRIVATE::manager().UnselectDevice(id); }

void SALClearDeviceSelection(bool clearMaster) {
    if (clearMaster)
        VEKSAL_PRIVATE::manager().ClearMasterDevice();
    else
        VEKSAL_PRIVATE::manager().ClearDeviceSelection();
}

std::string SALGetDeviceType(const std::string& id) {
    Common::shared_ptr<Core::Device> device = VEKSAL_PRIVATE::deviceOf(id);
    return device.get() ? VEKSAL_PRIVATE::wordOf(id, device) : std::string();
}

Common::vector<std::string> SALEnumerateSupportedDeviceTypes() {
    const std::string* const words[] = {&SALTypeDravinController, &SALTypeHostBusAdapter, &SALTypeLogicalArray,
                                        &SALTypeLogicalDrive,     &SALTypeSolidStateDevice, &SALTypeUnassignedDrive,
                                        &SALTypeAssignedDrive,    &SALTypeConfiguredDrive,  &SALTypeCacheManager,
                                        &SALTypeCachoraArray,     &SALTypeCachora,          &SALTypeEncryptionManager};
    Common::vector<std::string> types;
    for (const std::string* word : words)
        types.push_back(*word);
    return types;
}

Common::vector<std::string> SALEnumerateDevices(const std::string& typeWord) {
    VEKSAL_PRIVATE::manager().PrepareDeviceEnumeration(typeWord, false);
    Common::vector<std::string> ids;
    const VEKSAL_PRIVATE::SALDeviceKind* kind = VEKSAL_PRIVATE::kindOf(typeWord);
    if (kind != nullptr && kind->list != nullptr)
        kind->list(ids);
    VEKSAL_PRIVATE::reportEmpty(VEKSAL_PRIVATE::SAL_ACTIVITY_DEVICES_ENUMERATED);
    return ids;
}

Filter SALGetDeviceFilterInfo(const std::string& typeWord) {
    Filter filter;
    const VEKSAL_PRIVATE::SALDeviceKind* kind = VEKSAL_PRIVATE::kindOf(typeWord);
    if (kind != nullptr && kind->filter != nullptr)
        kind->filter(filter);
    if (kind != nullptr && kind->filterOverList != nullptr) {
        Common::vector<std::string> ids;
        if (kind->list != nullptr)
            kind->list(ids);
        kind->filterOverList(ids, filter);
    }
    VEKSAL_PRIVATE::reportEmpty(VEKSAL_PRIVATE::SAL_ACTIVITY_FILTER_INFO_REQUESTED);
    return filter;
}

Common::vector<std::string> SALEnumerateDeviceAllowedTasks(const std::string& id) {
    Common::vector<std::string> tasks;
    Common::shared_ptr<Core::Device> device = VEKSAL_PRIVATE::deviceOf(id);
    if (device.get() && VEKSAL_PRIVATE::wordOf(id, device) == SALTypeDravinController &&
        VEKSAL_PRIVATE::manager().CheckAccessControl(device, false))
        tasks.push_back(SALTaskConfiguration);
    tasks.push_back(SALTaskDiagnostics);
    return tasks;
}

} // namespace VEKSAL
