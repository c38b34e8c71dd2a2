#ifndef VEK_CONFIG_CREATE_WRITECONFIGUREUNUSEDSPACE_H
#define VEK_CONFIG_CREATE_WRITECONFIGUREUNUSEDSPACE_H

// Fills an array's free space with logical drives of a chosen (or the
// default) RAID level, the largest size offered each time, through the
// array's own create-logical-drive operation.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

// Whether some array at or below the device could take a new logical drive
// now; the verdict of the array that decided.
class FilterConfigureUnusedSpace : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

namespace Operations {

class WriteConfigureUnusedSpace : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteConfigureUnusedSpace();
    ~WriteConfigureUnusedSpace() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::Array& array) override;
    // The RAID levels logical-drive creation offers on the array.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
