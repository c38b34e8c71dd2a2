#ifndef VEK_CLI_CONSOLE_COMMANDLIBRARY_H
#define VEK_CLI_CONSOLE_COMMANDLIBRARY_H

// The command library: every command runs on one worker thread, which
// takes turns with the console through a communication area and the two
// barriers of a synchronous process. A command that needs an answer stops
// in the middle, hands its question to the console and goes on with the
// answer, or finishes without it when the console aborts.

#include <cstdio>
#include <string>

#include "foundation/Barrier.h"
#include "foundation/Containers.h"
#include "foundation/OutputStream.h"

class StorageUTILS;

namespace VEKSCL_PRIVATE {
class CmdLineProcessor;
}

namespace VEKSCL {

enum SCLCommandResult {
    CRSuccess = 0,
    CRSuccessReport = 1,
    CRExit = 2,
    CRError = 3,
    CRErrorExit = 4,
    CRFileRequest = 5,
    CRConfirm = 6,
    CRTextInput = 7,
    CRPasswordInput = 8
};

enum SCLCommandAbortReason {
    AROther = 0,
    ARUserDeclined = 1,
    ARUserPromptingNotAllowed = 2,
    ARFileOpenFailed = 3,
    ARFileNameNeeded = 4,
    AROperationNotAllowed = 5
};

// What an inline caller implements to hear results and answer questions.
class SCLExecuteCommandDelegate {
public:
    virtual ~SCLExecuteCommandDelegate() {}
    virtual void OnSuccess() = 0;
    virtual void OnError() = 0;
    virtual void OnErrorExit() = 0;
    virtual void OnSuccessReport() = 0;
    virtual void OnExit() = 0;
    virtual bool OnFileRequest(std::string& question, Common::OutputStream*& stream, SCLCommandAbortReason& reason) = 0;
    virtual bool OnConfirm(std::string& question, SCLCommandAbortReason& reason) = 0;
    virtual bool OnTextInput(std::string& question) = 0;
    virtual bool OnPasswordInput(std::string& question) = 0;
};

// False without administrator rights: nothing is started.
bool SCLInitialize(const std::string& applicationName, bool logToConsole, bool exitOnError, bool lineEditing,
                   bool offline, bool local, bool inlineMode, bool beep, bool page);
void SCLUninitialize();
int SCLExecuteCommandBegin(const std::string& command, Common::OutputStream* out, SCLCommandResult& result,
                           std::string& question);
int SCLExecuteCommandContinue(const std::string& answer, Common::OutputStream* out, SCLCommandResult& result,
                              std::string& question);
int SCLExecuteCommandAbort(SCLCommandAbortReason reason);
int SCLExecuteSynchronousCommand(const std::string& command, Common::OutputStream* out, SCLCommandResult& result,
                                 SCLExecuteCommandDelegate* delegate);
// One line from standard input. At its end, or on a read error, a plain
// read gives "exit" and sets *inputEnded; at a terminal the line editor
// ends the process with status 0.
std::string SCLReadCommandFromConsole(bool* inputEnded = nullptr);

} // namespace VEKSCL

namespace VEKSCL_PRIVATE {

struct SCLCommArea {
    std::string command;
    std::string question;
    Common::OutputStream* out = nullptr;
    VEKSCL::SCLCommandResult result = VEKSCL::CRSuccess;
    VEKSCL::SCLCommandAbortReason abortReason = VEKSCL::AROther;
    int returnCode = 0;
};

class SCLCommandExecutor : public VEKCOMMON::SynchronousProcess {
public:
    SCLCommandExecutor();
    ~SCLCommandExecutor() override;

    void operator()() override;
    // From a running command: asks the console; true when it may go on
    // with the answer (which comes back in question).
    bool Interrupt(VEKSCL::SCLCommandResult result, std::string& question, Common::OutputStream*& out,
                   VEKSCL::SCLCommandAbortReason& reason);
    void InitializeExecutor(bool threaded);
    int _BeginExecuteCommand();
    int ExecuteSynchronousCommand(VEKSCL::SCLExecuteCommandDelegate* delegate);

    bool m_logToConsole;
    std::string m_applicationName;
    bool m_threaded;
    VEKSCL::SCLExecuteCommandDelegate* m_delegate;
};

extern SCLCommArea gCurrentCommArea;
extern SCLCommandExecutor gCommandExecutor;

extern bool _gIsOfflineCLI;
extern bool _gDoPage;
extern bool _gEnableCommandLineHistory;
extern bool _enableExitOnError;
extern bool _view;
extern std::string m_sCmdTarget;
extern Common::shared_ptr<StorageUTILS> storUtils;
// The interactive console's line editor.
extern CmdLineProcessor CurrentCommandLine;
// Fills the completion tree of CurrentCommandLine.
int CreateCommandList();

// One line of at most 1023 characters; "exit" for a longer one, at the end
// of the input and on a read error (the last two also set *ended).
std::string ReadCommandLine(std::FILE* input, bool* ended = nullptr);

} // namespace VEKSCL_PRIVATE

#endif
