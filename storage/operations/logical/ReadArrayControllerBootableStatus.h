#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_READARRAYCONTROLLERBOOTABLESTATUS_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_READARRAYCONTROLLERBOOTABLESTATUS_H

// Whether a controller is the host's boot controller: the first of the boot
// controller records that the legacy system firmware keeps names its slot
// and subsystem id. Sends no controller command.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ReadArrayControllerBootableStatus();
    ~ReadArrayControllerBootableStatus() override;

    // Never fails: an unreadable record means not the boot controller.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
