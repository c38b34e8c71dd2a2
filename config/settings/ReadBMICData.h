#ifndef VEK_CONFIG_SETTINGS_READBMICDATA_H
#define VEK_CONFIG_SETTINGS_READBMICDATA_H

// The controller's identify data, its first 512 bytes as upper-case hex
// digits in the operation return. A write by kind: no re-enumeration runs it.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadBMICData : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    ReadBMICData();
    ~ReadBMICData() override;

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
