/*
 * Builds the operation list of one array and the combined deletion of several. A single array's
 * own operations are filtered and partly renamed, while the combined entry depends on the
 * selection held in SALGlobals. Executing the combined entry checks that selection again, because
 * it is shared state that can change after the list was built, and then returns either an error
 * page or a confirmation.
 */
#include "browsing/operations/SALOperationCatalogues.h"

#include "browsing/core/SALGlobals.h"
#include "core/DeviceOperation.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const kExcluded[] = {"OPERATION_WRITE_EXPAND_ARRAY",  "OPERATION_WRITE_MOVE_ARRAY",
                                 "OPERATION_WRITE_SHRINK_ARRAY",  "OPERATION_WRITE_REPLACE_ARRAY",
                                 "OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR",
                                 "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES", "OPERATION_READ_SCSI_COMMAND"};

const char* const kDeleteArrays = "STR_DELETE_SELECTED_ARRAYS";

// Every selected id names a device offering the array deletion; false for
// an empty selection.
bool everySelectedDeletes() {
    const Common::vector<std::string>& selected = SALGlobals.m_selectedDeviceIds;
    if (selected.empty())
        return false;
    for (const std::string& id : selected) {
        DevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(id);
        if (!device.get() || !device->hasOperation("OPERATION_WRITE_DELETE_ARRAY"))
            return false;
    }
    return true;
}

} // namespace

void _SALEnumerateLogicalArrayOperation(SALOperations& operations, std::string id) {
    DevicePtr array = SALGlobals.m_deviceManager.GetDevicePtr(id);
    if (!array.get())
        return;
    for (Core::OperationList::iterator i = array->beginOperation(); i != array->endOperation(); ++i) {
        std::string name = (*i)->name();
        // Operations of type 1 pass, and the storage system information passes with any type. The
        // excluded names are dropped in both cases.
        if (((*i)->eType() != 1 && name != "OPERATION_READ_STORAGE_SYSTEM_INFO") || _SALNamed(kExcluded, name))
            continue;
        // One acceleration operation is offered under two names according to the present state:
        // disable when the accelerated path is in use, enable otherwise.
        if (name == "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION")
            name = array->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH")
                       ? "OPERATION_WRITE_DISABLE_QR_SSD_PATHORA"
                       : "OPERATION_WRITE_ENABLE_QR_SSD_PATHORA";
        operations.push_back(VEKSAL::Operation(name));
    }
}

void _SALGetArraysCombineOperations(SALOperations& operations) {
    // A single selected array gets no combined entry, even if it can be deleted.
    if (SALGlobals.m_selectedDeviceIds.size() >= 2 && everySelectedDeletes())
        operations.push_back(VEKSAL::Operation(kDeleteArrays));
}

VEKSAL::DetailsPtr _SALExecuteArraysCombineOperation(const std::string& name) {
    VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(name));
    // Any other name gets a page that carries the name and nothing added here.
    if (name != kDeleteArrays)
        return details;
    Common::vector<VEKSAL::OperationButton> buttons;
    if (!everySelectedDeletes()) {
        details->messages.clear();
        details->messages.push_back(VEKSAL::OperationMessage("ERROR", "STR_ERROR_ARRAY_DELETE_ALL"));
        // The error page offers only a way out, with no button that executes anything.
        buttons.push_back(VEKSAL::OperationButton("STR_CANCEL", false, VEKSAL::ButtonActionDismiss));
        details->SetButtons(buttons);
        return details;
    }
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("CONFIRM", "STR_WARNING_DELETE_ARRAY"));
    VEKSAL::OperationButton yes;
    yes.action = VEKSAL::ButtonActionExecute;
    yes.operation = name;
    yes.label = "STR_YES";
    // The default is on the No button below, so accepting the default deletes nothing.
    yes.isDefault = false;
    buttons.push_back(yes);
    buttons.push_back(VEKSAL::OperationButton("STR_NO", true, VEKSAL::ButtonActionDismiss));
    details->SetButtons(buttons);
    details->displayType = "POPUP";
    // Only the confirmation page becomes the current details; the two earlier returns leave the
    // stored page unchanged.
    SALGlobals.m_operationDetails = details;
    return details;
}

} // namespace VEKSAL_PRIVATE
