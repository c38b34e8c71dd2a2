#include "reports/library/LibVekSDL.h"


#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "common/ReenumeratePredicates.h"
#include "common/Version.h"
#include "core/DeviceFinder.h"
#include "foundation/DebugLogger.h"
#include "reports/library/ControllerList.h"
#include "reports/library/ControllerSlotLabel.h"
#include "reports/library/SDLGlobals.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSDL {

const std::string SDLClassAllDevices = "SDLClassAllDevices";
const std::string SDLClassKDXReport = "SDLClassKDXReport";
const std::string SDLClassSSDReport = "SDLClassSSDReport";
const std::string SDLClassHasConsole = "SDLClassHasConsole";

} // namespace VEKSDL

namespace VEKSDL_PRIVATE {

namespace SM = Interface::StorageMod;
namespace Dev = Interface::ZELTMod::Device;

_SDLGlobals SDLGlobals;

namespace {

Common::shared_ptr<Core::Device> libraryRoot() { return SDLGlobals.rootClone; }

} // namespace

_SDLGlobals::_SDLGlobals() { reportHelper.SetRootSource(libraryRoot); }

_SDLGlobals::~_SDLGlobals() {
    // A report thread still running finishes before the state goes, then
    // the active monitor stops.
    reportHelper.JoinReportThread();
    consoleMonitor.reset();
    diagDevices.clear();
    selectedDeviceIds.clear();
}

void _SDLGlobals::Initialize() {
    initialized = true;
    ssdReportRequested = false;
    VEKCOMMON::RegisterStorageOperations();
    VEKCOMMON::RegisterDiagnosticsOperations();
    // The storage schema's root kind is the root of the process.
    Core::DeviceFactory::SetRootCreator(&Schema::ModRoot::Create);
    Core::DeviceFactory factory;
    Common::shared_ptr<Core::Device> root = factory.pRoot();
    rootClone = root ? root->clone() : Common::shared_ptr<Core::Device>();
    if (rootClone)
        rootClone->Refresh();
}

void _SDLGlobals::ReenumerateTopLevel() {
    VEKCOMMON::ClearCommandCache(rootClone);
    rootClone->Reenumerate(VEKCOMMON::TopLevelReenumeratePredicateWithCallback(rootClone, _RegisterDiagDeviceCallback));
}

Common::shared_ptr<Core::Device> _SDLGlobals::device(const std::string& id) const {
    auto found = diagDevices.find(id);
    return found == diagDevices.end() ? Common::shared_ptr<Core::Device>() : found->second;
}

Common::shared_ptr<Core::Device> _SDLGlobals::selectedDevice() const {
    return selectedDeviceIds.size() == 1 ? device(selectedDeviceIds[0]) : Common::shared_ptr<Core::Device>();
}

void _RegisterDiagDeviceCallback(Common::shared_ptr<Core::Device> device) {
    if (device)
        SDLGlobals.diagDevices[device->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)] = device;
}

} // namespace VEKSDL_PRIVATE

