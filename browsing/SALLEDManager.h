#ifndef VEK_BROWSING_SALLEDMANAGER_H
#define VEK_BROWSING_SALLEDMANAGER_H

// The identification-LED manager's entry points that start-up, shut-down
// and the activity hook call. No blink is started in this system yet, so
// there is none to end.

#include "core/Device.h"

namespace VEKSAL_PRIVATE {

class _SALLEDManager {
public:
    // Ends the blinks that are to stop (with true: those meant to end with the run).
    void BlinkOff(bool endOfRun);
    void NotifyMasterDeviceChanged(Common::shared_ptr<Core::Device> master);
};

} // namespace VEKSAL_PRIVATE

#endif
