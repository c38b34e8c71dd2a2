#ifndef VEK_CONFIG_CHANGE_WRITECLEARCONFIGURATION_H
#define VEK_CONFIG_CHANGE_WRITECLEARCONFIGURATION_H

// Deletes every array and logical drive of a controller: with one clear
// controller config command where the controller supports it, else drive
// by drive; the boot volumes and the predictive spare bit are reset.

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteClearConfiguration : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteClearConfiguration();
    ~WriteClearConfiguration() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Core::Device& controller, BMICDevice& access);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
