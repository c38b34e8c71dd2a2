#ifndef VEK_BROWSING_HANDLERS_SALBLINKDEVICEHANDLER_H
#define VEK_BROWSING_HANDLERS_SALBLINKDEVICEHANDLER_H

// Identification LEDs: a duration, the drives by device kind (one by one on
// a controller, by set on an array) and, while drives blink, an on/off
// choice; performing hands the drives to the LED manager.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALBlinkDeviceHandler : public SALOperationHandler {
public:
    // Bits of the drive sets.
    enum : unsigned int { SET_UNASSIGNED = 1, SET_DATA = 2, SET_SPARE = 4, SET_TRANSIENT = 8, SET_ALL = 255 };

    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int performCode) override;

    void PublishLEDOnOptions(OperationControls& controls);
    // The sets holding at least one drive of a controller or an array; 0
    // for any other device.
    static unsigned int GetAllowedDeviceSets(Common::shared_ptr<Core::Device> device);
    void GetDevicesForSet(Common::shared_ptr<Core::Device> device, Common::list<Common::shared_ptr<Core::Device> >& devices,
                          int mask);
};

} // namespace VEKSAL

#endif
