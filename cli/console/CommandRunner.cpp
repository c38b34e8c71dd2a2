#include "cli/console/CommandRunner.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include <termios.h>
#include <unistd.h>

#include "cli/console/Base64Converter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/console/InstallPaths.h"
#include "cli/console/LineTerminal.h"
#include "common/RemovableMedia.h"
#include "cli/console/RemoteServer.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "foundation/Conversion.h"

namespace VEKCLI {

namespace {

// The local worker, or the remote server when an address is set.
class Proxy : public CommandChannel {
public:
    int Begin(const std::string& command, Common::OutputStream* out, VEKSCL::SCLCommandResult& result,
              std::string& question) override {
        return ProxyExecuteCommandBegin(command, out, result, question);
    }
    int Continue(const std::string& answer, Common::OutputStream* out, VEKSCL::SCLCommandResult& result,
                 std::string& question) override {
        return ProxyExecuteCommandContinue(answer, out, result, question);
    }
    int Abort(VEKSCL::SCLCommandAbortReason reason) override { return ProxyExecuteCommandAbort(reason); }
};

const unsigned int kAnswerBuffer = 1024;
// Failed saves to removable media: the ninth prints its reason, the tenth aborts.
const unsigned int kLastReportedAttempt = 9;
const int kDeviceChoiceTries = 10;
const int kDeviceChoiceLine = 32;

// Whether a report name stays on the medium: no ".." component leads out
// of it. Folders are kept; they must be on the medium.
bool staysOnMedium(const std::string& name) {
    for (std::string::size_type start = 0;;) {
        const std::string::size_type slash = name.find('/', start);
        if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// What a remote server prints, passed on without the control characters
// that would drive the terminal.
class TerminalSafeStream : public Common::OutputStream {
public:
    explicit TerminalSafeStream(Common::OutputStream& target) : m_target(target) {}
    void Accept(const char* data, const unsigned int& length) override {
        const std::string shown = TerminalSafeText(std::string(data, length));
        m_target.Accept(shown.data(), static_cast<unsigned int>(shown.size()));
    }

private:
    Common::OutputStream& m_target;
};

// The value of the command's first "file=" parameter, as the worker would
// read it; false when it names none.
bool namedFile(const std::string& command, std::string& path) {
    for (const std::string& word : CLI_HELPERS::cli_split(CLI_HELPERS::ReplaceSynonyms(command), false, ' '))
        if (word.compare(0, 5, "file=") == 0) {
            path = word.substr(5);
            return true;
        }
    return false;
}

// One answer line without its line end; false at the end of the input.
bool readAnswer(std::FILE* input, std::string& line) {
    char buffer[kAnswerBuffer];
    if (!std::fgets(buffer, sizeof buffer, input))
        return false;
    line = buffer;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return true;
}

// Without echo when the input is a terminal. Echo is off before the prompt
// shows: keys typed once it is seen are neither echoed nor flushed away.
// "terminal", when given, tells whether echo was turned off.
bool readUnechoed(std::FILE* input, const std::string& prompt, std::string& reply, bool* terminal = nullptr) {
    Common::OutputStreamToConsole console;
    const int fd = ::fileno(input);
    struct termios saved;
    const bool quietened = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
    if (terminal)
        *terminal = quietened;
    if (quietened) {
        struct termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        VEKSCL_PRIVATE::KeepPromptTerminalForSignal(fd, saved);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    console << prompt.c_str();
    const bool read = readAnswer(input, reply);
    if (quietened) {
        ::tcsetattr(fd, TCSAFLUSH, &saved);
        VEKSCL_PRIVATE::ForgetPromptTerminalForSignal();
    }
    return read;
}

bool readPassword(std::FILE* input, const std::string& prompt, std::string& password) {
    bool terminal = false;
    const bool read = readUnechoed(input, prompt, password, &terminal);
    if (terminal) {
        Common::OutputStreamToConsole console;
        console << "\n";
    }
    return read;
}

// One command's exchanges with the user.
class Exchange {
public:
    Exchange(CommandChannel& channel, std::FILE* input, const std::string& command, bool offline, bool questionsAllowed)
        : m_channel(channel), m_input(input), m_command(command), m_offline(offline),
          m_questionsAllowed(questionsAllowed), m_remote(!sRemoteServerAddress.empty()), m_safeConsole(m_console),
          m_screen(m_remote ? static_cast<Common::OutputStream&>(m_safeConsole) : m_console) {}

    int run(bool& exit) {
        exit = false;
        if (Common::Trim(m_command).empty())
            return 0;
        m_returnCode = m_channel.Begin(m_command, &m_screen, m_result, m_question);
        if (m_result == VEKSCL::CRSuccess || m_result == VEKSCL::CRSuccessReport || m_result == VEKSCL::CRError)
            return m_returnCode;
        bool pendingExit = false;
        for (;;) {
            pendingExit = m_result == VEKSCL::CRErrorExit;
            m_stop = false;
            if (m_result == VEKSCL::CRExit) {
                exit = true;
                break;
            }
            answer();
            exit = pendingExit;
            if (pendingExit || m_stop || m_result == VEKSCL::CRSuccess || m_result == VEKSCL::CRError ||
                m_result == VEKSCL::CRSuccessReport)
                break;
            if (m_saveAttempts > kLastReportedAttempt) {
                m_returnCode = m_channel.Abort(VEKSCL::ARFileOpenFailed);
                break;
            }
        }
        if (pendingExit)
            m_console << "The \"exitonerror\" feature has been enabled and therefore the\n"
                         "last command-line entry caused the application to exit.\n";
        return m_returnCode;
    }

private:
    void answer() {
        switch (m_result) {
        case VEKSCL::CRFileRequest: fileRequest(); break;
        case VEKSCL::CRConfirm: confirm(); break;
        case VEKSCL::CRTextInput: textInput(); break;
        case VEKSCL::CRPasswordInput: passwordInput(); break;
        default: break;
        }
    }

    void proceed(const std::string& answer, Common::OutputStream* out) {
        m_returnCode = m_channel.Continue(answer, out, m_result, m_question);
    }

    // A refused question ends the command with return code 1.
    void refuse(VEKSCL::SCLCommandAbortReason reason) {
        m_channel.Abort(reason);
        m_returnCode = 1;
        m_stop = true;
    }

    void confirm() {
        if (!m_questionsAllowed) {
            m_console << "\nWarning: The command was not executed. When using VEKCLI with esxcli\n"
                         "         you must supply the \"forced\" flag to complete the operation.\n";
            refuse(VEKSCL::ARUserPromptingNotAllowed);
            return;
        }
        for (;;) {
            m_console << ("\n" + shownQuestion()).c_str();
            std::string line;
            const bool read = readAnswer(m_input, line);
            m_console << "\n";
            if (!read)
                return refuse(VEKSCL::ARUserDeclined);
            if (line == "Y" || line == "y")
                return proceed(line, &m_screen);
            if (line == "N" || line == "n") {
                m_returnCode = m_channel.Abort(VEKSCL::ARUserDeclined);
                m_stop = true;
                return;
            }
            m_console << "\nInvalid input. Try again.\n";
        }
    }

    // The one text question asks for the recovery answer, which resets a
    // password: it is read without echo, in the layout of a question.
    void textInput() {
        m_console << "\n";
        std::string line;
        const bool read = readUnechoed(m_input, shownQuestion(), line);
        m_console << "\n";
        if (!read)
            return refuse(VEKSCL::ARUserDeclined);
        proceed(line, &m_screen);
    }

    void passwordInput() {
        std::string password;
        if (!readPassword(m_input, shownQuestion(), password))
            return refuse(VEKSCL::ARUserDeclined);
        proceed(password, &m_screen);
    }

    std::string shownQuestion() const { return m_remote ? TerminalSafeText(m_question) : m_question; }

    // A server may ask for the one file the user's command names, nothing else.
    bool fileAllowed(const std::string& fileName) {
        std::string named;
        if (!m_remote || (namedFile(m_command, named) && named == fileName))
            return true;
        m_console << ("\nError: The remote server asked to write \"" + TerminalSafeText(fileName) +
                      "\", which the command does not name; nothing was written.\n\n")
                         .c_str();
        m_channel.Abort(VEKSCL::AROperationNotAllowed);
        m_returnCode = 1;
        m_stop = true;
        return false;
    }

    void fileRequest() {
        const std::string fileName = m_question;
        const bool installed = runsFromInstallFile();
        if (installed && m_command.find("genkdxrep") != std::string::npos)
            return base64Report();
        if (!installed && fileName.empty()) {
            m_returnCode = m_channel.Abort(VEKSCL::ARFileNameNeeded);
            m_stop = true;
            return;
        }
        if (!fileAllowed(fileName))
            return;
        if (!m_offline) {
            writeReport(fileName, "done\n\n");
            return;
        }
        saveToRemovableMedia(fileName);
    }

    // The report collected in memory and printed as Base64 text.
    void base64Report() {
        Common::OutputStreamToBuffer buffer;
        proceed("", &buffer);
        m_console << Base64Converter().encodeStream(buffer) << "\n";
    }

    void openFailed() {
        m_returnCode = m_channel.Abort(VEKSCL::ARFileOpenFailed);
        m_stop = true;
    }

    // Hands the file to the command. The report lands at the path whole or
    // not at all: one that wrote nothing leaves what was at the path as it
    // was, and one that could not be written fails the command. What killed
    // runs on the same path left beside it is removed.
    void writeReport(const std::string& path, const char* doneText) {
        Common::AtomicFile file(path);
        if (!file.isOpen())
            return openFailed();
        Common::RemoveDeadTemporaries(path);
        m_console << "\n   Generating diagnostic report...";
        proceed("", &file);
        if (file.bytes() == 0) {
            file.Discard();
        } else if (!file.Commit()) {
            m_console << "\nError: The diagnostic report could not be generated.\n\n";
            m_returnCode = 1;
            return;
        }
        m_console << doneText;
    }

    // One attempt to save the report on a removable medium the user picks.
    void saveToRemovableMedia(const std::string& fileName) {
        Common::map<std::string, std::string> devices;
        std::string error;
        std::string chosen;
        if (!VEKCOMMON::GetRemovableDevices(devices))
            error = "No valid removable devices found. Please connect and try again";
        else if (!chooseDevice(devices, chosen))
            error = "ERROR: no device selected";
        std::string directory;
        if (error.empty() && VEKCOMMON::MountDevice(chosen, directory, error)) {
            m_console << ("Saving file: " + fileName + " to " + devices[chosen] + "\n").c_str();
            // A name leading off the medium cannot be opened on it.
            if (staysOnMedium(fileName))
                writeReport(directory + "/" + fileName, "done\n");
            else
                openFailed();
            VEKCOMMON::UnmountRemovableDevice(directory);
            m_saveAttempts = 0;
            return;
        }
        if (++m_saveAttempts == kLastReportedAttempt)
            m_console << (error + "\n").c_str();
    }

    // The one device there is, or the one whose number the user enters.
    bool chooseDevice(Common::map<std::string, std::string>& devices, std::string& chosen) {
        std::vector<std::string> numbered;
        for (const auto& device : devices)
            if (!device.first.empty())
                numbered.push_back(device.first);
        if (numbered.size() == 1) {
            chosen = numbered.front();
            return true;
        }
        m_console << "Valid devices to save to:\n";
        for (std::size_t i = 0; i < numbered.size(); ++i)
            m_console << (std::to_string(i + 1) + ") " + devices[numbered[i]] + "\n").c_str();
        m_console << "\nEnter the number corresponding to the device to save the file\n";
        for (int tries = 0; tries < kDeviceChoiceTries; ++tries) {
            char line[kDeviceChoiceLine];
            // The end of the input chooses nothing at once.
            if (!std::fgets(line, sizeof line, m_input))
                return false;
            std::string answer = line;
            if (!answer.empty() && answer.back() == '\n')
                answer.pop_back();
            for (std::size_t i = 0; i < numbered.size(); ++i)
                if (answer == std::to_string(i + 1)) {
                    chosen = numbered[i];
                    m_console << ("Selected " + devices[chosen] + "\n").c_str();
                    return true;
                }
            m_console << "Invalid selection, try again\n";
        }
        return false;
    }

    CommandChannel& m_channel;
    std::FILE* m_input;
    const std::string m_command;
    const bool m_offline;
    const bool m_questionsAllowed;
    const bool m_remote;
    // One console stream serves the whole command: the command's printer keeps it.
    Common::OutputStreamToConsole m_console;
    TerminalSafeStream m_safeConsole;
    // Where the command's own output goes: the console, through the filter
    // when a remote server writes it.
    Common::OutputStream& m_screen;
    VEKSCL::SCLCommandResult m_result = VEKSCL::CRSuccess;
    std::string m_question;
    int m_returnCode = 0;
    bool m_stop = false;
    unsigned int m_saveAttempts = 0;
};

} // namespace

CommandChannel& ProxyChannel() {
    static Proxy channel;
    return channel;
}

LibraryStart InitializeLibrary(bool logToConsole, bool exitOnError, bool lineEditing, bool offline, bool beep,
                               bool page) {
    const bool local = sRemoteServerAddress.empty();
    if (!local && !GreetRemoteServer())
        return LibraryStart::NoServer;
    const bool started =
        VEKSCL::SCLInitialize("vekcli", logToConsole, exitOnError, lineEditing, offline, local, false, beep, page);
    // Remote, the library reports false by design: only the rights count.
    return (local ? started : VEKCOMMON::IsAdmin()) ? LibraryStart::Ready : LibraryStart::NotAdmin;
}

int RunCommand(CommandChannel& channel, std::FILE* input, const std::string& command, bool offline,
               bool questionsAllowed, bool& exit) {
    return Exchange(channel, input, command, offline, questionsAllowed).run(exit);
}

int ExecuteSingleCommand(const std::string& command, bool offline, bool questionsAllowed, bool& exit) {
    return RunCommand(ProxyChannel(), stdin, command, offline, questionsAllowed, exit);
}

void UninitializeLibrary() {
    ShutdownRemoteServer();
    VEKSCL::SCLUninitialize();
}

} // namespace VEKCLI