namespace VEKSDL {

using VEKSDL_PRIVATE::SDLGlobals;
namespace SM = Interface::StorageMod;

namespace {

// The device types SDLSelectAllDevices takes for each class.
const struct {
    const std::string* reportClass;
    bool hostBusAdapters;
} kClasses[] = {
    {&VEKSDL::SDLClassAllDevices, true},
    {&VEKSDL::SDLClassKDXReport, true},
    {&VEKSDL::SDLClassSSDReport, true},
    {&VEKSDL::SDLClassHasConsole, false},
};

bool classRow(const std::string& reportClass, bool& hostBusAdapters) {
    for (const auto& row : kClasses)
        if (*row.reportClass == reportClass) {
            hostBusAdapters = row.hostBusAdapters;
            return true;
        }
    return false;
}

bool suitsClass(const std::string& type, bool hostBusAdapters) {
    return type == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
           type == SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER ||
           (hostBusAdapters && type == SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
}


bool ready() { return SDLGlobals.initialized && SDLGlobals.rootClone; }

void beginReport(bool risReport, bool ssdReport, bool buildArchive, CompletionCallback callback, void* context) {
    if (!ready())
        return;
    SDLGlobals.reportHelper.GenerateReport(VEKSDL_PRIVATE::joinControllerList(SDLGlobals.selectedDeviceIds),
                                           risReport, ssdReport, buildArchive, callback != nullptr, callback, context);
}

} // namespace

bool SDLInitialize(bool consoleDebug, bool allControllers, bool setUpControllers, const char* version) {
    if (SDLGlobals.initialized)
        return true;
    SDLGlobals.Initialize();
    if (consoleDebug)
        Common::DebugLogger::RegisterDebugOutputStream(
            1, Common::shared_ptr<Common::OutputStream>(new Common::OutputStreamToConsole));
    if (setUpControllers && SDLGlobals.rootClone) {
        if (!allControllers)
            VEKCOMMON::EnableSupportedControllers(SDLGlobals.rootClone);
        VEKCOMMON::EnableCommandCache(SDLGlobals.rootClone);
    }
    SDLGlobals.reportHelper.generator().SetVersion("KDX Version", version ? std::string(version) : VEKCOMMON::VersionText());
    return true;
}

void SDLShutdown() {}

Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& reportClass) {
    Common::vector<std::string> ids;
    bool hostBusAdapters = false;
    if (!classRow(reportClass, hostBusAdapters) || !ready())
        return ids;
    SDLGlobals.ReenumerateTopLevel();
    Core::DeviceFinder finder(SDLGlobals.rootClone);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        Interface::ZELTMod::Device::ATTR_NAME_TYPE,
        Core::AttributeValue(std::string(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& device : found)
        ids.push_back(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    return ids;
}

bool SDLSelectDiagDevice(const std::string& id) {
    if (!SDLGlobals.device(id))
        return false;
    SDLGlobals.selectedDeviceIds.clear();
    SDLGlobals.selectedDeviceIds.push_back(id);
    return true;
}

bool SDLSelectAllDevices(const std::string& reportClass) {
    SDLGlobals.selectedDeviceIds.clear();
    bool hostBusAdapters = false;
    if (!classRow(reportClass, hostBusAdapters) || !ready())
        return false;
    SDLGlobals.ReenumerateTopLevel();
    Common::shared_ptr<Core::Device> root = SDLGlobals.rootClone;
    for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
        if (suitsClass((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE), hostBusAdapters))
            SDLGlobals.selectedDeviceIds.push_back((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    return true;
}

void SDLUnselectAllDevices() { SDLGlobals.selectedDeviceIds.clear(); }

std::map<std::string, std::string> SDLGetDeviceDetails() {
    std::map<std::string, std::string> details;
    if (SDLGlobals.selectedDeviceIds.size() != 1)
        return details;
    Common::shared_ptr<Core::Device> device = SDLGlobals.device(SDLGlobals.selectedDeviceIds[0]);
    if (!device || device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) !=
                       SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return details;
    bool embedded = false;
    std::string slot, location, label;
    VEKSDL_PRIVATE::_GetControllerSlotLocationAndLabel(device, embedded, slot, location, label);
    details["SLOT"] = slot;
    details["LABEL"] = label;
    return details;
}

void SDLBeginKDXReport(bool buildArchive, CompletionCallback callback, void* context) {
    SDLGlobals.ssdReportRequested = false;
    beginReport(false, false, buildArchive, callback, context);
}

void SDLBeginSSDReport(bool buildArchive, CompletionCallback callback, void* context) {
    SDLGlobals.ssdReportRequested = true;
    beginReport(false, true, buildArchive, callback, context);
}

void SDLBeginRISReport(CompletionCallback callback, void* context) { beginReport(true, false, false, callback, context); }

bool isSSDReport() { return SDLGlobals.ssdReportRequested; }

SDLReportProgress SDLGetReportProgress() {
    SDLReportProgress progress;
    VEKSDL_PRIVATE::SDReportHelper& helper = SDLGlobals.reportHelper;
    if (!helper.reportRunning)
        progress.state = 2;
    else if (helper.reportGenerated)
        progress.state = 1;
    else
        helper.GetReportStatus(progress.statusText, progress.currentControllerName, progress.progressCounter1,
                               progress.progressCounter2, progress.devicesReported, progress.deviceCount);
    if (!helper.reportContinue)
        progress.state = 3;
    return progress;
}

void SDLCancelReport() { SDLGlobals.reportHelper.CancelReport(); }

Common::OutputStream& SDLGetCompleteReportContents(Common::OutputStream& out) {
    return SDLGlobals.reportHelper.GetCompleteReportContents(out);
}

std::string SDLGetFormattedReportContents(EDiagOutputType type) {
    return SDLGlobals.reportHelper.generator().FormatReport(type);
}

} // namespace VEKSDL
