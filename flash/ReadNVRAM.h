#ifndef VEK_FLASH_READNVRAM_H
#define VEK_FLASH_READNVRAM_H

// Reads the 256 bytes of a backplane's NVRAM, named by its I2C id, through
// the controller (46h in) into a file. The file is never reached through a
// link, and a failure to write it fails the read.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadNVRAM : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    ReadNVRAM();
    ~ReadNVRAM() override;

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
