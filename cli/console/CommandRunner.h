#ifndef VEK_CLI_CONSOLE_COMMANDRUNNER_H
#define VEK_CLI_CONSOLE_COMMANDRUNNER_H

// The console side of one command: hands it to the worker and answers its
// questions (yes/no, text, password, report file) until it ends.

#include <cstdio>
#include <string>

#include "cli/console/CommandLibrary.h"

namespace VEKCLI {

// The three exchanges with a running command.
class CommandChannel {
public:
    virtual ~CommandChannel() {}
    virtual int Begin(const std::string& command, Common::OutputStream* out, VEKSCL::SCLCommandResult& result,
                      std::string& question) = 0;
    virtual int Continue(const std::string& answer, Common::OutputStream* out, VEKSCL::SCLCommandResult& result,
                         std::string& question) = 0;
    virtual int Abort(VEKSCL::SCLCommandAbortReason reason) = 0;
};

// The command library of this process, or the remote server when one is set.
CommandChannel& ProxyChannel();

enum class LibraryStart { Ready, NotAdmin, NoServer };

// Greets the remote server first when one is set; commands can be handed
// over only when Ready.
LibraryStart InitializeLibrary(bool logToConsole, bool exitOnError, bool lineEditing, bool offline, bool beep,
                               bool page);
int ExecuteSingleCommand(const std::string& command, bool offline, bool questionsAllowed, bool& exit);
void UninitializeLibrary();

// ExecuteSingleCommand over a channel, answers read from input.
int RunCommand(CommandChannel& channel, std::FILE* input, const std::string& command, bool offline,
               bool questionsAllowed, bool& exit);

} // namespace VEKCLI

#endif
