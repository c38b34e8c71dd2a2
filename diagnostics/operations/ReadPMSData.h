#ifndef VEK_DIAGNOSTICS_OPERATIONS_READPMSDATA_H
#define VEK_DIAGNOSTICS_OPERATIONS_READPMSDATA_H

// Takes one performance monitoring sample of a controller and returns it as
// a tree: the controller's counters, then one node per logical drive and
// one per physical drive of the controller that the record covers.

#include "core/AttributeComposite.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadPMSData : public Schema::VisitorArrayController,
                    public Core::DeviceOperation,
                    public Core::AttributeCompositePublisher,
                    public Core::CapabilityPublisher {
public:
    ReadPMSData();
    ~ReadPMSData() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
