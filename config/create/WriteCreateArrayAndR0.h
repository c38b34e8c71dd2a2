#ifndef VEK_CONFIG_CREATE_WRITECREATEARRAYANDR0_H
#define VEK_CONFIG_CREATE_WRITECREATEARRAYANDR0_H

// Each named drive becomes an array of its own, then each of those arrays
// gets one logical drive with the default arguments (RAID 0 on one drive),
// through the controller's and the arrays' own create operations.

#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteCreateArrayAndR0 : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    WriteCreateArrayAndR0();
    ~WriteCreateArrayAndR0() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;
    Core::OperationReturn visit(Core::Device& controller, const BMICDevice& bmicDevice);

    void CreateArray(DevicePtr controller, std::string uniqueId, Core::OperationReturn& operationReturn);
    void CreateRaid0LogicalDrives(DevicePtr controller, Core::OperationReturn& operationReturn);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    std::vector<std::string> m_createdArrayNumbers;
};

} // namespace Operations

#endif
