#ifndef VEK_FLASH_WRITEBACKGROUNDACTIVITY_H
#define VEK_FLASH_WRITEBACKGROUNDACTIVITY_H

// Pauses or resumes the background activity of a controller (Pause or
// Resume Background Activity, the hot-plug flag in the address) or of an
// enclosure processor or drive behind a CSMI adapter (the CSMI request).

#include "command/CSMIDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteBackgroundActivity : public Schema::VisitorArrayController,
                                public Schema::VisitorSEP,
                                public Schema::VisitorNonDravinPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteBackgroundActivity();
    ~WriteBackgroundActivity() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::NonDravinPhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The CSMI pause or resume of a SEP or drive.
    Core::OperationReturn visit(CSMIDevice& device);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
