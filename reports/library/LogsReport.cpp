#include <cstdlib>

#include "core/DeviceOperation.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Zip.h"
#include "foundation/host/Clock.h"
#include "reports/library/ControllerList.h"
#include "reports/library/ControllerLogs.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"

namespace VEKSDL_PRIVATE {

void _SerialLogContentsCallbackFunction(void* context, const char* text, std::uint32_t length) {
    unsigned int count = length;
    static_cast<Common::OutputStreamToBuffer*>(context)->Accept(text, count);
}

} // namespace VEKSDL_PRIVATE

namespace VEKSDL {

using VEKSDL_PRIVATE::ConsoleMonitor;
using VEKSDL_PRIVATE::SDLGlobals;
namespace DAC = Interface::DiagnosticMod::ArrayController;

namespace {

// The console text pending on the device, captured by a monitor in the
// active slot; nothing when a monitor is active already.
std::string capture(Common::shared_ptr<Core::Device> device) {
    Common::OutputStreamToBuffer buffer;
    if (!device || SDLGlobals.consoleMonitor)
        return "";
    SDLGlobals.consoleMonitor.reset(
        new ConsoleMonitor(device, true, VEKSDL_PRIVATE::_SerialLogContentsCallbackFunction, &buffer));
    SDLGlobals.consoleMonitor->StartMonitor();
    SDLGlobals.consoleMonitor->WaitForCapture();
    SDLGlobals.consoleMonitor.reset();
    return buffer.empty() ? std::string() : *buffer.buffer();
}

// The base-code log; false when it was not read.
bool baseCodeLog(Common::shared_ptr<Core::Device> device, std::string& log) {
    if (!device->hasOperation(DAC::OPERATION_READ_DEBUG_LOG))
        return false;
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(DAC::OPERATION_READ_DEBUG_LOG);
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(DAC::ATTR_NAME_LOG_TYPE,
                                          Core::AttributeValue(std::string(DAC::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG)))));
    Core::OperationReturn result = device->perform(operation);
    if (!result || !result.hasAttribute(DAC::ATTR_NAME_DEBUG_LOG_SIZE))
        return false;
    const long size = std::strtol(result.getValueFor(DAC::ATTR_NAME_DEBUG_LOG_SIZE).c_str(), nullptr, 10);
    log = size != 0 ? result.getValueFor(DAC::ATTR_NAME_DEBUG_LOG_TEXT) : std::string();
    return true;
}

bool writeMember(void* zip, const std::string& name, const std::string& data) {
    return Common::Compression::ZipWrite(zip, name.c_str(), nullptr,
                                         Common::Compression::_ZipDataStream(data.data(),
                                                                             static_cast<unsigned int>(data.size())));
}

} // namespace

void SDLStartControllerConsoleMonitor(bool wait, ConsoleOutputCallback callback, void* context) {
    Common::shared_ptr<Core::Device> device = SDLGlobals.selectedDevice();
    if (!device || SDLGlobals.consoleMonitor)
        return;
    SDLGlobals.consoleMonitor.reset(new ConsoleMonitor(device, wait, callback, context));
    SDLGlobals.consoleMonitor->StartMonitor();
    if (!wait)
        return;
    SDLGlobals.consoleMonitor->WaitForCapture();
    SDLGlobals.consoleMonitor.reset();
}

void SDLStopControllerConsoleMonitor() {
    if (!SDLGlobals.consoleMonitor)
        return;
    SDLGlobals.consoleMonitor->InterruptMonitor();
    SDLGlobals.consoleMonitor->WaitForMonitor();
    SDLGlobals.consoleMonitor.reset();
}

bool SDLSendContollerConsoleCommand(const std::string& text) {
    if (SDLGlobals.consoleMonitor)
        return SDLGlobals.consoleMonitor->SendCommand(text, true);
    Common::shared_ptr<Core::Device> device = SDLGlobals.selectedDevice();
    if (!device)
        return false;
    ConsoleMonitor once(device, false, nullptr, nullptr);
    return once.SendCommand(text, false);
}

bool SDLGetLogsReport(Common::OutputStream& out) {
    if (SDLGlobals.selectedDeviceIds.empty())
        return false;
    Common::Compression::_ZipInMemoryFile file;
    void* zip = Common::Compression::ZipOpen(file);
    if (!zip)
        return false;
    bool whole = true;
    for (const std::string& id : SDLGlobals.selectedDeviceIds) {
        Common::shared_ptr<Core::Device> device = SDLGlobals.device(id);
        if (!device)
            continue;
        const std::string tag = VEKSDL_PRIVATE::controllerTag(*device);
        whole = writeMember(zip, "serial_log_" + tag + ".txt", capture(device)) && whole;
        std::string log;
        if (baseCodeLog(device, log))
            whole = writeMember(zip, "basecode_log_" + tag + ".bin", log) && whole;
    }
    Common::Compression::ZipClose(zip);
    if (!whole || !file.length())
        return false;
    file.Write(out);
    return true;
}

Common::vector<LogFile> SDLGetControllerSerialLogs(bool fromController) {
    Common::vector<LogFile> logs;
    if (SDLGlobals.selectedDeviceIds.size() != 1)
        return logs;
    if (!fromController) {
        std::string folder, logName, oldLogName;
        if (!VEKSDL_PRIVATE::GetSOBLogLocation(SDLGlobals.rootClone, SDLGlobals.selectedDeviceIds[0], folder, logName,
                                               oldLogName))
            return logs;
        for (const std::string* name : {&logName, &oldLogName}) {
            LogFile log;
            if (VEKSDL_PRIVATE::ReadFileToMemory(folder, *name, log.contents)) {
                log.fileName = *name;
                logs.push_back(log);
            }
        }
        return logs;
    }
    std::map<std::string, std::string> details = SDLGetDeviceDetails();
    if (!details.count("SLOT"))
        return logs;
    LogFile log;
    log.contents = capture(SDLGlobals.selectedDevice());
    log.fileName = "serial_log_slot_" + VEKSDL_PRIVATE::memberNamePart(details["SLOT"]) + ".txt";
    log.timeStamp = static_cast<std::int32_t>(Common::Host::clock().Now());
    logs.push_back(log);
    return logs;
}

} // namespace VEKSDL
