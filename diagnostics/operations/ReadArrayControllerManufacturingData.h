#ifndef VEK_DIAGNOSTICS_OPERATIONS_READARRAYCONTROLLERMANUFACTURINGDATA_H
#define VEK_DIAGNOSTICS_OPERATIONS_READARRAYCONTROLLERMANUFACTURINGDATA_H

// Reads a controller's manufacturing record and returns its fields as
// attributes of the operation return, in the layout the controller uses.

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadArrayControllerManufacturingData : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ReadArrayControllerManufacturingData();
    ~ReadArrayControllerManufacturingData() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
