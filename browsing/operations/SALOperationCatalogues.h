#ifndef VEK_BROWSING_OPERATIONS_SALOPERATIONCATALOGUES_H
#define VEK_BROWSING_OPERATIONS_SALOPERATIONCATALOGUES_H

// The operations offered per selected kind: a controller, an array, the two
// cache pseudo devices, several unassigned drives or several arrays; the
// combined operations over such a selection; the page after an operation
// on an array; and the drive-selector filter of a list of drives.

#include <string>

#include "browsing/details/SALDetailPages.h"
#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL_PRIVATE {

typedef Common::vector<VEKSAL::Operation> SALOperations;

// The catalogue of the one selected device's kind appended; false when the
// kind has none and the device's own operations are listed instead.
bool _SALEnumerateKindOperations(const std::string& id, const std::string& salType, SALOperations& operations);
// The combined operations of a selection of unassigned drives or of arrays.
void _SALGetSelectedCombineOperations(SALOperations& operations);

// Appends the catalogue of the one selected array controller.
void _SALEnumerateDravinControllerOperation(SALOperations& operations);

// Appends the operations the array of the id offers.
void _SALEnumerateLogicalArrayOperation(SALOperations& operations, std::string id);
// The combined deletion of two or more selected arrays.
void _SALGetArraysCombineOperations(SALOperations& operations);
VEKSAL::DetailsPtr _SALExecuteArraysCombineOperation(const std::string& name);

// The master controller's cache operations for its ":CC" and ":CM" ids.
void _SALEnumerateControllerCacheOperation(SALOperations& operations);
void _SALEnumerateControllerCacheManagersOperation(SALOperations& operations);
// The first caching array below the controller in search order; none without.
Common::shared_ptr<Core::Device> _SALCachingArrayBelow(const Common::shared_ptr<Core::Device>& controller);

// The group operations several selected unassigned drives allow, carrying
// one out, and the information page of the selection.
void _SALGetUnassignedDrivesCombineOperations(SALOperations& operations);
VEKSAL::DetailsPtr _SALExecuteUnassignedDrivesCombineOperation(const std::string& name);
void _SALGetUnassignedDrivesDetails(DetailPage& page);

// The success note and the follow-up buttons of the array first in the
// operation's device list.
void _SALGetNewArrayDetails(VEKSAL::DetailsPtr details, const std::string& messageKey);

// Positions of the drives by interface, enclosure, size, location and bay.
void _SALGetPhysicalDriveFilters(const Common::vector<std::string>& ids, VEKSAL::Filter& filter);

} // namespace VEKSAL_PRIVATE

#endif
