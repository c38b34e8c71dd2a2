#ifndef VEK_CLI_CONSOLE_REMOTESERVER_H
#define VEK_CLI_CONSOLE_REMOTESERVER_H

// The three exchanges with a running command, going to the local worker or,
// with a server address, to a remote management server over HTTP/1.0: one
// connection per request, replies as flat JSON objects.

#include <string>

#include "cli/console/CommandLibrary.h"
#include "foundation/Map.h"

namespace VEKCLI {

// "host:port" or empty (local mode).
extern std::string sRemoteServerAddress;

typedef Common::map<std::string, std::string> ReplyMap;

int ProxyExecuteCommandBegin(const std::string& command, Common::OutputStream* out,
                             VEKSCL::SCLCommandResult& result, std::string& question);
int ProxyExecuteCommandContinue(const std::string& answer, Common::OutputStream* out,
                                VEKSCL::SCLCommandResult& result, std::string& question);
int ProxyExecuteCommandAbort(VEKSCL::SCLCommandAbortReason reason);

// Asks the server for its variables and prints the connection lines when
// the reply holds "Version"; prints nothing otherwise. Without any reply it
// says so and returns false: no command is sent to a server that is gone.
bool GreetRemoteServer();
// The good-bye request, sent without waiting for the reply it does not read;
// any failure is ignored.
void ShutdownRemoteServer();

// Longest time a command may wait for the server over all of its requests.
const int kCommandDeadlineSeconds = 3600;
// Sets that time (the simulated host's tests shorten it).
void SetRemoteCommandDeadline(int seconds);

// Text from "{" to "}" split at every "," into items, each split at its
// first ":" into key and value; false when the text does not begin with "{"
// and end with "}". Reads in one pass over the text.
bool ParseJSON(const std::string& text, ReplyMap& map);
// A "ReturnCode", when there is one, is a whole number: a garbled one must
// not read as success.
bool IsWellFormedReply(const ReplyMap& reply);
// The text with control characters other than tab and line feed replaced
// by "?", so that a server cannot drive the terminal: C0 controls, DEL, and
// C1 controls whether UTF-8 encoded or raw bytes outside a valid sequence.
std::string TerminalSafeText(const std::string& text);
// A run of \uXXXX escapes gives one byte each; otherwise the four
// backslash escapes \\ \" \r \n are replaced, in that order.
std::string UnescapeJSONChars(const std::string& text);

// Host before the first ":", port from the digits after it (the whole text
// serves as both without one). The connection uses its low 16 bits.
void SplitServerAddress(const std::string& address, std::string& host, int& port);

} // namespace VEKCLI

#endif
