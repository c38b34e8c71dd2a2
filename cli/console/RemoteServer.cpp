#include "cli/console/RemoteServer.h"

#include <map>

#include "common/IPClientSocket.h"
#include "common/StringListUtils.h"

namespace VEKCLI {

std::string sRemoteServerAddress;

namespace {

const char* const kNoAnswer = "\nError: No answer from the remote server at ";
const char* const kCannotConnect = "ERROR: Cannot connect to remote server at ";

struct ReasonName {
    VEKSCL::SCLCommandAbortReason reason;
    const char* name;
};
// The peer reads these exactly, the two trailing commas included.
const ReasonName kReasonNames[] = {
    {VEKSCL::ARUserDeclined, "ARUserDeclined"},
    {VEKSCL::ARUserPromptingNotAllowed, "ARUserPromptingNotAllowed,"},
    {VEKSCL::ARFileOpenFailed, "ARFileOpenFailed,"},
    {VEKSCL::ARFileNameNeeded, "ARFileNameNeeded"},
    {VEKSCL::AROperationNotAllowed, "AROperationNotAllowed"},
};

std::string reasonName(VEKSCL::SCLCommandAbortReason reason) {
    for (const ReasonName& r : kReasonNames)
        if (r.reason == reason)
            return r.name;
    return "AROther";
}

// Text of the server, printed so that it cannot drive the terminal.
void say(const std::string& text) {
    Common::OutputStreamToConsole console;
    const std::string shown = TerminalSafeText(text);
    console.Accept(shown.data(), static_cast<unsigned int>(shown.size()));
}

typedef std::chrono::steady_clock Clock;

// The time a command may spend waiting for the server, over all of its
// requests; the user's answers in between do not count.
Clock::duration gCommandAllowance = std::chrono::seconds(kCommandDeadlineSeconds);
Clock::duration gCommandTimeLeft = gCommandAllowance;

const std::string* value(const ReplyMap& reply, const char* key) {
    ReplyMap::const_iterator found = reply.find(key);
    return found == reply.end() ? nullptr : &found->second;
}

// Blanks, an optional sign, digits and blanks.
bool isInteger(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    std::string::size_type at = first + (text[first] == '+' || text[first] == '-' ? 1 : 0);
    const std::string::size_type digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at > digits && text.find_first_not_of(" \t\r\n", at) == std::string::npos;
}

// One request on a connection of its own, within what is left of the
// command's time; true when the reply is a well-formed reply object.
bool exchange(const std::string& method, const std::string& path, const std::string& body, ReplyMap& reply) {
    if (gCommandTimeLeft <= Clock::duration::zero())
        return false;
    std::string host;
    int port = 0;
    SplitServerAddress(sRemoteServerAddress, host, port);
    const Clock::time_point start = Clock::now();
    VEKCOMMON::IPClientSocket socket(-1, host, port);
    socket.SetDeadline(start + gCommandTimeLeft);
    socket.Connect();
    std::string statusLine;
    VEKCOMMON::HeaderMap headers;
    Common::OutputStreamToBuffer text;
    const bool answered = socket.Transact(method, path, body, statusLine, headers, text);
    socket.Disconnect();
    gCommandTimeLeft -= Clock::now() - start;
    return answered && ParseJSON(*text.buffer(), reply) && IsWellFormedReply(reply);
}

void write(Common::OutputStream& out, const std::string& text) {
    out.Accept(text.data(), static_cast<unsigned int>(text.size()));
}

// The return code of a reply: its "ReturnCode", 0 without one.
int returnCode(const ReplyMap& reply) {
    const std::string* code = value(reply, "ReturnCode");
    return code ? VEKCOMMON::toNumber<int>(*code) : 0;
}

// A result the runner does not know would leave it asking nothing, forever:
// it ends the command as an error.
VEKSCL::SCLCommandResult knownResult(int code) {
    if (code < VEKSCL::CRSuccess || code > VEKSCL::CRPasswordInput)
        return VEKSCL::CRError;
    return static_cast<VEKSCL::SCLCommandResult>(code);
}

// Begin and continue: a failed exchange ends the command as an error.
int commandRequest(const char* path, const std::string& form, const std::string& text, Common::OutputStream* out,
                   VEKSCL::SCLCommandResult& result, std::string& question) {
    ReplyMap reply;
    if (!exchange("POST", path, form + EncodeFormValue(text), reply)) {
        say(kNoAnswer + sRemoteServerAddress + "\n\n");
        result = VEKSCL::CRError;
        return 1;
    }
    if (const std::string* asked = value(reply, "ParamOut"))
        question = *asked;
    if (const std::string* output = value(reply, "OutputBuffer"))
        if (out)
            write(*out, *output);
    if (const std::string* code = value(reply, "Result"))
        result = knownResult(VEKCOMMON::toNumber<int>(*code));
    return returnCode(reply);
}

} // namespace

int ProxyExecuteCommandBegin(const std::string& command, Common::OutputStream* out,
                             VEKSCL::SCLCommandResult& result, std::string& question) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandBegin(command, out, result, question);
    gCommandTimeLeft = gCommandAllowance;
    return commandRequest("/BeginCLICommand.json", "PN0=Command&PV0=", command, out, result, question);
}

