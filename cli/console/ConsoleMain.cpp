#include "cli/console/ConsoleMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "cli/console/CommandRunner.h"
#include "cli/console/InstallPaths.h"
#include "cli/console/LineTerminal.h"
#include "cli/console/RemoteServer.h"
#include "common/ControllerSupport.h"
#include "common/Version.h"
#include "core/SecretAttributes.h"
#include "foundation/Paths.h"
#include "foundation/RegularFile.h"
#include "system/InterfaceSysModCommand.h"
#include "system/host/Seam.h"

namespace VEKCLI {

bool logToConsole = false;
bool isExitOnError = false;
bool bDoCmdLineHistory = true;
bool bDoBeep = true;
bool doPage = false;
bool isOfflineMode = false;

namespace {

const char* const kResetUsage = "Usage: vekcli -reset node=<device_node> resettype=iop|driversoft|full";
const char* const kResetExample = "For example: vekcli -reset node=/dev/qkv0 resettype=iop";

struct ResetKind {
    const char* name;
    unsigned char kind;
};
const ResetKind kResetKinds[] = {{"iop", 1}, {"driversoft", 2}, {"full", 3}};

// A parameter file holds a few key=value lines.
const std::uint64_t kConfigFileLimit = 64 * 1024;
const std::string::size_type kConfigPiece = 511;

void say(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Marks a command separator or quote inside a value; no argument or
// parameter-file piece holds a NUL.
const char kValueMark = '\0';

// Whether the words starting at `at` begin a whole word: at the start or
// after a blank, outside double quotes. A marked quote is the value's own.
bool startsWord(const std::string& text, std::string::size_type at) {
    if (at != 0 && text[at - 1] != ' ')
        return false;
    std::size_t quotes = 0;
    for (std::string::size_type i = 0; i < at; ++i) {
        if (text[i] == kValueMark)
            ++i;
        else
            quotes += text[i] == '"';
    }
    return quotes % 2 == 0;
}

// The end of the word at `at`, a quoted stretch included, and its blank.
std::string::size_type wordEnd(const std::string& text, std::string::size_type at) {
    bool quoted = false;
    for (std::string::size_type i = at; i < text.size(); ++i) {
        if (text[i] == kValueMark)
            ++i;
        else if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ' ' && !quoted)
            return i + 1;
    }
    return text.size();
}

// Replaces the word of that key, or appends the line. A key read with
// leading blanks matches from its first blank; its word starts after them.
void mergeParameter(std::string& command, const std::string& key, const std::string& lineText) {
    const std::string word = key + "=";
    const std::string::size_type blanks = std::min(key.find_first_not_of(' '), key.size());
    for (std::string::size_type at = command.find(word); at != std::string::npos; at = command.find(word, at + 1))
        if (startsWord(command, at + blanks)) {
            command.replace(at, wordEnd(command, at + blanks) - at, lineText + " ");
            return;
        }
    command += lineText;
}

int runReset(int argc, char** argv, int first) {
    std::string node;
    std::string resetType;
    for (int i = first; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.find("resettype=") != std::string::npos)
            resetType = argument.size() > 10 ? argument.substr(10) : "";
        else if (argument.find("node=") != std::string::npos)
            node = argument.size() > 5 ? argument.substr(5) : "";
    }
    for (const ResetKind& kind : kResetKinds)
        if (resetType == kind.name)
            return SendResetCommand(node, resetType);
    say("\nERROR: Invalid resettype. Available options are:\n");
    say("\tiop\n\tdriversoft\n\tfull\n");
    say(std::string("\n") + kResetUsage + "\n\n");
    say(std::string(kResetExample) + "\n\n");
    return 1;
}

// Arguments whose text holds "password=", or another secret's value, are
// blanked in the process's own argument vector, so process listings do not
// show them.
void blankIfSecret(char* argument) {
    if (std::strstr(argument, "password=") != nullptr || Core::loggableCommandLine(argument) != argument)
        std::memset(argument, ' ', std::strlen(argument));
}

// A parameter-file piece as its line text holds it, leading blanks dropped.
std::string pieceLine(const std::string& raw) {
    std::string line = raw.substr(0, raw.find_first_of("\r\n"));
    line.erase(0, line.find_first_not_of(" \t"));
    return line;
}

// The terminal leaves raw mode before the lock files go and the process ends.
void cleanup(int signalNumber) {
    VEKSCL_PRIVATE::RestoreConsoleTerminalOnSignal();
    VEKCOMMON::ReleaseControllerLocksOnSignal(signalNumber);
}

} // namespace

std::string _addQuotes(const std::string& text) {
    const std::string::size_type equals = text.find('=');
    if (equals == std::string::npos)
        return text;
    return text.substr(0, equals + 1) + "\"" + text.substr(equals + 1) + "\"";
}

