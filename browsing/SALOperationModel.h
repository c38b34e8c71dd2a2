#ifndef VEK_BROWSING_SALOPERATIONMODEL_H
#define VEK_BROWSING_SALOPERATIONMODEL_H

// The parts of the browsing layer's operation model that start-up builds:
// the handler factory, the details of an operation being prepared, and the
// operation group and hint maps (both empty until the handlers exist).

#include <string>

#include "browsing/ButtonActions.h"
#include "foundation/Containers.h"

namespace VEKSAL {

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
