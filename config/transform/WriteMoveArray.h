#ifndef VEK_CONFIG_TRANSFORM_WRITEMOVEARRAY_H
#define VEK_CONFIG_TRANSFORM_WRITEMOVEARRAY_H

// Puts all of an array's logical drives onto a new set of physical drives,
// one for each current data drive. The capability offers the array's own
// drives and the unassigned drives large enough for its logical drives; the
// visit takes only drives and counts the capability offers now. The second
// operation differs only in its name.

#include <cstdint>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteMoveArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteMoveArray();
    ~WriteMoveArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class WriteMoveArrayAcrossBootConnector : public WriteMoveArray {
public:
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
