#include "cli/console/RemoteServer.h"

#include <cstring>
#include <map>
#include <string_view>

#include "cli/language/CLIHelpers.h"
#include "common/IPClientSocket.h"
#include "common/StringListUtils.h"
#include "foundation/Utf8Sequence.h"

namespace VEKCLI {

std::string sRemoteServerAddress;

namespace {

const char* const kNoAnswer = "\nError: No answer from the remote server at ";
const char* const kUnreadable = "\nError: The reply of the remote server at ";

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
// The greeting's time counts within the first command's.
bool gGreetingTimeCounts = false;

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

enum class Reply {
    // No reply came: no connection, a failed send, a broken or late reply.
    None,
    // A reply whose text is not a JSON object.
    NotAnObject,
    // A JSON object whose "ReturnCode" is not a number.
    Garbled,
    Usable,
};

// A connection to the server within what is left of the command's time.
void connectInTime(VEKCOMMON::IPClientSocket& socket, Clock::time_point start) {
    socket.SetDeadline(start + gCommandTimeLeft);
    socket.Connect();
}

VEKCOMMON::IPClientSocket serverSocket() {
    std::string host;
    int port = 0;
    SplitServerAddress(sRemoteServerAddress, host, port);
    return VEKCOMMON::IPClientSocket(-1, host, port);
}

// One request on a connection of its own, within what is left of the
// command's time; reading the reply counts as part of it.
Reply exchange(const std::string& method, const std::string& path, const std::string& body, ReplyMap& reply) {
    if (gCommandTimeLeft <= Clock::duration::zero())
        return Reply::None;
    const Clock::time_point start = Clock::now();
    VEKCOMMON::IPClientSocket socket = serverSocket();
    connectInTime(socket, start);
    std::string statusLine;
    VEKCOMMON::HeaderMap headers;
    Common::OutputStreamToBuffer text;
    const bool answered = socket.Transact(method, path, body, statusLine, headers, text) && socket.ReplyRead();
    socket.Disconnect();
    Reply outcome = Reply::None;
    if (answered)
        outcome = !ParseJSON(*text.buffer(), reply) ? Reply::NotAnObject
                  : IsWellFormedReply(reply)        ? Reply::Usable
                                                    : Reply::Garbled;
    gCommandTimeLeft -= Clock::now() - start;
    return outcome;
}

// "exit" or "quit" as the worker reads them.
bool isExitRequest(const std::string& command) {
    const std::string canonical = CLI_HELPERS::ReplaceSynonyms(command);
    const std::string::size_type first = canonical.find_first_not_of(' ');
    const std::string word = first == std::string::npos ? canonical : canonical.substr(first);
    return word == "exit" || word == "quit";
}

void write(Common::OutputStream& out, const std::string& text) {
    out.Accept(text.data(), static_cast<unsigned int>(text.size()));
}

// The return code of a reply: its "ReturnCode"; one the exit status cannot
// carry is a failure.
int returnCode(const ReplyMap& reply) {
    const std::string* code = value(reply, "ReturnCode");
    const int number = code ? VEKCOMMON::toNumber<int>(*code) : 0;
    return number < 0 || number > 255 ? 1 : number;
}

// A reply that ends a command without saying how it ended is no answer to
// report as a success: only a question or the end of the console may come
// without a return code.
bool saysHowItEnded(const ReplyMap& reply, VEKSCL::SCLCommandResult result) {
    return value(reply, "ReturnCode") || result == VEKSCL::CRExit ||
           (result >= VEKSCL::CRFileRequest && result <= VEKSCL::CRPasswordInput);
}

void sayUnreadable() {
    say(kUnreadable + sRemoteServerAddress + " could not be read\n\n");
}

// What a request without a usable reply says: none came, or it could not be read.
void sayNoUsableReply(Reply outcome) {
    if (outcome == Reply::NotAnObject || outcome == Reply::Garbled)
        sayUnreadable();
    else
        say(kNoAnswer + sRemoteServerAddress + "\n\n");
}

// A result the runner does not know would leave it asking nothing, forever:
// it ends the command as an error.
VEKSCL::SCLCommandResult knownResult(int code) {
    if (code < VEKSCL::CRSuccess || code > VEKSCL::CRPasswordInput)
        return VEKSCL::CRError;
    return static_cast<VEKSCL::SCLCommandResult>(code);
}

// Begin and continue. Without a usable reply the command ends as an error,
// not as a success, and an "exit" still ends the console: the server that
// would confirm it is gone.
int commandRequest(const char* path, const std::string& form, const std::string& text, bool exitRequest,
                   Common::OutputStream* out, VEKSCL::SCLCommandResult& result, std::string& question) {
    ReplyMap reply;
    const Reply outcome = exchange("POST", path, form + text, reply);
    if (outcome != Reply::Usable) {
        sayNoUsableReply(outcome);
        result = exitRequest ? VEKSCL::CRExit : VEKSCL::CRError;
        return 1;
    }
    if (const std::string* asked = value(reply, "ParamOut"))
        question = *asked;
    if (const std::string* output = value(reply, "OutputBuffer"))
        if (out)
            write(*out, *output);
    if (const std::string* code = value(reply, "Result"))
        result = knownResult(VEKCOMMON::toNumber<int>(*code));
    if (!saysHowItEnded(reply, result)) {
        sayUnreadable();
        result = exitRequest ? VEKSCL::CRExit : VEKSCL::CRError;
        return 1;
    }
    return returnCode(reply);
}

} // namespace

int ProxyExecuteCommandBegin(const std::string& command, Common::OutputStream* out,
                             VEKSCL::SCLCommandResult& result, std::string& question) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandBegin(command, out, result, question);
    if (!gGreetingTimeCounts)
        gCommandTimeLeft = gCommandAllowance;
    gGreetingTimeCounts = false;
    return commandRequest("/BeginCLICommand.json", "PN0=Command&PV0=", command, isExitRequest(command), out, result,
                          question);
}

