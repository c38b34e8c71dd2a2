#include "browsing/SALOperationModel.h"

namespace VEKSAL {

void OperationGroupMap::Load() {}

// The hints arrive with the operation handlers.
void OperationHintMap::Load() {}

} // namespace VEKSAL
