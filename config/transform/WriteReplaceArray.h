#ifndef VEK_CONFIG_TRANSFORM_WRITEREPLACEARRAY_H
#define VEK_CONFIG_TRANSFORM_WRITEREPLACEARRAY_H

// Moves every logical drive of an array onto another array, an empty one
// that exists or a new one built from unassigned drives, and retires the
// source. The capability offers the empty arrays of the right drive count
// and size and the drive sets a new array may be built from; the visit
// takes only a target the capability offers now.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteReplaceArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteReplaceArray();
    ~WriteReplaceArray() override;

    Core::OperationReturn visit(Schema::Array& source) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Builds the new array of the named drives under the controller and
    // finds it in the tree; empty with the failure in result otherwise.
    // refused tells whether a named drive is in use or failed.
    Common::shared_ptr<Core::Device> buildTarget(Schema::Array& source, Common::shared_ptr<Core::Device> controller, bool& refused,
                                                 Core::OperationReturn& result);
};

} // namespace Operations

#endif
