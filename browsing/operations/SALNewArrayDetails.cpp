#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kFollowUps[] = {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                  "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"};

} // namespace

void _SALGetNewArrayDetails(VEKSAL::DetailsPtr details, const std::string& messageKey) {
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", messageKey));
    // Without an array to name: the note and a dismiss button.
    const std::string id = _SALFirstOperationDevice();
    Common::shared_ptr<Core::Device> array = SALGlobals.m_deviceManager.GetDevicePtr(id);
    SALOperations operations;
    if (array.get())
        _SALEnumerateLogicalArrayOperation(operations, id);
    details->deviceId = id;
    Common::vector<VEKSAL::OperationButton> buttons;
    for (const VEKSAL::Operation& operation : operations)
        if (_SALNamed(kFollowUps, operation.name)) {
            VEKSAL::OperationButton button(operation.name, false, VEKSAL::ButtonActionExecute);
            button.operation = operation.name;
            buttons.push_back(button);
        }
    if (!_SALDevicesOfType(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE").empty() || buttons.empty())
        buttons.push_back(_SALDismissButton("STR_DISMISS", true));
    details->buttons = buttons;
}

} // namespace VEKSAL_PRIVATE
