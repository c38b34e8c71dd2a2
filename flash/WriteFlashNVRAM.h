#ifndef VEK_FLASH_WRITEFLASHNVRAM_H
#define VEK_FLASH_WRITEFLASHNVRAM_H

// Writes an image held in memory into the NVRAM of a backplane, named by its
// I2C id, through the controller (46h out), then reads it back and fails
// when the bytes differ.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteFlashNVRAM : public Schema::VisitorArrayController,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    WriteFlashNVRAM();
    ~WriteFlashNVRAM() override;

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