int ProxyExecuteCommandContinue(const std::string& answer, Common::OutputStream* out,
                                VEKSCL::SCLCommandResult& result, std::string& question) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandContinue(answer, out, result, question);
    return commandRequest("/ContinueCLICommand.json", "PN0=ParamIn&PV0=", answer, out, result, question);
}

int ProxyExecuteCommandAbort(VEKSCL::SCLCommandAbortReason reason) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandAbort(reason);
    ReplyMap reply;
    if (!exchange("POST", "/AbortCLICommand.json", "PN0=Reason&PV0=" + EncodeFormValue(reasonName(reason)), reply)) {
        say(kNoAnswer + sRemoteServerAddress + "\n\n");
        return 1;
    }
    if (const std::string* output = value(reply, "OutputBuffer"))
        say(*output);
    return returnCode(reply);
}

bool GreetRemoteServer() {
    gCommandTimeLeft = gCommandAllowance;
    ReplyMap reply;
    if (!exchange("GET", "/GetVariables.json", "", reply)) {
        say(kCannotConnect + sRemoteServerAddress + "\n");
        return false;
    }
    if (const std::string* version = value(reply, "Version"))
        say("Connected to server at " + sRemoteServerAddress + "\nServer version is " + *version + "\n");
    return true;
}

void ShutdownRemoteServer() {
    if (sRemoteServerAddress.empty())
        return;
    gCommandTimeLeft = gCommandAllowance;
    ReplyMap ignored;
    exchange("POST", "/ExitApplication.json", "", ignored);
}

bool ParseJSON(const std::string& text, ReplyMap& map) {
    if (text.size() < 2 || text.front() != '{' || text.back() != '}')
        return false;
    // Nested objects and arrays are not the flat replies the server writes.
    bool quoted = false;
    for (std::string::size_type i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && quoted)
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '{' || c == '}' || c == '[' || c == ']'))
            return false;
    }
    // Later items win; the items are gathered in an index first, so a reply
    // of many items costs no more than its length.
    std::map<std::string, std::string> items;
    const std::string::size_type end = text.size() - 1;
    for (std::string::size_type start = 1;;) {
        std::string::size_type comma = text.find(',', start);
        if (comma == std::string::npos || comma > end)
            comma = end;
        const std::string item = text.substr(start, comma - start);
        const std::string::size_type colon = item.find(':');
        const std::string key = colon == std::string::npos ? item : item.substr(0, colon);
        const std::string raw = colon == std::string::npos ? item : item.substr(colon + 1);
        items[VEKCOMMON::TrimToString(key)] = UnescapeJSONChars(VEKCOMMON::TrimToString(raw));
        if (comma == end)
            break;
        start = comma + 1;
    }
    const bool fresh = map.empty();
    for (const auto& item : items)
        if (fresh)
            map.push_back_ordered(Common::pair<std::string, std::string>(item.first, item.second));
        else
            map[item.first] = item.second;
    return true;
}

bool IsWellFormedReply(const ReplyMap& reply) {
    const std::string* code = value(reply, "ReturnCode");
    if (!code)
        return true;
    if (!isInteger(*code))
        return false;
    const int number = VEKCOMMON::toNumber<int>(*code);
    return number == 0 || number == 1;
}

std::string TerminalSafeText(const std::string& text) {
    std::string shown = text;
    for (std::string::size_type i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            shown[i] = '?';
        } else if (c == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(shown[i + 1]) <= 0x9F) {
            // A control character of the upper half, UTF-8 encoded.
            shown.replace(i, 2, "?");
        }
    }
    return shown;
}

void SetRemoteCommandDeadline(int seconds) {
    gCommandAllowance = std::chrono::seconds(seconds);
    gCommandTimeLeft = gCommandAllowance;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Replacement {
    const char* find;
    const char* replacement;
};
// In this order: the backslash pair first, so "\\n" ends as a line feed.
const Replacement kReplacements[] = {{"\\\\", "\\"}, {"\\\"", "\""}, {"\\r", "\r"}, {"\\n", "\n"}};

} // namespace

std::string UnescapeJSONChars(const std::string& text) {
    const std::size_t kEscape = 6;
    if (text.size() >= 3 && text.compare(0, 2, "\\u") == 0 && text.size() % kEscape == 0) {
        std::string bytes;
        for (std::size_t at = 0; at < text.size(); at += kEscape) {
            const int high = hexDigit(text[at + 4]);
            const int low = hexDigit(text[at + 5]);
            bytes += static_cast<char>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low));
        }
        return bytes;
    }
    std::string plain = text;
    for (const Replacement& r : kReplacements)
        VEKCOMMON::ReplaceAll(plain, r.find, r.replacement);
    return plain;
}

std::string EncodeFormValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

void SplitServerAddress(const std::string& address, std::string& host, int& port) {
    std::string::size_type portAt;
    if (!address.empty() && address.front() == '[' && address.find(']') != std::string::npos) {
        const std::string::size_type close = address.find(']');
        host = address.substr(1, close - 1);
        portAt = address.compare(close + 1, 1, ":") == 0 ? close + 2 : address.size();
    } else {
        const std::string::size_type colon = address.find(':');
        host = address.substr(0, colon);
        portAt = colon == std::string::npos ? 0 : colon + 1;
    }
    port = 0;
    for (std::string::size_type i = portAt; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
        port = port * 10 + (address[i] - '0');
        if (port > 65535) {
            port = -1;
            return;
        }
    }
}

} // namespace VEKCLI
