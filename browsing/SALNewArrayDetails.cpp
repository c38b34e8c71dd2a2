#include "browsing/SALGlobals.h"
#include "browsing/SALOperationCatalogues.h"
#include "core/DeviceFinder.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kFollowUps[] = {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                  "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"};

bool holdsLogicalDrive(const Common::shared_ptr<Core::Device>& array) {
    if (!array.get())
        return false;
    Core::DeviceFinder finder(array);
    finder.AddAttribute(
        Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    return finder.find(Core::DeviceFinder::DOWN).get() != nullptr;
}

} // namespace

void _SALGetNewArrayDetails(VEKSAL::DetailsPtr details, const std::string& messageKey) {
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", messageKey));
    const Common::vector<std::string>& ids = SALGlobals.m_operationDeviceIds;
    // Without an array to name: the note and a dismiss button.
    const std::string id = ids.empty() ? std::string() : ids[0];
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
    if (holdsLogicalDrive(array) || buttons.empty())
        buttons.push_back(VEKSAL::OperationButton("STR_DISMISS", true, VEKSAL::ButtonActionDismiss));
    details->buttons = buttons;
}

} // namespace VEKSAL_PRIVATE