std::string QuotedWord(const std::string& text) {
    const std::string quoted = _addQuotes(text);
    const std::string::size_type open = quoted.find('=');
    if (open == std::string::npos)
        return quoted;
    // Between the quotes that _addQuotes put around the value.
    std::string marked = quoted.substr(0, open + 2);
    for (std::string::size_type at = open + 2; at + 1 < quoted.size(); ++at) {
        if (quoted[at] == ';' || quoted[at] == '"')
            marked += kValueMark;
        marked += quoted[at];
    }
    return marked + '"';
}

namespace {

// A parameter-file line is one word of the command, key and value alike:
// none of its semicolons or quotes, nor a piece of a line cut at 511
// characters, can start another command.
std::string QuotedParameterLine(const std::string& text) {
    std::string marked;
    for (const char c : text) {
        if (c == ';' || c == '"')
            marked += kValueMark;
        marked += c;
    }
    return _addQuotes(marked);
}

} // namespace

std::vector<std::string> SplitCommands(const std::string& text) {
    std::vector<std::string> commands(1);
    bool quoted = false;
    for (std::string::size_type at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == kValueMark && at + 1 < text.size()) {
            commands.back() += text[++at];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted)
            commands.emplace_back();
        else
            commands.back() += c;
    }
    return commands;
}

int _ReadConfigFile(const std::string& fileName, std::string& command) {
    std::string text;
    const Common::FileReadResult read = Common::ReadRegularFile(fileName, kConfigFileLimit, text, false);
    if (!read.ok()) {
        say("ERROR: Cannot open " + fileName + "\n");
        // A file past the bound says so.
        if (read.status == Common::FileReadStatus::TooLarge)
            say("ERROR: " + fileName + " " + Common::FileReadProblem(read, kConfigFileLimit) + ".\n");
        return read.error;
    }
    // Pieces as a line reader of 512-byte lines gives them: up to a line
    // feed or 511 characters, each cut at a NUL. A piece after one cut off a
    // secret's line belongs to that secret.
    bool secretGoesOn = false;
    for (std::string::size_type at = 0; at < text.size();) {
        const std::string::size_type lineFeed = text.find('\n', at);
        std::string::size_type end = std::min(at + kConfigPiece, text.size());
        if (lineFeed != std::string::npos && lineFeed < end)
            end = lineFeed + 1;
        std::string raw = text.substr(at, end - at);
        at = end;
        raw = raw.substr(0, raw.find('\0'));
        const bool continuesSecret = secretGoesOn;
        const std::string line = pieceLine(raw);
        const bool secret = continuesSecret || Core::isSecretParameter(line);
        secretGoesOn = secret && text[end - 1] != '\n';
        const std::string lineText = QuotedParameterLine(" " + raw.substr(0, raw.find_first_of("\r\n")));
        std::vector<std::string> parts;
        for (std::string::size_type start = 0;;) {
            const std::string::size_type equals = raw.find('=', start);
            parts.push_back(raw.substr(start, equals == std::string::npos ? std::string::npos : equals - start));
            if (equals == std::string::npos)
                break;
            start = equals + 1;
        }
        if (parts.size() != 2) {
            // Reported and skipped; the run goes on.
            say("ERROR: Contents of configfile not in key=value format.\n");
            continue;
        }
        mergeParameter(command, parts[0], lineText);
        // Its value is masked wherever it could be echoed.
        if (continuesSecret)
            Core::AddSecretContinuation(line);
        else if (secret)
            Core::AddSecretArgument(line);
    }
    return 0;
}

int SendResetCommand(const std::string& node, const std::string& resetType) {
    if (node.empty()) {
        say(std::string(kResetUsage) + "\n");
        say(std::string(kResetExample) + "\n");
        return 1;
    }
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    const int fd = host.Open(node, O_RDWR);
    if (fd < 0) {
        say("ERROR: Cannot open controller for reset: " + node + "\n");
        return 1;
    }
    unsigned char kind = 0;
    for (const ResetKind& known : kResetKinds)
        if (resetType == known.name)
            kind = known.kind;
    say("Sending " + resetType + " reset command to " + node + "\n");
    if (host.Ioctl(fd, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind) != 0) {
        say(std::string("ERROR: Reset request failed: ") + std::strerror(errno) + "\n");
        return 1;
    }
    // The node stays open until the process ends.
    return 0;
}

// Also run from the loader's pre-initialisation, before the libraries'
// constructors: left uninstrumented, and prctl goes through syscall, past
// the address sanitizer's interceptor.
__attribute__((no_sanitize("address", "undefined"))) void KeepOutOfCoreFiles() {
    const struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::syscall(SYS_prctl, static_cast<long>(PR_SET_DUMPABLE), 0UL, 0UL, 0UL, 0UL);
}

