#ifndef VEK_CONFIG_SETTINGS_WRITESETBACKPLANEDISCOVERYPROTOCOL_H
#define VEK_CONFIG_SETTINGS_WRITESETBACKPLANEDISCOVERYPROTOCOL_H

// The backplane discovery protocol (and for direct attach the targets per
// connector) of one port or of every port of a controller, for the
// controller's next reboot.

#include <string>

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Port.h"

namespace Operations {

class WriteSetBackplaneDiscoveryProtocol : public Schema::VisitorPort,
                                           public Schema::VisitorArrayController,
                                           public Core::DeviceOperation,
                                           public Core::CapabilityPublisher {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    WriteSetBackplaneDiscoveryProtocol();
    ~WriteSetBackplaneDiscoveryProtocol() override;

    Core::OperationReturn visit(Schema::Port& port) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;

    // Controller-wide summaries; each gives a neutral value when data is missing.
    static bool hasUBMBackplaneOnPort(DevicePtr root, unsigned char connection);
    static bool hasVPPBackplaneOnPort(DevicePtr root, unsigned char connection);
    static unsigned char GetMergedSupportedProtocols(Schema::ArrayController* controller, unsigned char& counter);
    static unsigned char GetCommonNextRebootProtocol(Schema::ArrayController* controller);
    static unsigned char GetCommonControllerTargetCount(Schema::ArrayController* controller);
    static void getCommonDirectAttachValues(DevicePtr root, unsigned char& minimumPhys, unsigned char& widthMask);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    Common::shared_ptr<Core::Capability> getCapabilityPtrPort(DevicePtr port);
    Common::shared_ptr<Core::Capability> getCapabilityPtrController(DevicePtr controller);
    Core::OperationReturn visitPort(Schema::Port& port, BMICDevice& bmic);
    Core::OperationReturn visitController(Schema::ArrayController& controller, BMICDevice& bmic);
};

} // namespace Operations

#endif
