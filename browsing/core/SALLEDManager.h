#ifndef VEK_BROWSING_CORE_SALLEDMANAGER_H
#define VEK_BROWSING_CORE_SALLEDMANAGER_H

// The identification-LED manager: lights the LEDs of a master device's
// drives for a chosen time and remembers, per master device, how long the
// blinking was meant to last, so that blinks meant to end with the master or
// with the run are switched off at a master change and at shut-down.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL_PRIVATE {

class _SALLEDManager {
public:
    // Other values are sent as 86400 s and not ended by the program.
    enum LEDManagerDurationOption : int {
        DURATION_OFF = 0,
        DURATION_DEFAULT = 1,    // ends at the next master change and at shut-down
        DURATION_TERMINATE = 2,  // ends at shut-down
        DURATION_TIME1 = 3,      // the controller stops after an hour
        DURATION_TIME4 = 4,
        DURATION_TIME24 = 5
    };

    _SALLEDManager();
    virtual ~_SALLEDManager();

    // Performs the device's blink operation when it offers it.
    void PerformBlinkOperation(Common::shared_ptr<Core::Device> device, bool concatenate, int interval);
    // The device of the id in the browsing layer's tree, when still valid.
    void BlinkDevice(const std::string& id, int interval);
    // The devices found below the master, the first alone and the rest
    // added to it; an empty list addresses the master itself.
    void BlinkDevices(Common::list<Common::shared_ptr<Core::Device> > devices, int interval);
    void BlinkOn(Common::list<Common::shared_ptr<Core::Device> > devices, LEDManagerDurationOption option);
    // With true every blink meant to end with the run, else the master's
    // blink meant to end with it.
    void BlinkOff(bool all);
    void NotifyMasterDeviceChanged(Common::shared_ptr<Core::Device> master);

    bool blinkPending() const { return m_blinkPending; }
    Common::shared_ptr<Core::Device> masterDevice() const { return m_masterDevice; }
    const Common::map<std::string, LEDManagerDurationOption>& durations() const { return m_durations; }

private:
    bool anyEndedByProgram() const;

    bool m_blinkPending;
    Common::shared_ptr<Core::Device> m_masterDevice;
    Common::map<std::string, LEDManagerDurationOption> m_durations;
};

} // namespace VEKSAL_PRIVATE

#endif
