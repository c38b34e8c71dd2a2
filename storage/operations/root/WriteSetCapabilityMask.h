#ifndef VEK_STORAGE_OPERATIONS_ROOT_WRITESETCAPABILITYMASK_H
#define VEK_STORAGE_OPERATIONS_ROOT_WRITESETCAPABILITYMASK_H

// The root operation that sets the process-wide capability switches, one
// argument per switch, and offers them with their current and default values.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class WriteSetCapabilityMask : public Schema::VisitorModRoot,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    WriteSetCapabilityMask();
    ~WriteSetCapabilityMask() override;

    // Applies the arguments in order; stops at the first one with another
    // action than 8 or an unknown name, with status argument invalid.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
