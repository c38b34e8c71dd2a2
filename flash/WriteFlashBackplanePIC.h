#ifndef VEK_FLASH_WRITEFLASHBACKPLANEPIC_H
#define VEK_FLASH_WRITEFLASHBACKPLANEPIC_H

// Flashes the microcontroller of a storage enclosure's backplane: the whole
// image goes to the controller above in one controller write naming the
// backplane by its box index. No pieces, no activation, no wait.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class WriteFlashBackplanePIC : public Schema::VisitorStorageEnclosure,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    WriteFlashBackplanePIC();
    ~WriteFlashBackplanePIC() override;

    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
