#include "browsing/operations/SALOperationAPI.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "browsing/operations/SALOperationHandler.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceOperation.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::vector<std::string> Ids;

const char* const kHiddenAlways[] = {
    "OPERATION_WRITE_REORDER_LOGICAL_DRIVE", "OPERATION_READ_SSD_CACHE_STATS",
    "OPERATION_READ_SEP_CONFIGURATION_MODE", "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE",
    "OPERATION_READ_SEP_ZONING", "OPERATION_WRITE_SET_SEP_ZONING", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE",
    "OPERATION_WRITE_SCSI_COMMAND", "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO",
    "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES", "OPERATION_READ_SCSI_COMMAND"};

bool hidden(const std::string& name, const std::string& salType) {
    if (VEKSAL_PRIVATE::_SALNamed(kHiddenAlways, name))
        return true;
    return name == "OPERATION_WRITE_DEVICE_BLINK" && salType != VEKSAL::SALTypeAssignedDrive &&
           salType != VEKSAL::SALTypeCachoraArray;
}

// The device's own write operations and its storage-system read.
void listDeviceOperations(const Common::shared_ptr<Core::Device>& device, const std::string& salType,
                          Common::vector<VEKSAL::Operation>& operations) {
    for (Core::OperationList::iterator i = device->beginOperation(); i != device->endOperation(); ++i) {
        const std::string name = (*i)->name();
        if (((*i)->eType() != 1 && name != "OPERATION_READ_STORAGE_SYSTEM_INFO") || hidden(name, salType))
            continue;
        std::string listed = name;
        if (name == "OPERATION_WRITE_DELETE_ARRAY" &&
            device->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
            listed = "OPERATION_WRITE_DELETE_CACHING_ARRAY";
        if (name == "OPERATION_WRITE_DELETE_LOGICAL_DRIVE" &&
            device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
            listed = "OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE";
        operations.push_back(VEKSAL::Operation(listed));
    }
}

// The handler's work for one request: it becomes the current page.
VEKSAL::DetailsPtr keep(const VEKSAL::DetailsPtr& page) {
    SALGlobals.m_operationDetails = page;
    return page;
}

VEKSAL::DetailsPtr executeWith(const std::string& name, VEKSAL::NameValueList& parameters, const std::string& next) {
    VEKSAL::HandlerPtr handler = SALGlobals.m_operationFactory->GetOperationHandler(name);
    handler->SetNextOperation(next);
    return handler->ExecuteOperation(parameters);
}

VEKSAL::DetailsPtr pageOf(const std::string& name) {
    return SALGlobals.m_operationFactory->GetOperationHandler(name)->GetOperationDetails();
}

const char* const kCreateRows[] = {"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_CACHING_ARRAY",
                                   "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                   "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
                                   "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY"};
const char* const kCreatePages[] = {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                    "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"};
const char* const kModeEnable[] = {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", "OPERATION_WRITE_ENABLE_HBA",
                                   "OPERATION_WRITE_ENABLE_HBA_RAID", "OPERATION_WRITE_ENABLE_RAID_CANCEL"};
const char* const kModeDisable[] = {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_HBA_CANCEL",
                                    "OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", "OPERATION_WRITE_ENABLE_RAID"};
const char* const kUnassignedCombined[] = {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", "OPERATION_WRITE_DEVICE_BLINK",
                                           "OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_ENABLE_ERASED_DRIVES",
                                           "OPERATION_WRITE_STOP_DRIVES_ERASE"};

} // namespace

VEKSAL::DetailsPtr _SALExecuteOperation(const std::string& name, VEKSAL::NameValueList& parameters,
                                        const std::string& nextOperation) {
    // Reading a pair that the submission lacks adds an empty pair there.
    if (VEKSAL_PRIVATE::_SALNamed(kCreateRows, name)) {
        const VEKSAL::NameValue first = parameters[0];
        if (first.first == "Button" && VEKSAL_PRIVATE::_SALNamed(kCreatePages, first.second))
            return pageOf(first.second);
        if (first.first == "Button" && first.second == VEKSAL::ButtonActionComfirmExecute) {
            const std::string confirmed = parameters[1].second;
            return executeWith(confirmed, parameters, nextOperation);
        }
        return executeWith(name, parameters, nextOperation);
    }
    if (name == "OPERATION_WRITE_ERASE_DRIVES")
        return parameters[0].first == "STR_SEL_ERASE_TYPE_GROUP0" ? executeWith(name, parameters, nextOperation)
                                                                  : pageOf(name);
    if (name == "OPERATION_WRITE_STOP_DRIVES_ERASE" || name == "OPERATION_WRITE_ENABLE_ERASED_DRIVES")
        return parameters[0].first == "Button" ? executeWith(name, parameters, nextOperation) : pageOf(name);
    const bool enable = VEKSAL_PRIVATE::_SALNamed(kModeEnable, name);
    if (enable || VEKSAL_PRIVATE::_SALNamed(kModeDisable, name))
        parameters[0].second = enable ? "ATTR_VALUE_HBA_MODE_ENABLE" : "ATTR_VALUE_HBA_MODE_DISABLE";
    return executeWith(name, parameters, nextOperation);
}

std::string _SALCurrentMasterId() {
    Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    const std::string id = master.get() ? SALDeviceId(master) : std::string();
    return id == ROOT_DEVICE_ID ? std::string() : id;
}

int _SALGetSelectedDeviceSets(bool operationIds) {
    const Ids& ids = operationIds ? SALGlobals.m_operationDeviceIds : SALGlobals.m_selectedDeviceIds;
    std::size_t unassigned = 0, arrays = 0;
    for (const std::string& id : ids) {
        Common::shared_ptr<Core::Device> device = SALGlobals.m_deviceManager.GetDevicePtr(id);
        if (!device.get())
            continue;
        const std::string type = device->getValueFor("ATTR_NAME_TYPE");
        if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" &&
            device->getValueFor("ATTR_NAME_DRIVE_TYPE") == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")
            ++unassigned;
        else if (type == "ATTR_VALUE_TYPE_ARRAY")
            ++arrays;
    }
    const std::size_t selected = SALGlobals.m_selectedDeviceIds.size();
    return (unassigned > 0 && unassigned == selected ? 1 : 0) | (arrays > 0 && arrays == selected ? 2 : 0);
}

VEKSAL::DetailsPtr _SALExecuteCombineOperation(const std::string& name) {
    VEKSAL::DetailsPtr result(new VEKSAL::OperationDetails(name));
    const int sets = _SALGetSelectedDeviceSets(true);
    if ((name == "OPERATION_WRITE_CREATE_ARRAY" && (sets & 1)) || VEKSAL_PRIVATE::_SALNamed(kUnassignedCombined, name))
        return _SALExecuteUnassignedDrivesCombineOperation(name);
    if (SALGlobals.m_selectedDeviceIds.size() == 1) {
        SALGlobals.m_operationDeviceIds.clear();
        SALGlobals.m_operationDeviceIds.push_back(SALGlobals.m_selectedDeviceIds[0]);
        return VEKSAL::SALGetOperationDetails(name);
    }
    if (sets & 2)
        return _SALExecuteArraysCombineOperation(name);
    return result;
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

using namespace VEKSAL_PRIVATE;

Common::vector<Operation> SALEnumerateOperations() {
    Common::vector<Operation> operations;
    _SALGlobals& globals = SALGlobals;
    if (globals.m_deviceManager.CheckAccessControl(Common::shared_ptr<Core::Device>(), true)) {
        const Ids& selected = globals.m_selectedDeviceIds;
        if (selected.empty()) {
            Common::shared_ptr<Core::Device> master = globals.m_deviceManager.master();
            if (!_SALCurrentMasterId().empty() && master->hasOperation("OPERATION_WRITE_CREATE_ARRAY"))
                operations.push_back(Operation("OPERATION_WRITE_CREATE_ARRAY"));
        } else if (selected.size() == 1) {
            Common::shared_ptr<Core::Device> device = globals.m_deviceManager.GetDevicePtr(selected[0]);
            if (device.get() && !_SALEnumerateKindOperations(selected[0], SALGetDeviceType(selected[0]), operations))
                listDeviceOperations(device, SALGetDeviceType(selected[0]), operations);
        }
        if (!selected.empty())
            _SALGetSelectedCombineOperations(operations);
    }
    Common::list<Common::shared_ptr<Core::Device> > none;
    _SALActivityCallbackFunction(SAL_ACTIVITY_OPERATIONS_ENUMERATED, none);
    return operations;
}

bool SALSelectOperation(const std::string& name) {
    _SALGlobals& globals = SALGlobals;
    globals.m_selectedOperation = name;
    if (!globals.m_selectedDeviceIds.empty()) {
        globals.m_operationDeviceIds = globals.m_selectedDeviceIds;
    } else if (!_SALCurrentMasterId().empty()) {
        globals.m_operationDeviceIds.clear();
        globals.m_operationDeviceIds.push_back(_SALCurrentMasterId());
        globals.m_selectedDeviceIds.push_back(_SALCurrentMasterId());
    }
    return true;
}

DetailsPtr SALGetOperationDetails(const std::string& name) {
    DetailsPtr handedOut = keep(pageOf(name));
    SALSelectOperation(name);
    return handedOut;
}

DetailsPtr SALExecuteOperation(NameValueList& parameters) {
    _SALGlobals& globals = SALGlobals;
    DetailsPtr kept = globals.m_operationDetails;
    const std::string name = kept.get() ? kept->operationName : globals.m_selectedOperation;
    // Without a page there is nothing to route.
    DetailsPtr result = kept.get() ? _SALExecuteOperation(name, parameters, kept->nextOperation)
                                   : _SALErrorPage(name, "STR_ERROR_DEVICE_NO_LONGER_VALID");
    globals.m_selectedOperation = name;
    return keep(result);
}

DetailsPtr SALExecuteCombineOperation() {
    const std::string name = SALGlobals.m_selectedOperation;
    DetailsPtr result = _SALExecuteCombineOperation(name);
    SALGlobals.m_selectedOperation = name;
    return keep(result);
}

void SALCancelOperation() { SALGlobals.m_operationDetails = DetailsPtr(); }

} // namespace VEKSAL
