#ifndef VEK_CLI_CONSOLE_CONSOLEMAIN_H
#define VEK_CLI_CONSOLE_CONSOLEMAIN_H

// The console program's entry: options, parameter file, driver reset,
// banner, and one-shot or interactive running of commands. Both programs
// (on the real and on the simulated host) run this same main.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "cli/console/RemoteServer.h"

namespace VEKCLI {

extern bool logToConsole;
extern bool isExitOnError;
extern bool bDoCmdLineHistory;
extern bool bDoBeep;
extern bool doPage;
extern bool isOfflineMode;

// `program` names the program in the root check's message;
// `betweenCommands`, when given, runs once the console has started and after
// each command.
int Main(int argc, char** argv, const char* program = "vekcli",
         const std::function<void()>& betweenCommands = std::function<void()>());

// Makes the process write no core file, whatever the limits it was started
// with: a typed secret is in its memory. Both programs run it before any
// library's constructor, through VEKCLI_KEEP_OUT_OF_CORE_FILES_FROM_START,
// and call it again first in main. It makes two system calls and nothing
// else: it runs before the allocator and the libraries have started.
void KeepOutOfCoreFiles();
// Written once at file scope of a program's entry file: puts
// KeepOutOfCoreFiles in the executable's pre-initialisation array, which the
// loader runs before the constructors of every library, a preloaded one
// included. It belongs in the entry file, since the linker may leave out an
// object of a static library that nothing refers to.
#define VEKCLI_KEEP_OUT_OF_CORE_FILES_FROM_START                                                         \
    __attribute__((section(".preinit_array"), used)) static void (*vekKeepOutOfCoreFilesFirst)() = \
        &VEKCLI::KeepOutOfCoreFiles
// Installs the console's handler of the signals it ends on with their
// number (lock files released, the terminal restored). Main installs it
// after the options; a program that may wait before Main installs it first
// and puts back the handling it was started with just before Main.
void InstallSignalHandling();
std::vector<struct sigaction> SignalHandlingNow();
void RestoreSignalHandling(const std::vector<struct sigaction>& handling);

// Blanks, in the process's own argument vector, every argument that holds a
// secret, as Main does for the words of its command, and returns the
// arguments as they were: a program with work to do before Main calls this
// first and runs Main on what it returns.
std::vector<std::string> BlankSecretArguments(int argc, char** argv);

// Everything after the first "=" in double quotes.
std::string _addQuotes(const std::string& text);
// A word of the command as _addQuotes gives it, with every ";" and double
// quote inside the value marked, so that no value can end its command or
// its quotes.
std::string QuotedWord(const std::string& text);
// The command text cut at every ";" outside double quotes, in order, empty
// pieces kept; the marks of QuotedWord are taken out.
std::vector<std::string> SplitCommands(const std::string& text);
// Merges the key=value lines of the file into the command; 0, or the
// error number of a failed open.
int _ReadConfigFile(const std::string& fileName, std::string& command);
// The controller driver's reset request on a device node; returns the exit code.
int SendResetCommand(const std::string& node, const std::string& resetType);

} // namespace VEKCLI

#endif
