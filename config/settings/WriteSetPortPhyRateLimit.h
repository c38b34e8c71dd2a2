#ifndef VEK_CONFIG_SETTINGS_WRITESETPORTPHYRATELIMIT_H
#define VEK_CONFIG_SETTINGS_WRITESETPORTPHYRATELIMIT_H

// The highest link rate of one port's connector, or of every port of a
// controller, or no limit: one byte per connector of the controller
// parameters.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Port.h"

namespace Operations {

class WriteSetPortPhyRateLimit : public Schema::VisitorArrayController,
                                 public Schema::VisitorPort,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteSetPortPhyRateLimit();
    ~WriteSetPortPhyRateLimit() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Port& port) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The rate code the argument asks for, refused into `ret` when the
    // controller cannot take it.
    unsigned char selectRate(const Core::Device& controller, Core::OperationReturn& ret) const;
    Core::OperationReturn write(BMICDevice& bmic, Common::shared_ptr<Core::Device> controller, const Core::DeviceList& ports);
};

} // namespace Operations

#endif
