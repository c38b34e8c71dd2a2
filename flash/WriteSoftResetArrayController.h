#ifndef VEK_FLASH_WRITESOFTRESETARRAYCONTROLLER_H
#define VEK_FLASH_WRITESOFTRESETARRAYCONTROLLER_H

// Soft-resets a controller (40h, no data). Offered whatever the controller's
// status, refused only during an online activation. The reset may end the
// command's own completion, so its outcome is not reported: callers read
// the controller again.

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSoftResetArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteSoftResetArrayController();
    ~WriteSoftResetArrayController() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
