#ifndef VEK_CONFIG_SETTINGS_WRITESETBOOTCONTROLLER_H
#define VEK_CONFIG_SETTINGS_WRITESETBOOTCONTROLLER_H

// Makes the controller the first of the server firmware's boot controller
// records, adding its record when it has none (offline mode only).

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetBootController : public Schema::VisitorArrayController,
                               public Core::DeviceOperation {
public:
    WriteSetBootController();
    ~WriteSetBootController() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
