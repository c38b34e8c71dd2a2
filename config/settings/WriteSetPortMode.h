#ifndef VEK_CONFIG_SETTINGS_WRITESETPORTMODE_H
#define VEK_CONFIG_SETTINGS_WRITESETPORTMODE_H

// The mode (RAID, HBA, mixed) of one port, of every port of a controller,
// or of a controller without per-port modes, written into the controller
// parameters; a controller that cannot change modes at run time shows the
// new mode as pending until its next reboot.

#include <string>

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Port.h"

namespace Operations {

class WriteSetPortMode : public Schema::VisitorPort,
                         public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    WriteSetPortMode();
    ~WriteSetPortMode() override;

    Core::OperationReturn visit(Schema::Port& port) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;

    // Availability tests; none needs an operation object.
    static Core::FilterReturn FilterCheckForMissingConfiguredDrives(DevicePtr controller);
    static Core::FilterReturn WriteSetPortModeFilterPort(DevicePtr port);
    static Core::FilterReturn WriteSetPortModeFilterArrayControllerMixedSupport(DevicePtr controller);
    static Core::FilterReturn WriteSetPortModeFilterArrayControllerNoMixedSupport(DevicePtr controller);
    static bool hasLogicalDriveOrArrayWithBadStatus(DevicePtr controller);

    // Port tests shared by the offered values and the port visit.
    static bool hasGoodConfig(const Core::Device& port);
    static bool hasFailedConfiguration(DevicePtr port);
    static bool hasBootVolume(DevicePtr port);

    static unsigned char ZELTAPIPortAttrToBMICValue(const std::string& text);

    // Publishes the port's pending mode and changed flag as the controller
    // now holds them; a failed read leaves the port as it was.
    static void UpdatePendingPortMode(BMICDevice& bmic, Schema::Port* port, int connection, const Core::OperationReturn& ret);
    static void UpdatePhysicalDriveAttributes(const Schema::Port& port, unsigned char mode);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static void GetControllerCapabilities(DevicePtr controller, Core::Capability& capability);
    static void GetControllerCapabilitiesNoMixedSupport(DevicePtr controller, Core::Capability& capability);
    static void GetControllerCapabilitiesMixedSupport(DevicePtr controller, Core::Capability& capability);
    static void GetPortCapabilities(DevicePtr port, Core::Capability& capability);

    void ValidatePortMode(DevicePtr device, Core::OperationReturn& ret);
    Core::OperationReturn visitBMICDeviceController(BMICDevice& bmic, Schema::ArrayController& controller);
    Core::OperationReturn visitBMICDeviceControllerNoMixedSupport(Schema::ArrayController& controller, BMICDevice& bmic);
    Core::OperationReturn visitBMICDeviceControllerMixedSupport(Schema::ArrayController& controller, BMICDevice& bmic);
    Core::OperationReturn visitBMICDevicePort(BMICDevice& bmic, Schema::Port& port);
};

} // namespace Operations

#endif