void InstallSignalHandling() { VEKCOMMON::InstallControllerLockSignalHandlers(cleanup); }

std::vector<struct sigaction> SignalHandlingNow() {
    std::vector<struct sigaction> handling;
    for (int signal : VEKCOMMON::ControllerLockSignals) {
        struct sigaction action;
        ::sigaction(signal, nullptr, &action);
        handling.push_back(action);
    }
    return handling;
}

void RestoreSignalHandling(const std::vector<struct sigaction>& handling) {
    for (std::size_t i = 0; i < handling.size() && i < std::size(VEKCOMMON::ControllerLockSignals); ++i)
        ::sigaction(VEKCOMMON::ControllerLockSignals[i], &handling[i], nullptr);
}

std::vector<std::string> BlankSecretArguments(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    for (int i = 1; i < argc; ++i)
        blankIfSecret(argv[i]);
    return arguments;
}

int Main(int argc, char** argv, const char* program, const std::function<void()>& betweenCommands) {
    std::string command;
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool more = i + 1 < argc;
        if (argument == "-debuglog") {
            logToConsole = true;
        } else if (argument == "-nocmdlinehistory") {
            bDoCmdLineHistory = false;
        } else if (argument == "-exitonerror" || argument == "-eoe") {
            isExitOnError = true;
        } else if ((argument == "-help" || argument == "-h") && command.empty()) {
            command = "help";
            break;
        } else if (argument == "-mopup") {
            const int ignored = std::system("/bin/rm -f /dev/shm/sem.vek.lock* > /dev/null 2>&1");
            (void)ignored;
            return 0;
        } else if (argument == "-nobeep") {
            bDoBeep = false;
        } else if (argument == "-page") {
            doPage = true;
        } else if (argument == "-server" && more) {
            sRemoteServerAddress = argv[++i];
        } else if (argument == "-configfile" && more) {
            configFile = argv[++i];
        } else if (argument == "-reset") {
            return runReset(argc, argv, i + 1);
        } else {
            if (!command.empty())
                command += " ";
            command += QuotedWord(argument);
            Core::AddSecretArgument(argument);
            blankIfSecret(argv[i]);
        }
    }
    if (!configFile.empty()) {
        const int result = _ReadConfigFile(configFile, command);
        if (result != 0)
            return result;
    }
    InstallSignalHandling();
    const bool oneShot = !command.empty();
    if (oneShot)
        bDoCmdLineHistory = false;
    else
        say("Vektrix CLI " + VEKCOMMON::ShortVersionText() + "\n" +
            (sRemoteServerAddress.empty() ? "Detecting Controllers..." : "Connecting to Remote Server ...\n"));
    const char* offline = std::getenv("KCFCLI");
    isOfflineMode = offline && std::string(offline) == "TRUE";
    const LibraryStart library =
        InitializeLibrary(logToConsole, isExitOnError, bDoCmdLineHistory, isOfflineMode, bDoBeep, doPage);
    if (library == LibraryStart::NoServer)
        return 1;
    if (library == LibraryStart::NotAdmin) {
        // Locally the start message's line is still open.
        const bool lineOpen = !oneShot && sRemoteServerAddress.empty();
        say(std::string(lineOpen ? "\n" : "") + "ERROR: " + program + " must be run as root.\n");
        return 1;
    }
    const auto between = [&betweenCommands] {
        if (betweenCommands)
            betweenCommands();
    };
    between();
    int lastReturn = 0;
    bool exit = false;
    if (oneShot) {
        const bool questionsAllowed = !VEKCOMMON::FileExists(ESXCLI_MARKER_FILE);
        for (const std::string& piece : SplitCommands(command)) {
            // A secret argument is masked in the command that holds it only.
            Core::ScopeSecretArguments(piece);
            lastReturn = ExecuteSingleCommand(piece, isOfflineMode, questionsAllowed, exit);
            between();
            if (exit)
                break;
        }
    } else {
        const char* const startLines =
            "Done.\nType \"help\" for a list of supported commands.\nType \"exit\" to close the console.\n";
        say(std::string(sRemoteServerAddress.empty() ? startLines : "") + "\n");
        while (!exit) {
            bool inputEnded = false;
            const std::string line = VEKSCL::SCLReadCommandFromConsole(&inputEnded);
            lastReturn = ExecuteSingleCommand(line, isOfflineMode, true, exit);
            // The "exit" the end of the input reads as is sent once: nothing
            // more can be read, whatever a server answered to it.
            exit = exit || inputEnded;
            between();
        }
    }
    UninitializeLibrary();
    return lastReturn;
}

} // namespace VEKCLI
