#ifndef VEK_BROWSING_OPERATIONS_SALOPERATIONAPI_H
#define VEK_BROWSING_OPERATIONS_SALOPERATIONAPI_H

// The operation API of the browsing layer: the operations offered on the
// selection, the page of one, submitting it page by page, combined
// operations over several devices, and cancelling. The page handed out is
// the layer's current page itself.

#include <string>

#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL {

Common::vector<Operation> SALEnumerateOperations();
bool SALSelectOperation(const std::string& name);
DetailsPtr SALGetOperationDetails(const std::string& name);
DetailsPtr SALExecuteOperation(NameValueList& parameters);
DetailsPtr SALExecuteCombineOperation();
void SALCancelOperation();

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

VEKSAL::DetailsPtr _SALExecuteOperation(const std::string& name, VEKSAL::NameValueList& parameters,
                                        const std::string& nextOperation);
// Flag 1: every selected id an unassigned drive; flag 2: every one an array.
int _SALGetSelectedDeviceSets(bool operationIds);
VEKSAL::DetailsPtr _SALExecuteCombineOperation(const std::string& name);

// The selected controller's id; empty when only the root is the master.
std::string _SALCurrentMasterId();

} // namespace VEKSAL_PRIVATE

#endif
