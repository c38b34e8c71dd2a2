#include "browsing/operations/ButtonActions.h"

namespace VEKSAL {

const std::string ButtonActionExecute = "Execute";
const std::string ButtonActionComfirmExecute = "ConfirmExecute";
const std::string ButtonActionDismiss = "Dismiss";
const std::string ButtonActionExecuteNoParam = "ExecuteNoParam";
const std::string ButtonActionRedirect = "Redirect";
const std::string ButtonActionRefresh = "Refresh";

} // namespace VEKSAL
