#ifndef VEK_FLASH_WRITEFLASHSESFIRMWARE_H
#define VEK_FLASH_WRITEFLASHSESFIRMWARE_H

// Flashes one enclosure processor as an SES device: WRITE BUFFER in the
// caller's mode (1, 5, 7, 0Eh, 0Fh, or 0Eh then 0Fh as 239) sent to the
// processor itself, then, below a controller, a wait for the processor to
// answer again. The image stays the caller's.

#include <cstdint>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteFlashSESFirmware : public Schema::VisitorSEP,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    // Seconds of the wait after a download: a first pause, then a search
    // after each further pause.
    static const unsigned int kPauseSeconds = 15;
    static const unsigned int kSearches = 25;

    WriteFlashSESFirmware();
    ~WriteFlashSESFirmware() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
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
