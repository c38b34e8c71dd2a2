#include "browsing/SALLEDManager.h"

namespace VEKSAL_PRIVATE {

void _SALLEDManager::BlinkOff(bool) {}

void _SALLEDManager::NotifyMasterDeviceChanged(Common::shared_ptr<Core::Device>) {}

} // namespace VEKSAL_PRIVATE