int ProxyExecuteCommandContinue(const std::string& answer, Common::OutputStream* out,
                                VEKSCL::SCLCommandResult& result, std::string& question) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandContinue(answer, out, result, question);
    return commandRequest("/ContinueCLICommand.json", "PN0=ParamIn&PV0=", answer, false, out, result, question);
}

int ProxyExecuteCommandAbort(VEKSCL::SCLCommandAbortReason reason) {
    if (sRemoteServerAddress.empty())
        return VEKSCL::SCLExecuteCommandAbort(reason);
    ReplyMap reply;
    const Reply outcome = exchange("POST", "/AbortCLICommand.json", "PN0=Reason&PV0=" + reasonName(reason), reply);
    if (outcome != Reply::Usable) {
        sayNoUsableReply(outcome);
        return 1;
    }
    if (const std::string* output = value(reply, "OutputBuffer"))
        say(*output);
    if (!value(reply, "ReturnCode")) {
        sayUnreadable();
        return 1;
    }
    return returnCode(reply);
}

bool GreetRemoteServer() {
    gCommandTimeLeft = gCommandAllowance;
    gGreetingTimeCounts = true;
    ReplyMap reply;
    // Only "Version" is read: the return code does not matter here.
    const Reply outcome = exchange("GET", "/GetVariables.json", "", reply);
    if (outcome == Reply::None) {
        say(kNoAnswer + sRemoteServerAddress + "\n\n");
        return false;
    }
    if (outcome != Reply::Usable && outcome != Reply::Garbled)
        return true;
    if (const std::string* version = value(reply, "Version"))
        say("Connected to server at " + sRemoteServerAddress + "\nServer version is " + *version + "\n");
    return true;
}

void ShutdownRemoteServer() {
    if (sRemoteServerAddress.empty())
        return;
    gCommandTimeLeft = gCommandAllowance;
    VEKCOMMON::IPClientSocket socket = serverSocket();
    connectInTime(socket, Clock::now());
    socket.SendRequest("POST", "/ExitApplication.json", "");
    socket.Disconnect();
}

