#include "browsing/core/SALGlobals.h"

#include "common/Logger.h"
#include "common/OperationRegistration.h"
#include "common/Version.h"
#include "foundation/DebugLogger.h"
#include "foundation/Paths.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

_SALGlobals SALGlobals;

_SALGlobals::_SALGlobals() : m_initialized(false), m_offline(false), m_debug(false) {}

_SALGlobals::~_SALGlobals() {}

namespace {

const char* const kActivityTexts[] = {
    "SAL: Device(s) Selected (%d): %s", "SAL: Device ReSelected",     "SAL: Device Selection Cleared",
    "SAL: Master Device Changed",       "SAL: Details Requested",     "SAL: Devices Enumerated",
    "SAL: Operations Enumerated",       "SAL: Filter Info Requested",
};
const int kActivityCount = static_cast<int>(sizeof kActivityTexts / sizeof kActivityTexts[0]);

// Registration by application name: the configuration list for "vek" and
// "vekcli", the flash list for "vek", the diagnostics list for "vekcli".
struct Registration {
    const char* appName;
    void (*registerOperations)();
};
const Registration kByApplication[] = {
    {"vek", VEKCOMMON::RegisterConfigOperations},     {"vekcli", VEKCOMMON::RegisterConfigOperations},
    {"vek", VEKCOMMON::RegisterFlashOperations},      {"vekcli", VEKCOMMON::RegisterDiagnosticsOperations},
};

} // namespace

void _SALActivityCallbackFunction(_SALActivityType activity, Common::list<Common::shared_ptr<Core::Device> >& devices) {
    if (activity == SAL_ACTIVITY_MASTER_CHANGED) {
        Common::shared_ptr<Core::Device> first = devices.empty() ? Common::shared_ptr<Core::Device>() : devices.front();
        SALGlobals.m_ledManager.NotifyMasterDeviceChanged(first);
    }
    const int index = static_cast<int>(activity);
    if (index > 0 && index < kActivityCount) {
        VEKCOMMON::Logger::Log(0, "%s", kActivityTexts[index]);
        return;
    }
    std::string ids;
    for (Common::list<Common::shared_ptr<Core::Device> >::iterator i = devices.begin(); i != devices.end(); ++i)
        ids += (ids.empty() ? "" : ", ") + (*i)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    VEKCOMMON::Logger::Log(0, "SAL: Device(s) Selected (%d): %s", static_cast<int>(devices.size()), ids.c_str());
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

using VEKSAL_PRIVATE::SALGlobals;

void SALInitialize(const std::string& appName, bool debug, bool offline, bool deviceManagerFlag) {
    if (SALGlobals.m_initialized)
        return;
    SALGlobals.m_initialized = true;
    SALGlobals.m_appName = appName;
    SALGlobals.m_debug = debug;
    if (debug)
        Common::DebugLogger::RegisterDebugOutputStream(
            1, Common::shared_ptr<Common::OutputStream>(new Common::OutputStreamToConsole()));
    VEKCOMMON::Logger::Log("SAL: Register Operations");
    SALGlobals.m_offline = offline;
    for (const VEKSAL_PRIVATE::Registration& row : VEKSAL_PRIVATE::kByApplication)
        if (appName == row.appName)
            row.registerOperations();
    VEKCOMMON::RegisterStorageOperations();
    if (offline) {
        VEKCOMMON::Logger::Log("SAL: Register Offline Operations");
        VEKCOMMON::RegisterOfflineStorageOperations();
    }
    SALGlobals.m_deviceManager.Init(deviceManagerFlag);
    SALGlobals.m_operationFactory = Common::shared_ptr<SALOperationFactory>(new SALOperationFactory());
    SALGlobals.m_operationGroupMap.Load();
    SALGlobals.m_operationHintMap.Load();
}

void SALShutdown() {
    SALGlobals.m_ledManager.BlinkOff(true);
    if (SALGlobals.m_debug)
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
}

std::string SALGetLastErrorTag() { return SALGlobals.m_lastErrorTag; }

Common::vector<Common::pair<std::string, std::string> > SALGetVariables() {
    Common::shared_ptr<Core::Device> root = SALGlobals.m_deviceManager.root();
    const std::string core =
        root.get() ? root->getValueFor(Interface::ZELTMod::ModRoot::ATTR_NAME_ZELTMOD_VERSION) : std::string();
    const Common::pair<std::string, std::string> variables[] = {
        {"BuildType", "Release"},
        {"Personality", "OEM"},
        {"ApplicationTitle", "Vektrix"},
        {"OperationMode", SALGlobals.m_offline ? "Offline" : "Online"},
        {"Version", VEKCOMMON::VersionText()},
        {"ShortVersion", VEKCOMMON::ShortVersionText()},
        {"ZELTAPIVersion", core},
        {"SystemName", VEKCOMMON::SystemName()},
        {"OSName", VEKCOMMON::OSName()},
        {"CachoraCachingSupport", "YES"},
        {"EncryptionSupport", "YES"},
        {"DiagnosticsSupport", "YES"},
        {"SASZoningSupport", "YES"},
        {"PerformanceAnalysisSupport", "YES"},
        {"SanitizeSupport", "YES"},
    };
    Common::vector<Common::pair<std::string, std::string> > result;
    for (const Common::pair<std::string, std::string>& variable : variables)
        result.push_back(variable);
    return result;
}

} // namespace VEKSAL
