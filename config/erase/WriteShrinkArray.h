#ifndef VEK_CONFIG_ERASE_WRITESHRINKARRAY_H
#define VEK_CONFIG_ERASE_WRITESHRINKARRAY_H

// Removes data drives from an array, keeping every logical drive: the
// offered shrink types with the drive counts each allows, and the commit
// through the array's virtual model.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteShrinkArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteShrinkArray();
    ~WriteShrinkArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
