#ifndef VEK_BROWSING_SALOPERATIONMODEL_H
#define VEK_BROWSING_SALOPERATIONMODEL_H

// The parts of the browsing layer's operation model that start-up builds:
// the handler factory, the details of an operation being prepared, and the
// operation group and hint maps (both empty until the handlers exist).

#include <string>

#include "foundation/Containers.h"

namespace VEKSAL {

// The button-action names of the operation model.
extern const std::string ButtonActionExecute;
extern const std::string ButtonActionComfirmExecute;
extern const std::string ButtonActionDismiss;
extern const std::string ButtonActionExecuteNoParam;
extern const std::string ButtonActionRedirect;
extern const std::string ButtonActionRefresh;

class SALOperationFactory {};

class OperationDetails {};

class OperationGroupMap : public Common::map<Common::pair<std::string, std::string>, std::string> {
public:
    void Load();
};

class OperationHintMap : public Common::map<std::string, std::string> {
public:
    void Load();
};

} // namespace VEKSAL

#endif
