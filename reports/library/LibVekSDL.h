#ifndef VEK_REPORTS_LIBRARY_LIBVEKSDL_H
#define VEK_REPORTS_LIBRARY_LIBVEKSDL_H

// The report library's interface: set-up, selection of the devices a report
// covers, report requests, progress and results, and the logs report.
// Calls made before SDLInitialize return empty results or false.

#include <cstdint>
#include <map>
#include <string>

#include "foundation/Containers.h"
#include "foundation/OutputStream.h"
#include "reports/generator/ReportGenerator.h"

namespace VEKSDL {

extern const std::string SDLClassAllDevices;
extern const std::string SDLClassKDXReport;
extern const std::string SDLClassSSDReport;
extern const std::string SDLClassHasConsole;

bool SDLInitialize(bool consoleDebug, bool allControllers, bool setUpControllers, const char* version);
void SDLShutdown();
Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& reportClass);
bool SDLSelectDiagDevice(const std::string& id);
bool SDLSelectAllDevices(const std::string& reportClass);
void SDLUnselectAllDevices();
std::map<std::string, std::string> SDLGetDeviceDetails();

struct SDLReportProgress {
    int state = 0;
    std::string statusText;
    std::string currentControllerName;
    std::uint32_t progressCounter1 = 0;
    std::uint32_t progressCounter2 = 0;
    std::uint32_t devicesReported = 0;
    std::uint32_t deviceCount = 0;
};

typedef void (*CompletionCallback)(void*);

void SDLBeginKDXReport(bool buildArchive, CompletionCallback callback, void* context);
void SDLBeginSSDReport(bool buildArchive, CompletionCallback callback, void* context);
void SDLBeginRISReport(CompletionCallback callback, void* context);
bool isSSDReport();
SDLReportProgress SDLGetReportProgress();
void SDLCancelReport();
Common::OutputStream& SDLGetCompleteReportContents(Common::OutputStream& out);
std::string SDLGetFormattedReportContents(EDiagOutputType type);

// One controller log: its name, capture time (0 when not recorded) and bytes.
struct LogFile {
    std::string fileName;
    std::int32_t timeStamp = 0;
    std::string contents;
};

typedef void (*ConsoleOutputCallback)(void* context, const char* text, std::uint32_t length);

void SDLStartControllerConsoleMonitor(bool wait, ConsoleOutputCallback callback, void* context);
void SDLStopControllerConsoleMonitor();
bool SDLSendContollerConsoleCommand(const std::string& text);
// The captured console output and base-code log of every selected
// controller; false (nothing written) without a selection or on a member
// that could not be written.
bool SDLGetLogsReport(Common::OutputStream& out);
Common::vector<LogFile> SDLGetControllerSerialLogs(bool fromController);
// Adds one known device to the selection, keeping what is selected; false
// (nothing changed) for an id no enumeration has reported.
bool SDLAddDiagDevice(const std::string& id);

} // namespace VEKSDL

#endif
