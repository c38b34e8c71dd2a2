#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_READOFASTATUS_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_READOFASTATUS_H

// The online firmware activation state of a controller, read with the OFA
// initiate status sense when activation is supported and enabled. Run by the
// top-down pass of a discovering re-enumeration, and by the controller
// information read right after it publishes the activation support flags.

#include <string>

#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadOFAStatus : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ReadOFAStatus();
    ~ReadOFAStatus() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    // Removes the OFA status attributes and publishes them afresh; a failed
    // sense stays in result and publishes no status.
    static void PublishOFAAttributes(Schema::ArrayController& controller, Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
