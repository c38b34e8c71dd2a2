#ifndef VEK_STORAGE_OPERATIONS_READOFASTATUS_H
#define VEK_STORAGE_OPERATIONS_READOFASTATUS_H

// The online firmware activation state of a controller, read with the OFA
// initiate status sense when activation is supported and enabled.

#include "core/OperationReturn.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadOFAStatus {
public:
    // Removes the OFA status attributes and publishes them afresh; a failed
    // sense stays in result and publishes no status.
    static void PublishOFAAttributes(Schema::ArrayController& controller, Core::OperationReturn& result);
};

} // namespace Operations

#endif
