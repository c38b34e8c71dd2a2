#include "cli/console/CommandLibrary.h"

#include <cstring>

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/console/CLIPrinter.h"
#include "cli/console/CmdLineProcessor.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "foundation/Paths.h"

namespace VEKSCL_PRIVATE {

SCLCommArea gCurrentCommArea;
SCLCommandExecutor gCommandExecutor;

bool _gIsOfflineCLI = false;
bool _gDoPage = false;
bool _gEnableCommandLineHistory = false;
bool _enableExitOnError = false;
bool _view = false;
std::string m_sCmdTarget;
Common::shared_ptr<StorageUTILS> storUtils;
CmdLineProcessor CurrentCommandLine;

int CreateCommandList() {
    AddCommandWords(CurrentCommandLine);
    return 0;
}

namespace {

using Controller = VEKCOMMON::SynchronousProcessController;

const unsigned int kLineBuffer = 1024;

// A final result as the inline delegate hears it.
void tellFinal(VEKSCL::SCLExecuteCommandDelegate& delegate, VEKSCL::SCLCommandResult result) {
    switch (result) {
    case VEKSCL::CRSuccessReport: delegate.OnSuccessReport(); break;
    case VEKSCL::CRExit: delegate.OnExit(); break;
    case VEKSCL::CRError: delegate.OnError(); break;
    case VEKSCL::CRErrorExit: delegate.OnErrorExit(); break;
    default: delegate.OnSuccess(); break;
    }
}

bool askDelegate(VEKSCL::SCLExecuteCommandDelegate& delegate, VEKSCL::SCLCommandResult result, std::string& question,
                 Common::OutputStream*& out, VEKSCL::SCLCommandAbortReason& reason) {
    switch (result) {
    case VEKSCL::CRFileRequest: return delegate.OnFileRequest(question, out, reason);
    case VEKSCL::CRConfirm: return delegate.OnConfirm(question, reason);
    case VEKSCL::CRTextInput: return delegate.OnTextInput(question);
    case VEKSCL::CRPasswordInput: return delegate.OnPasswordInput(question);
    default: tellFinal(delegate, result); return false;
    }
}

// Hands control to the worker and takes back what it left.
int handOver(VEKSCL::SCLCommandResult& result, std::string& question) {
    Controller::ContinueSynchronousProcess(gCommandExecutor);
    Controller::WaitForSynchronousProcess(gCommandExecutor);
    result = gCurrentCommArea.result;
    question = gCurrentCommArea.question;
    gCurrentCommArea.question.clear();
    return gCurrentCommArea.returnCode;
}

std::string withoutLeadingBlanks(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

} // namespace

SCLCommandExecutor::SCLCommandExecutor() : m_logToConsole(false), m_threaded(false), m_delegate(nullptr) {}

SCLCommandExecutor::~SCLCommandExecutor() {}

void SCLCommandExecutor::operator()() {
    InitializeExecutor(true);
    while (WaitForInputThread())
        gCurrentCommArea.returnCode = _BeginExecuteCommand();
}

bool SCLCommandExecutor::Interrupt(VEKSCL::SCLCommandResult result, std::string& question, Common::OutputStream*& out,
                                   VEKSCL::SCLCommandAbortReason& reason) {
    if (!m_threaded)
        return m_delegate && askDelegate(*m_delegate, result, question, out, reason);
    gCurrentCommArea.question = question;
    gCurrentCommArea.result = result;
    gCurrentCommArea.out = out;
    const bool running = WaitForInputThread();
    question = gCurrentCommArea.command;
    reason = gCurrentCommArea.abortReason;
    out = gCurrentCommArea.out;
    return running && reason == VEKSCL::AROther;
}

void SCLCommandExecutor::InitializeExecutor(bool threaded) {
    m_threaded = threaded;
    VEKSAL::SALInitialize(m_applicationName, m_logToConsole, _gIsOfflineCLI, false);
}

int SCLCommandExecutor::_BeginExecuteCommand() {
    VEKSCL::SCLCommandResult result = VEKSCL::CRSuccess;
    CLIPrinter printer(gCurrentCommArea.out);
    printer.SetPageMode(_gDoPage);
    storUtils = Common::shared_ptr<StorageUTILS>(new StorageUTILS(printer, false));
    const std::string command = withoutLeadingBlanks(CLI_HELPERS::ReplaceSynonyms(gCurrentCommArea.command));
    CError::m_nErrorCode = 0;
    // The run's exit-on-error setting ("-exitonerror", or a set command of
    // an earlier line) decides whether an error of this line ends the run.
    CError::m_shouldExitOnError = _enableExitOnError;
    const bool exitRequest = command == "exit" || command == "quit";
    if (!command.empty() && !exitRequest) {
        StorageCLI engine(printer, storUtils.get());
        if (!m_sCmdTarget.empty())
            engine.setImpliedTarget(m_sCmdTarget);
        engine.SetView(_view);
        engine.SetExitOnError(_enableExitOnError);
        engine.SetReadOnlyMode(CLI_HELPERS::isReadOperation(command));
        bool report = false;
        engine.ExecuteCommandLine(command, report);
        m_sCmdTarget = engine.getImpliedTarget();
        _view = engine.GetView();
        _enableExitOnError = engine.GetExitOnError();
        result = report ? VEKSCL::CRSuccessReport : VEKSCL::CRSuccess;
    }
    if (_gEnableCommandLineHistory)
        CurrentCommandLine.RestoreTerminal();
    if (_gIsOfflineCLI || _gDoPage)
        printer.flush();
    if (exitRequest)
        result = VEKSCL::CRExit;
    else if (CError::errorCode() != 0)
        result = CError::m_errorEncountered ? VEKSCL::CRErrorExit : VEKSCL::CRError;
    gCurrentCommArea.result = result;
    return CError::errorCode();
}

int SCLCommandExecutor::ExecuteSynchronousCommand(VEKSCL::SCLExecuteCommandDelegate* delegate) {
    m_delegate = delegate;
    const int returnCode = _BeginExecuteCommand();
    if (m_delegate)
        tellFinal(*m_delegate, gCurrentCommArea.result);
    return returnCode;
}

std::string ReadCommandLine(std::FILE* input, bool* ended) {
    char buffer[kLineBuffer];
    if (!std::fgets(buffer, sizeof buffer, input)) {
        if (ended)
            *ended = true;
        return "exit";
    }
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        return std::string(buffer, length - 1);
    if (length + 1 < sizeof buffer)
        return std::string(buffer, length);
    // A full buffer: a line of exactly the limit ends here, a longer one
    // reads as "exit".
    const int next = std::fgetc(input);
    if (next == EOF || next == '\n')
        return std::string(buffer, length);
    return "exit";
}

} // namespace VEKSCL_PRIVATE

namespace VEKSCL {

using namespace VEKSCL_PRIVATE;

bool SCLInitialize(const std::string& applicationName, bool logToConsole, bool exitOnError, bool lineEditing,
                   bool offline, bool local, bool inlineMode, bool beep, bool page) {
    if (!VEKCOMMON::IsAdmin())
        return false;
    if (local) {
        gCommandExecutor.m_applicationName = applicationName;
        _gIsOfflineCLI = offline;
        if (logToConsole)
            gCommandExecutor.m_logToConsole = true;
        if (inlineMode)
            gCommandExecutor.InitializeExecutor(false);
        else
            Controller::LaunchSynchronousProcess(gCommandExecutor);
    }
    // Keys are edited only when they come from a terminal. At the end of
    // piped input the editor would end the run at once, and a last line
    // without its line feed would be lost unrun: piped input is read as
    // plain lines. Output may go to a pipe.
    if (lineEditing && consoleTerminal().IsInteractive()) {
        CurrentCommandLine.SetBeep(beep);
        _gDoPage = page;
        CreateCommandList();
        _gEnableCommandLineHistory = true;
    }
    _enableExitOnError = exitOnError;
    if (!local || inlineMode)
        return local;
    return Controller::WaitForSynchronousProcess(gCommandExecutor);
}

void SCLUninitialize() {
    if (VEKCOMMON::IsAdmin() && gCommandExecutor.m_threaded)
        Controller::EndSynchronousProcess(gCommandExecutor);
    VEKSAL::SALShutdown();
}

int SCLExecuteCommandBegin(const std::string& command, Common::OutputStream* out, SCLCommandResult& result,
                           std::string& question) {
    gCurrentCommArea.command = command;
    gCurrentCommArea.abortReason = AROther;
    gCurrentCommArea.out = out;
    return handOver(result, question);
}

int SCLExecuteCommandContinue(const std::string& answer, Common::OutputStream* out, SCLCommandResult& result,
                              std::string& question) {
    gCurrentCommArea.command = answer;
    gCurrentCommArea.out = out;
    question.clear();
    gCurrentCommArea.abortReason = AROther;
    return handOver(result, question);
}

int SCLExecuteCommandAbort(SCLCommandAbortReason reason) {
    gCurrentCommArea.abortReason = reason;
    // A command that asks again after its abort is aborted again: left
    // waiting, it would go on after the console ended, writing to output
    // that is gone.
    do {
        Controller::ContinueSynchronousProcess(gCommandExecutor);
        Controller::WaitForSynchronousProcess(gCommandExecutor);
    } while (gCurrentCommArea.result >= CRFileRequest && gCurrentCommArea.result <= CRPasswordInput);
    return gCurrentCommArea.returnCode;
}

int SCLExecuteSynchronousCommand(const std::string& command, Common::OutputStream* out, SCLCommandResult& result,
                                 SCLExecuteCommandDelegate* delegate) {
    gCurrentCommArea.command = command;
    gCurrentCommArea.out = out;
    const int returnCode = gCommandExecutor.ExecuteSynchronousCommand(delegate);
    result = gCurrentCommArea.result;
    return returnCode;
}

std::string SCLReadCommandFromConsole(bool* inputEnded) {
    if (_gEnableCommandLineHistory) {
        CurrentCommandLine.get_terminfo();
        const std::string line = CurrentCommandLine.GetCmd();
        CurrentCommandLine.RestoreTerminal();
        return line;
    }
    return ReadCommandLine(stdin, inputEnded);
}

} // namespace VEKSCL
