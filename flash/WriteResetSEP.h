#ifndef VEK_FLASH_WRITERESETSEP_H
#define VEK_FLASH_WRITERESETSEP_H

// Makes one enclosure processor activate the firmware it holds deferred
// (WRITE BUFFER mode 0Fh), which restarts it. No arguments, no wait.
// Declared for processors and enabled by no command of the system.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteResetSEP : public Schema::VisitorSEP, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteResetSEP();
    ~WriteResetSEP() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
