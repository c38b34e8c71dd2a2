#include "browsing/lists/SALDeviceLists.h"

#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

// The devices of the type below every controller when nothing is selected,
// below the one selected controller, or below the one selected array when
// the kind is searched there.
void listBelowSelection(const char* type, bool searchArray, SALDeviceIds& ids) {
    if (_SALSelectionCount() == 0) {
        _SALPublishBelowControllers(type, ids);
        return;
    }
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        (searchArray && _SALIsOfType(selected, SM::Array::ATTR_VALUE_TYPE_ARRAY)))
        _SALPublishDeviceChildren(selected, type, ids);
}

} // namespace

void _SALEnumerateTapeDrives(SALDeviceIds& ids) {
    listBelowSelection(SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, true, ids);
}

void _SALEnumerateStorageEnclosures(SALDeviceIds& ids) {
    listBelowSelection(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, false, ids);
}

} // namespace VEKSAL_PRIVATE
