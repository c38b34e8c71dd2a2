#ifndef VEK_CONFIG_SETTINGS_WRITESETVOLUMEVISIBILITY_H
#define VEK_CONFIG_SETTINGS_WRITESETVOLUMEVISIBILITY_H

// Hides logical drives from the host or shows them again, one or a whole
// array, then asks the host to rescan.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteSetVolumeVisibility : public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorArray,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteSetVolumeVisibility();
    ~WriteSetVolumeVisibility() override;

    Core::OperationReturn visit(Schema::LogicalDrive& device) override;
    Core::OperationReturn visit(Schema::Array& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    bool m_deferBusRescan;
};

} // namespace Operations

#endif
