#include "browsing/SALOperationModel.h"

namespace VEKSAL {

const std::string ButtonActionExecute = "Execute";
const std::string ButtonActionComfirmExecute = "ConfirmExecute";
const std::string ButtonActionDismiss = "Dismiss";
const std::string ButtonActionExecuteNoParam = "ExecuteNoParam";
const std::string ButtonActionRedirect = "Redirect";
const std::string ButtonActionRefresh = "Refresh";

void OperationGroupMap::Load() {}

// The hints arrive with the operation handlers.
void OperationHintMap::Load() {}

} // namespace VEKSAL
