#ifndef VEK_BROWSING_OPERATIONS_SALOPERATIONFACTORY_H
#define VEK_BROWSING_OPERATIONS_SALOPERATIONFACTORY_H

// The rows of the handler factory: operation names and the creator of the
// handler class that serves them.

#include <string>

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

template <typename Handler>
HandlerPtr MakeHandler(const std::string& name) {
    return HandlerPtr(new Handler(name));
}

struct FactoryRow {
    const char* names[3];
    HandlerPtr (*create)(const std::string& name);
};

} // namespace VEKSAL

#endif