namespace {

// A piece of the reply text, as offsets.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The piece between its first and its last double quote when it holds two
// of them, else the piece itself, as TrimToString takes it.
inline Span quoted(std::size_t begin, std::size_t end, std::size_t firstQuote, std::size_t lastQuote) {
    if (firstQuote == std::string::npos || firstQuote == lastQuote)
        return Span{begin, end};
    return Span{firstQuote + 1, lastQuote};
}

} // namespace

bool ParseJSON(const std::string& text, ReplyMap& map) {
    if (text.empty() || text.front() != '{' || text.back() != '}')
        return false;
    // One pass over the bytes: each item's first colon and the first and last
    // quote on each side of it. Later items win, so only the last value of a
    // key is unescaped; a key repeated from the item before costs no lookup.
    const char* const data = text.data();
    std::map<std::string_view, Span> items;
    Span lastKey;
    Span* lastValue = nullptr;
    const std::size_t npos = std::string::npos;
    const std::size_t end = text.size() - 1;
    std::size_t start = 1, colon = npos;
    std::size_t keyFirst = npos, keyLast = npos, valueFirst = npos, valueLast = npos;
    for (std::size_t at = 1;; ++at) {
        const char c = data[at];
        if (at < end && c != ',') {
            if (c == ':' && colon == npos) {
                colon = at;
            } else if (c == '"') {
                std::size_t& first = colon == npos ? keyFirst : valueFirst;
                (colon == npos ? keyLast : valueLast) = at;
                if (first == npos)
                    first = at;
            }
            continue;
        }
        // An item without ":" serves whole as key and as value.
        const Span key = quoted(start, colon == npos ? at : colon, keyFirst, keyLast);
        const Span value = colon == npos ? key : quoted(colon + 1, at, valueFirst, valueLast);
        const std::size_t length = key.end - key.begin;
        if (!lastValue || length != lastKey.end - lastKey.begin ||
            (length != 0 && std::memcmp(data + key.begin, data + lastKey.begin, length) != 0)) {
            lastValue = &items[std::string_view(data + key.begin, length)];
            lastKey = key;
        }
        *lastValue = value;
        if (at == end)
            break;
        start = at + 1;
        colon = keyFirst = keyLast = valueFirst = valueLast = npos;
    }
    const bool fresh = map.empty();
    for (const auto& item : items) {
        const std::string key(item.first);
        const std::string value = UnescapeJSONChars(text.substr(item.second.begin, item.second.end - item.second.begin));
        if (fresh)
            map.push_back_ordered(Common::pair<std::string, std::string>(key, value));
        else
            map[key] = value;
    }
    return true;
}

bool IsWellFormedReply(const ReplyMap& reply) {
    const std::string* code = value(reply, "ReturnCode");
    return !code || isInteger(*code);
}

std::string TerminalSafeText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            shown += (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F ? '?' : static_cast<char>(c);
            ++at;
            continue;
        }
        const std::size_t length = Common::Utf8SequenceLength(text, at);
        if (length == 0) {
            // A byte outside any sequence: 0x80-0x9F is a raw C1 control.
            shown += c <= 0x9F ? '?' : static_cast<char>(c);
            ++at;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            // A C1 control, UTF-8 encoded.
            shown += '?';
            at += length;
        } else {
            shown.append(text, at, length);
            at += length;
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

void SplitServerAddress(const std::string& address, std::string& host, int& port) {
    const std::string::size_type colon = address.find(':');
    host = address.substr(0, colon);
    const std::string::size_type portAt = colon == std::string::npos ? 0 : colon + 1;
    // Unsigned, so that a long run of digits wraps instead of overflowing.
    unsigned value = 0;
    for (std::string::size_type i = portAt; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(address[i] - '0');
    port = static_cast<int>(value);
}

} // namespace VEKCLI
