/*
 * Supplies the buttons for creating a caching logical drive and shapes the result page. The result
 * depends on where the operation started: from an array it shows the new-array details, otherwise
 * a plain success note. Afterwards the array is the operation device, while the details point to
 * the new drive.
 */
#include "browsing/handlers/SALCreateCacheLunHandler.h"

#include "browsing/handlers/SALCreateLogicalDriveHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"

namespace VEKSAL {

namespace {

const VEKSAL_PRIVATE::EmptyArrayCancel kDeleteNewCacheArray = {
    "OPERATION_WRITE_DELETE_CACHING_ARRAY", "STR_WARNING_DELETE_NEW_CACHE_ARRAY_NO_LOGICAL_DRIVE",
    "STR_WARNING_DELETE_NEW_CACHE_ARRAY_NO_LOGICAL_DRIVE_QUESTION"};

// A null device gives an empty id.
std::string idOf(const Common::shared_ptr<Core::Device>& device) {
    return device.get() ? device->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string();
}

} // namespace

Common::vector<OperationButton> SALCreateCacheLunHandler::GetOperationButtons() {
    return VEKSAL_PRIVATE::_SALCreationButtons(m_sOperationName, m_pDevice, kDeleteNewCacheArray);
}

void SALCreateCacheLunHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    VEKSAL_PRIVATE::_SALDeviceManager& manager = VEKSAL_PRIVATE::SALGlobals.m_deviceManager;
    Common::shared_ptr<Core::Device> drive = VEKSAL_PRIVATE::_SALCreatedLogicalDrive(ret);
    details->resultKind = "ExecutedWithMessage";
    details->SetAllTypesInvalid();
    // Without a created drive the page falls back to the master device and the messages stay as
    // they were.
    if (!drive.get()) {
        details->deviceId = idOf(manager.master());
        VEKSAL_PRIVATE::_SALSetOperationDevice(details->deviceId);
        return;
    }
    const std::string arrayId = idOf(drive->pParent());
    // An operation device the manager no longer holds counts as a start
    // from a logical drive: the plain success note.
    Common::shared_ptr<Core::Device> start = manager.GetDevicePtr(VEKSAL_PRIVATE::_SALFirstOperationDevice());
    // The starting device had to be read first, because this call replaces it.
    VEKSAL_PRIVATE::_SALSetOperationDevice(arrayId);
    if (start.get() && start->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY")) {
        VEKSAL_PRIVATE::_SALGetNewArrayDetails(details, "STR_SPARE_CREATE_CACHE_LUN_SUCCESSFUL");
    } else {
        details->messages.clear();
        details->messages.push_back(OperationMessage("NOTE", "STR_EXECUTE_SUCCESS"));
        details->buttons.clear();
        details->buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_DISMISS", true));
    }
    // Set last, so the details name the drive even though the page was built with its array as the
    // operation device.
    details->deviceId = idOf(drive);
}

} // namespace VEKSAL
