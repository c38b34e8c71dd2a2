#ifndef VEK_FLASH_WRITEFLASHTAPEDRIVE_H
#define VEK_FLASH_WRITEFLASHTAPEDRIVE_H

// Flashes a tape drive behind a controller by WRITE BUFFER: the whole image
// at once (modes 4, 5), in chunks (6, 7, 14) or in chunks of 0Eh followed by
// the activating 0Fh (239). Declared for tape drives and enabled by no
// command of the system.

#include <cstdint>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/TapeDrive.h"

namespace Operations {

class WriteFlashTapeDrive : public Schema::VisitorTapeDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    WriteFlashTapeDrive();
    ~WriteFlashTapeDrive() override;

    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    Common::shared_ptr<Core::Capability> getTransferSizeCapabilityPtr(Common::shared_ptr<Core::Device> device);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
