#ifndef VEK_CLI_CONSOLE_REMOTESERVER_H
#define VEK_CLI_CONSOLE_REMOTESERVER_H

// The three exchanges with a running command, going to the local worker or,
// with a server address, to a remote management server over HTTP/1.0: one
// connection per request, replies as flat JSON objects.

#include <string>

#include "cli/console/CommandLibrary.h"
#include "foundation/Map.h"

namespace VEKCLI {

// "host:port", "[v6 address]:port" or empty (local mode).
extern std::string sRemoteServerAddress;

typedef Common::map<std::string, std::string> ReplyMap;

int ProxyExecuteCommandBegin(const std::string& command, Common::OutputStream* out,
                             VEKSCL::SCLCommandResult& result, std::string& question);
int ProxyExecuteCommandContinue(const std::string& answer, Common::OutputStream* out,
                                VEKSCL::SCLCommandResult& result, std::string& question);
int ProxyExecuteCommandAbort(VEKSCL::SCLCommandAbortReason reason);

// Asks the server for its variables and prints the connection lines; false
// (after printing why) when no answer came.
bool GreetRemoteServer();
// The good-bye request; its reply and failure are ignored.
void ShutdownRemoteServer();

// Longest time a command may wait for the server over all of its requests.
const int kCommandDeadlineSeconds = 3600;
// Sets that time (the simulated host's tests shorten it).
void SetRemoteCommandDeadline(int seconds);

// A flat object "{...}" of "key":"value" items; false for anything else,
// nested objects and arrays included.
bool ParseJSON(const std::string& text, ReplyMap& map);
// A "ReturnCode", when there is one, is an integer the console can exit
// with (0 or 1).
bool IsWellFormedReply(const ReplyMap& reply);
// The text with control characters other than tab and line feed replaced
// by "?", so that a server cannot drive the terminal.
std::string TerminalSafeText(const std::string& text);
// A run of \uXXXX escapes gives one byte each; otherwise the four
// backslash escapes \\ \" \r \n are replaced, in that order.
std::string UnescapeJSONChars(const std::string& text);

// Percent-encodes every byte but the unreserved ones (letters, digits, -._~).
std::string EncodeFormValue(const std::string& value);
// Host before the first ":" (or inside brackets), port from the digits after it.
void SplitServerAddress(const std::string& address, std::string& host, int& port);

} // namespace VEKCLI

#endif
