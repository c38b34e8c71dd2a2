#ifndef VEK_FLASH_WRITEFLASHFBWC_H
#define VEK_FLASH_WRITEFLASHFBWC_H

// Flashes the cache module of a controller from an image held in memory,
// in one controller write (6Ch) of the image's whole length.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteFlashFBWC : public Schema::VisitorArrayController,
                       public Core::DeviceOperation,
                       public Core::CapabilityPublisher {
public:
    WriteFlashFBWC();
    ~WriteFlashFBWC() override;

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
