#ifndef VEK_FLASH_SENSEDEFERREDUPDATE_H
#define VEK_FLASH_SENSEDEFERREDUPDATE_H

// Reads what the controller keeps of a drive's deferred update (its 44-byte
// status block and 112-byte request block) into a 156-byte buffer the
// caller lends as a WritableBuffer. Nothing is published of the bytes.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class SenseDeferredUpdate : public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    SenseDeferredUpdate();
    ~SenseDeferredUpdate() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
