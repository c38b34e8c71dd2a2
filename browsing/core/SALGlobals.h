#ifndef VEK_BROWSING_CORE_SALGLOBALS_H
#define VEK_BROWSING_CORE_SALGLOBALS_H

// The device-browsing layer's entry points and its one process-wide state
// object. Start-up registers the modules' operations by application name
// and offline mode and runs the first discovery through the device manager.

#include <string>

#include "browsing/core/SALDeviceManager.h"
#include "browsing/core/SALLEDManager.h"
#include "browsing/operations/SALOperationModel.h"
#include "foundation/Containers.h"

namespace VEKSAL {

// The first call starts the layer; later calls do nothing.
void SALInitialize(const std::string& appName, bool debug, bool offline, bool deviceManagerFlag);
// Ends the run's blinks and removes the debug outputs start-up registered.
void SALShutdown();
std::string SALGetLastErrorTag();
// The fifteen (name, value) variables; call after SALInitialize.
Common::vector<Common::pair<std::string, std::string> > SALGetVariables();

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

class _SALGlobals {
public:
    _SALGlobals();
    ~_SALGlobals();

    bool m_initialized;
    bool m_offline;
    bool m_debug;
    std::string m_appName;
    std::string m_lastErrorTag;
    Common::vector<std::string> m_selectedDeviceIds;
    std::string m_selectedOperation;
    Common::vector<std::string> m_operationDeviceIds;
    Common::shared_ptr<VEKSAL::OperationDetails> m_operationDetails;
    _SALDeviceManager m_deviceManager;
    Common::shared_ptr<VEKSAL::SALOperationFactory> m_operationFactory;
    VEKSAL::OperationGroupMap m_operationGroupMap;
    VEKSAL::OperationHintMap m_operationHintMap;
    _SALLEDManager m_ledManager;
};

extern _SALGlobals SALGlobals;

enum _SALActivityType {
    SAL_ACTIVITY_DEVICES_SELECTED = 0,
    SAL_ACTIVITY_DEVICE_RESELECTED = 1,
    SAL_ACTIVITY_SELECTION_CLEARED = 2,
    SAL_ACTIVITY_MASTER_CHANGED = 3,
    SAL_ACTIVITY_DETAILS_REQUESTED = 4,
    SAL_ACTIVITY_DEVICES_ENUMERATED = 5,
    SAL_ACTIVITY_OPERATIONS_ENUMERATED = 6,
    SAL_ACTIVITY_FILTER_INFO_REQUESTED = 7
};

// Logs the activity; a master change goes to the LED manager first.
void _SALActivityCallbackFunction(_SALActivityType activity, Common::list<Common::shared_ptr<Core::Device> >& devices);

} // namespace VEKSAL_PRIVATE

#endif
