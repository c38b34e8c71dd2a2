#include "browsing/lists/SALDeviceLists.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "foundation/Algorithm.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;

// The interfaces listed; 4K SAS and SATA drives are not among them.
const char* const kSolidStateInterfaces[] = {
    PD::ATTR_VALUE_INTERFACE_SAS_SSD,
    PD::ATTR_VALUE_INTERFACE_SATA_SSD,
    PD::ATTR_VALUE_INTERFACE_NVME_SSD,
    PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K,
};

bool isSolidState(const SALDevicePtr& drive) {
    for (const char* interface : kSolidStateInterfaces)
        if (drive->hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, interface))
            return true;
    return false;
}

template <class Order>
void listSorted(Core::DeviceList drives, Order order, SALDeviceIds& ids) {
    Common::sort(drives.begin(), drives.end(), order);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive)
        if (isSolidState(*drive))
            _SALListDevice(*drive, SALDeviceId(*drive), ids);
}

void listOfSelected(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (_SALIsOfType(controller, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        listSorted(SALFindAllOfType(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE), _PhysicalDriveSortPredicate(),
                   ids);
    else if (_SALIsOfType(controller, SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA))
        listSorted(SALFindAllOfType(controller, SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE),
                   _NonDravinPhysicalDriveSortPredicate(), ids);
}

} // namespace

void _SALEnumerateSolidStateDevices(SALDeviceIds& ids) {
    if (_SALSelectionCount() > 1)
        return;
    if (_SALSelectionCount() == 1) {
        listOfSelected(ids);
        return;
    }
    SALDeviceIds controllers;
    _SALEnumerateDravinControllers(controllers);
    _SALEnumerateNonDVControllers(controllers);
    for (unsigned int i = 0; i < controllers.size(); ++i) {
        // A controller whose selection does not take is skipped.
        if (VEKSAL::SALSelectDevice(controllers[i]) && _SALSelectionCount() == 1 &&
            SALGlobals.m_selectedDeviceIds[0] == controllers[i])
            listOfSelected(ids);
    }
    VEKSAL::SALClearDeviceSelection(false);
}

} // namespace VEKSAL_PRIVATE
