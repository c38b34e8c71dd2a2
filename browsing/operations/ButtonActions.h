#ifndef VEK_BROWSING_OPERATIONS_BUTTONACTIONS_H
#define VEK_BROWSING_OPERATIONS_BUTTONACTIONS_H

// The action names that buttons of the operation model carry.

#include <string>

namespace VEKSAL {

extern const std::string ButtonActionExecute;
extern const std::string ButtonActionComfirmExecute;
extern const std::string ButtonActionDismiss;
extern const std::string ButtonActionExecuteNoParam;
extern const std::string ButtonActionRedirect;
extern const std::string ButtonActionRefresh;

} // namespace VEKSAL

#endif
