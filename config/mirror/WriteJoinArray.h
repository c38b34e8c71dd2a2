#ifndef VEK_CONFIG_MIRROR_WRITEJOINARRAY_H
#define VEK_CONFIG_MIRROR_WRITEJOINARRAY_H

// Joins an array with the array split off from it back into one mirrored
// array, in offline mode: the logical drives pair by data offset, and each
// pair's target is reconfigured over both arrays' drives with the other
// drive of the pair as its partner.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteJoinArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteJoinArray();
    ~WriteJoinArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
