#include "browsing/lists/SALDeviceLists.h"
#include "browsing/details/SALDrivePort.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationCatalogues.h"

namespace VEKSAL_PRIVATE {

void _SALGetPhysicalDriveFilters(const Common::vector<std::string>& ids, VEKSAL::Filter& filter) {
    SALPositionTable interfaces;
    SALEnclosureTable enclosures;
    for (unsigned int i = 0; i < ids.size(); ++i) {
        SALDevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(ids[i]);
        // An id the manager does not hold takes no position.
        if (!drive.get())
            continue;
        interfaces[drive->getValueFor("ATTR_NAME_INTERFACE")].push_back(i);
        enclosures[_GetPhysicalDriveEnclosure(drive)].push_back(i);
    }
    filter.name = "ATTR_NAME_INTERFACE";
    // One enclosure groups nothing.
    const SALEnclosureTable none;
    const SALEnclosureTable& grouping = enclosures.size() == 1 ? none : enclosures;
    for (SALPositionTable::const_iterator value = interfaces.begin(); value != interfaces.end(); ++value)
        __ProcessInterface(ids, value->first, "ATTR_NAME_INTERFACE", value->second, true, interfaces, grouping, filter);
}

} // namespace VEKSAL_PRIVATE
