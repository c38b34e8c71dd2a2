#ifndef VEK_CLI_CONSOLE_CONSOLEMAIN_H
#define VEK_CLI_CONSOLE_CONSOLEMAIN_H

// The console program's entry: options, parameter file, driver reset,
// banner, and one-shot or interactive running of commands. Both programs
// (on the real and on the simulated host) run this same main.

#include <string>

#include "cli/console/RemoteServer.h"

namespace VEKCLI {

extern bool logToConsole;
extern bool isExitOnError;
extern bool bDoCmdLineHistory;
extern bool bDoBeep;
extern bool doPage;
extern bool isOfflineMode;

// `program` names the program in the root check's message.
int Main(int argc, char** argv, const char* program = "vekcli");

// Everything after the first "=" in double quotes.
std::string _addQuotes(const std::string& text);
// Merges the key=value lines of the file into the command; 0, or the
// error number of a failed open.
int _ReadConfigFile(const std::string& fileName, std::string& command);
// The controller driver's reset request on a device node; returns the exit code.
int SendResetCommand(const std::string& node, const std::string& resetType);

} // namespace VEKCLI

#endif
