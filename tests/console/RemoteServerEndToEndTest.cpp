// Runs vekcli-sim with "-server" against a scripted loopback server and
// compares the requests it received, what the console printed and its exit
// code.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/common/ScriptedHttpServer.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/console/TerminalRun.h"

namespace {

using VEKTEST::httpReply;

const std::string kGet = "GET /GetVariables.json HTTP/1.0\r\n\r\n";
const std::string kGoodBye = "POST /ExitApplication.json HTTP/1.0\r\nContent-Length: 0\r\n\r\n";
const std::string kWelcome = httpReply("{\"Version\":\"7.1.0.4\"}");
const std::string kDone = httpReply("{}");

std::string post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string connected(const std::string& address) {
    return "Connected to server at " + address + "\nServer version is 7.1.0.4\n";
}

std::string unreadable(const std::string& address) {
    return "\nError: The reply of the remote server at " + address + " could not be read\n\n";
}

class RemoteConsole : public VEKTEST::Console {
protected:
    // Runs the console against a server on bind with the scripted replies.
    VEKTEST::Outcome runRemote(const std::string& bind, const std::vector<std::string>& replies,
                               const std::vector<std::string>& words, const std::string& input = "",
                               const std::vector<int>& paceMs = {}, VEKTEST::Options options = VEKTEST::Options()) {
        VEKTEST::ScriptedHttpServer server(bind, replies, 20, paceMs);
        m_address = (bind == "::1" ? "[::1]:" : bind + ":") + std::to_string(server.port());
        std::vector<std::string> args = {"-server", m_address};
        args.insert(args.end(), words.begin(), words.end());
        options.input = input;
        VEKTEST::Outcome outcome = run(args, options);
        m_requests = server.requests();
        return outcome;
    }

    std::string m_address;
    std::vector<std::string> m_requests;
};

TEST_F(RemoteConsole, OneShotCommandOverIPv4) {
    const auto r = runRemote("127.0.0.1",
                             {kWelcome, httpReply("{\"OutputBuffer\":\"\\u0068\\u002C\\u003a\\u000a\",\"Result\":\"0\","
                                                  "\"ReturnCode\":\"0\"}"),
                              kDone},
                             {"ctrl", "slot=1", "show"});
    EXPECT_EQ(r.out, connected(m_address) + "h,:\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m_requests, (std::vector<std::string>{
                              kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl slot=\"1\" show"), kGoodBye}));
}

TEST_F(RemoteConsole, QuestionAnsweredByContinue) {
    const auto r = runRemote(
        "127.0.0.1",
        {kWelcome, httpReply("{\"Result\":6,\"ParamOut\":\"Continue? (y/n) \",\"ReturnCode\":0}"),
         httpReply("{\"OutputBuffer\":\"Deleted.\\n\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"), kDone},
        {"ld", "1", "delete", "label=a&PN1=b+c%"}, "y\n");
    EXPECT_EQ(r.out, connected(m_address) + "\nContinue? (y/n) \nDeleted.\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m_requests, (std::vector<std::string>{
                              kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ld 1 delete label=\"a&PN1=b+c%\""),
                              post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=y"), kGoodBye}));
}

TEST_F(RemoteConsole, TextAndPasswordRoundsKeepTheLastQuestion) {
    const auto r = runRemote(
        "127.0.0.1",
        {kWelcome, httpReply("{\"Result\":\"7\",\"ParamOut\":\"Name: \"}"), httpReply("{\"Result\":\"8\"}"),
         httpReply("{\"Result\":\"0\",\"OutputBuffer\":\"ok\\n\",\"ReturnCode\":\"0\"}"), kDone},
        {"set", "name"}, "a b&c\nPa=ss+1\n");
    // The continue reply without ParamOut leaves "Name: " as the prompt.
    EXPECT_EQ(r.out, connected(m_address) + "\nName: \nName: ok\n");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(m_requests.size(), 5u);
    EXPECT_EQ(m_requests[2], post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=a b&c"));
    EXPECT_EQ(m_requests[3], post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=Pa=ss+1"));
}

TEST_F(RemoteConsole, AbortsSendTheirReasonAndPrintTheServersOutput) {
    struct Case {
        const char* name;
        std::string beginReply;
        std::string input;
        std::string reason;
        std::string printed;
        std::string file;
    } cases[] = {
        {"declined", "{\"Result\":\"6\",\"ParamOut\":\"Sure? \"}", "n\n", "ARUserDeclined", "\nSure? \n", "x"},
        {"file that cannot be opened", "{\"Result\":\"5\",\"ParamOut\":\"/nonexistent-dir/report.zip\"}", "",
         "ARFileOpenFailed,", "", "/nonexistent-dir/report.zip"},
        {"file name needed", "{\"Result\":\"5\",\"ParamOut\":\"\"}", "", "ARFileNameNeeded", "", "x"},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1",
                                 {kWelcome, httpReply(c.beginReply),
                                  httpReply("{\"OutputBuffer\":\"Aborted.\\n\",\"ReturnCode\":\"1\"}"), kDone},
                                 {"diag", "file=" + c.file}, c.input);
        EXPECT_EQ(r.out, connected(m_address) + c.printed + "Aborted.\n") << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        ASSERT_EQ(m_requests.size(), 4u) << c.name;
        EXPECT_EQ(m_requests[2], post("/AbortCLICommand.json", "PN0=Reason&PV0=" + c.reason)) << c.name;
    }
}

TEST_F(RemoteConsole, ResultAndReturnCodeOfTheReply) {
    struct Case {
        const char* name;
        std::string reply;
        int exitCode;
        bool unread;
    } cases[] = {
        {"unquoted numbers", "{\"Result\":3,\"OutputBuffer\":\"E\\n\",\"ReturnCode\": 1}", 1, false},
        // A whole number the exit status carries is the server's return
        // code, and the exit code.
        {"a return code past 1", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"5\"}", 5, false},
        {"signed, between blanks", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\" +42 \"}", 42,
         false},
        // Nested objects and arrays are read as flat items, like any other.
        {"nested values",
         "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\",\"Extra\":{\"a\":\"1\"},\"List\":[1,2],\"ReturnCode\":\"0\"}", 0,
         false},
        // Taken modulo 256, these would end a failed command as a success.
        {"a return code of 256 is no success", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"256\"}", 1,
         false},
        {"a negative return code exits 1", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"-1\"}", 1, false},
        // An ended command without a return code did not say it succeeded.
        {"no ReturnCode is no success", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\"}", 1, true},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1", {httpReply("{\"Name\":\"x\"}"), httpReply(c.reply), kDone},
                                 {"ctrl", "all", "show"});
        // Without "Version" the greeting prints nothing.
        EXPECT_EQ(r.out, "E\n" + (c.unread ? unreadable(m_address) : "")) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(m_requests.size(), 3u) << c.name;
    }
}

// The runner has no answer for a result outside 0 to 8 and would go round
// without end: such a result ends the command.
TEST_F(RemoteConsole, AnUnknownResultEndsTheCommandInsteadOfLoopingForever) {
    struct Case {
        const char* name;
        std::string reply;
        int exitCode;
    } cases[] = {
        {"unknown result", "{\"Result\":\"42\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"1\"}", 1},
        {"negative result", "{\"Result\":\"-1\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"0\"}", 0},
    };
    VEKTEST::Options bounded;
    bounded.prefix = VEKTEST::kWithinSeconds;
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1", {kWelcome, httpReply(c.reply), kDone}, {"ctrl", "all", "show"}, "", {},
                                 bounded);
        EXPECT_EQ(r.out, connected(m_address) + "E\n") << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(m_requests.size(), 3u) << c.name;
    }
}

TEST_F(RemoteConsole, InteractiveSessionEndsWhenTheServerSaysExit) {
    const auto r = runRemote("127.0.0.1",
                             {kWelcome, httpReply("{\"OutputBuffer\":\"one\\n\",\"ReturnCode\":\"1\"}"),
                              httpReply("{\"Result\":\"2\"}"), kDone},
                             {}, "ctrl all show\nexit\n");
    EXPECT_EQ(r.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + connected(m_address) +
                         "\none\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m_requests, (std::vector<std::string>{kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl all show"),
                                                    post("/BeginCLICommand.json", "PN0=Command&PV0=exit"), kGoodBye}));
}

// Without a reply the command's fate is unknown: returning 0 would report
// success, and a report request left in place would be asked again and
// again without end.
TEST_F(RemoteConsole, AnExchangeWithoutAReplyIsAnErrorNotASuccess) {
    const std::string noAnswer = "\nError: No answer from the remote server at ";
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::string input;
        std::size_t requests;
        std::string printedBeforeError;
    } cases[] = {
        // The server closes the connection on the continue and is gone after it.
        {"vanishes mid-command", {kWelcome, httpReply("{\"Result\":\"6\",\"ParamOut\":\"Sure? \"}"), ""}, "y\ny\ny\n", 3,
         "\nSure? \n"},
        {"a broken head", {kWelcome, "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\n{}", kDone}, "", 3, ""},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1", c.replies, {"ld", "1", "delete"}, c.input);
        EXPECT_EQ(r.out, connected(m_address) + c.printedBeforeError + noAnswer + m_address + "\n\n") << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(m_requests.size(), c.requests) << c.name;
    }
    // The report's continue gets no reply: the command ends there.
    const std::string named = m_dir + "/report.zip";
    VEKTEST::Options bounded;
    bounded.prefix = VEKTEST::kWithinSeconds;
    const auto r = runRemote("127.0.0.1", {kWelcome, httpReply("{\"Result\":\"5\",\"ParamOut\":\"" + named + "\"}")},
                             {"ctrl", "all", "diag", "file=" + named}, "", {}, bounded);
    EXPECT_EQ(r.out, connected(m_address) + "\n   Generating diagnostic report..." + noAnswer + m_address + "\n\ndone\n\n");
    EXPECT_EQ(r.exitCode, 1);
}

// A reply that cannot be read (not a JSON object, such as one with a line
// feed after its closing brace, or one that ends the command without a
// return code) is a failure, not the success the command's return of 0
// would report.
TEST_F(RemoteConsole, AnUnreadableReplyIsAFailureNotASuccess) {
    struct Case {
        const char* name;
        std::string reply;
        // An object that names no result leaves a question in place.
        bool keepsTheQuestion;
    } cases[] = {
        {"a line feed after the brace", httpReply("{\"Result\":\"3\",\"OutputBuffer\":\"no\\n\",\"ReturnCode\":\"1\"}\n"),
         false},
        {"a blank before the brace", httpReply(" {\"Result\":\"3\",\"ReturnCode\":\"1\"}"), false},
        {"no body", "HTTP/1.0 200 OK\r\n\r\n", false},
        {"markup", httpReply("<html>hello</html>"), false},
        {"no return code", httpReply("{\"OutputBuffer\":\"\",\"Result\":\"0\"}"), false},
        {"empty items", httpReply("{,,,}"), true},
        {"an empty object", httpReply("{}"), true},
    };
    VEKTEST::Options bounded;
    bounded.prefix = VEKTEST::kWithinSeconds;
    for (const Case& c : cases) {
        auto r = runRemote("127.0.0.1", {kWelcome, c.reply, kDone}, {"ctrl", "slot=1", "delete", "forced"}, "", {},
                           bounded);
        EXPECT_EQ(r.out, connected(m_address) + unreadable(m_address)) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(m_requests.size(), 3u) << c.name;
        // An unreadable answer to the continue ends the command there; an
        // object without a result asks the question again, the end of the
        // input declines it, and the abort's reply says no return code.
        std::vector<std::string> replies = {kWelcome, httpReply("{\"Result\":\"6\",\"ParamOut\":\"Sure? \"}"), c.reply};
        if (c.keepsTheQuestion)
            replies.push_back(c.reply);
        replies.push_back(kDone);
        r = runRemote("127.0.0.1", replies, {"ld", "1", "delete"}, "y\n", {}, bounded);
        EXPECT_EQ(r.out, connected(m_address) + "\nSure? \n" + (c.keepsTheQuestion ? "\nSure? \n" : "") +
                             unreadable(m_address))
            << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        ASSERT_EQ(m_requests.size(), c.keepsTheQuestion ? 5u : 4u) << c.name;
        EXPECT_EQ(m_requests[2], post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=y")) << c.name;
        if (c.keepsTheQuestion) {
            EXPECT_EQ(m_requests[3], post("/AbortCLICommand.json", "PN0=Reason&PV0=ARUserDeclined")) << c.name;
        }
        EXPECT_EQ(m_requests.back(), kGoodBye) << c.name;
    }
}

// Each byte as a six-character escape, as the server sends output buffers.
std::string escaped(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes)
        text += std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
    return text;
}

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

TEST_F(RemoteConsole, AFileRequestIsServedOnlyForTheFileTheCommandNames) {
    const std::string report = std::string("PK\x03\x04\x1b[2J,:\n", 10);
    const std::string named = m_dir + "/report.zip";
    const std::string blanks = m_dir + "/my report.zip";
    const std::string elsewhere = m_dir + "/elsewhere";
    struct Case {
        const char* name;
        std::string fileWord;
        std::string asked;
    } served[] = {
        {"the named file", "file=" + named, named},
        {"a name with a blank", "file=" + blanks, blanks},
        {"a synonym of the keyword", "FILE=" + named, named},
    };
    for (const Case& c : served) {
        const auto r = runRemote(
            "127.0.0.1",
            {kWelcome, httpReply("{\"Result\":\"5\",\"ParamOut\":\"" + c.asked + "\"}"),
             httpReply("{\"OutputBuffer\":\"" + escaped(report) + "\",\"Result\":\"1\",\"ReturnCode\":\"0\"}"), kDone},
            {"ctrl", "all", "diag", c.fileWord});
        EXPECT_EQ(r.out, connected(m_address) + "\n   Generating diagnostic report...done\n\n") << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name;
        // The report's bytes are written as sent, control characters included.
        EXPECT_EQ(contents(c.asked), report) << c.name;
        ::unlink(c.asked.c_str());
    }
    struct Refused {
        const char* name;
        std::vector<std::string> words;
        std::string asked;
    } refused[] = {
        {"another path", {"ctrl", "all", "diag", "file=" + named}, elsewhere},
        {"a command without a file", {"ctrl", "all", "show"}, elsewhere},
        {"a path that only begins alike", {"ctrl", "all", "diag", "file=" + named}, named + ".sh"},
    };
    for (const Refused& c : refused) {
        const auto r = runRemote("127.0.0.1",
                                 {kWelcome, httpReply("{\"Result\":\"5\",\"ParamOut\":\"" + c.asked + "\"}"),
                                  httpReply("{\"OutputBuffer\":\"Aborted.\\n\",\"ReturnCode\":\"1\"}"), kDone},
                                 c.words);
        EXPECT_EQ(r.out, connected(m_address) + "\nError: The remote server asked to write \"" + c.asked +
                             "\", which the command does not name; nothing was written.\n\nAborted.\n")
            << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        ASSERT_EQ(m_requests.size(), 4u) << c.name;
        EXPECT_EQ(m_requests[2], post("/AbortCLICommand.json", "PN0=Reason&PV0=AROperationNotAllowed")) << c.name;
        EXPECT_FALSE(exists(c.asked)) << c.name;
    }
}

// A return code that is not a number would read as 0, a success: the reply
// is refused. So is a body announced past the limit, before any of it is
// taken in.
TEST_F(RemoteConsole, AGarbledReturnCodeOrAnOversizedBodyIsRefusedNotReadAsSuccess) {
    const std::string noAnswer = "\nError: No answer from the remote server at ";
    // A garbled return code is a reply that could not be read; a body past
    // the bound is never read, so no answer came.
    const struct {
        std::string reply;
        bool answered;
    } cases[] = {
        {httpReply("{\"OutputBuffer\":\"x\",\"ReturnCode\":\"abc\"}"), true},
        {httpReply("{\"OutputBuffer\":\"x\",\"ReturnCode\":\"1x\"}"), true},
        {httpReply("{\"OutputBuffer\":\"x\",\"ReturnCode\":\"\"}"), true},
        {"HTTP/1.0 200 OK\r\nContent-Length: 67108865\r\n\r\n{}", false},
    };
    for (const auto& c : cases) {
        const auto r = runRemote("127.0.0.1", {kWelcome, c.reply, kDone}, {"ctrl", "all", "show"});
        EXPECT_EQ(r.out, connected(m_address) + (c.answered ? unreadable(m_address) : noAnswer + m_address + "\n\n")) << c.reply;
        EXPECT_EQ(r.exitCode, 1) << c.reply;
    }
}

TEST_F(RemoteConsole, ServerTextCannotDriveTheTerminal) {
    const auto r = runRemote(
        "127.0.0.1",
        {httpReply("{\"Version\":\"7.1\x1b]0;owned\x07\"}"),
         httpReply("{\"Result\":\"6\",\"ParamOut\":\"\x1b[31m\x9b" "0mSure?\r \"}"),
         httpReply("{\"OutputBuffer\":\"" + escaped("\x1b[2JA\tB\r\n\x7f\xc2\x9b" "6n\x9b" "2J\xc3\xa9\n") +
                   "\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"),
         kDone},
        {"ld", "1", "delete"}, "y\n");
    EXPECT_EQ(r.out, "Connected to server at " + m_address + "\nServer version is 7.1?]0;owned?\n" +
                         "\n?[31m?0mSure?? \n?[2JA\tB?\n??6n?2J\xc3\xa9\n");
    EXPECT_EQ(r.exitCode, 0);
}

// One deadline per command: each command's requests end at it however slow
// the server, and the good-bye, whose reply is not read, waits on nothing.
TEST_F(RemoteConsole, ASlowOrSilentServerMeetsTheCommandDeadline) {
    const std::string noAnswer = "\nError: No answer from the remote server at ";
    const int silent = VEKTEST::ScriptedHttpServer::kSilent;
    const std::string late = httpReply("{\"OutputBuffer\":\"late\\n\",\"ReturnCode\":\"0\"}");
    struct Case {
        const char* name;
        std::string deadline;
        std::vector<std::string> words;
        std::vector<std::string> replies;
        std::vector<int> pace;
        std::string printed;
        int exitCode;
        double underSeconds;
    } cases[] = {
        {"a byte every 300 ms", "2", {"ctrl", "all", "show"}, {kWelcome, late, kDone}, {0, 300, 300},
         noAnswer + "@\n\n", 1, 4},
        {"never answers", "2", {"ctrl", "all", "show"}, {kWelcome, late, kDone}, {0, silent, silent},
         noAnswer + "@\n\n", 1, 4},
        {"two commands, neither answered", "2", {"ctrl", "all", "show;", "ctrl", "all", "show"},
         {kWelcome, late, late, kDone}, {0, silent, silent, silent}, noAnswer + "@\n\n" + noAnswer + "@\n\n", 1, 6},
        {"answers the command, not the good-bye", "5", {"ctrl", "all", "show"}, {kWelcome, late, kDone},
         {0, 0, silent}, "late\n", 0, 4},
    };
    for (const Case& c : cases) {
        VEKTEST::Options options;
        options.environment = {{"VEKCLI_SIM_REMOTE_DEADLINE", c.deadline}};
        options.prefix = VEKTEST::kWithinSeconds;
        const auto start = std::chrono::steady_clock::now();
        const auto r = runRemote("127.0.0.1", c.replies, c.words, "", c.pace, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::string printed = c.printed;
        for (std::string::size_type at; (at = printed.find('@')) != std::string::npos;)
            printed.replace(at, 1, m_address);
        EXPECT_EQ(r.out, connected(m_address) + printed) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_LT(took.count(), c.underSeconds) << c.name;
        // The good-bye is still sent.
        ASSERT_EQ(m_requests.size(), c.replies.size()) << c.name;
        EXPECT_EQ(m_requests.back(), kGoodBye) << c.name;
    }
}

// A greeting that gets no answer ends the run: no command is sent to the
// silent server, so three commands wait for one deadline, not four.
TEST_F(RemoteConsole, AnUnansweredGreetingEndsTheRunWithinOneDeadline) {
    const int silent = VEKTEST::ScriptedHttpServer::kSilent;
    VEKTEST::Options options;
    options.environment = {{"VEKCLI_SIM_REMOTE_DEADLINE", "2"}};
    options.prefix = VEKTEST::kWithinSeconds;
    const auto start = std::chrono::steady_clock::now();
    const auto r = runRemote("127.0.0.1", {kWelcome}, {"ctrl", "all", "show;", "version;", "ctrl", "all", "show"}, "",
                             {silent}, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.out, "\nError: No answer from the remote server at " + m_address + "\n\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_LT(took.count(), 3.5);
    EXPECT_EQ(m_requests, std::vector<std::string>{kGet});
}

// The greeting's time counts within the first command's deadline: a slow
// greeting leaves the first command only what is left of it.
TEST_F(RemoteConsole, TheGreetingCountsWithinTheFirstCommandsDeadline) {
    const int silent = VEKTEST::ScriptedHttpServer::kSilent;
    VEKTEST::Options options;
    options.environment = {{"VEKCLI_SIM_REMOTE_DEADLINE", "3"}};
    options.prefix = VEKTEST::kWithinSeconds;
    // About 2 s for the greeting's bytes, then a command nobody answers.
    const int pace = static_cast<int>(2000 / kWelcome.size());
    const auto start = std::chrono::steady_clock::now();
    const auto r = runRemote("127.0.0.1", {kWelcome, kDone, kDone}, {"ctrl", "all", "show"}, "", {pace, silent, 0},
                             options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.out, connected(m_address) + "\nError: No answer from the remote server at " + m_address + "\n\n");
    EXPECT_EQ(r.exitCode, 1);
    // Greeting and command end at the one deadline, not 3 s after the greeting.
    EXPECT_LT(took.count(), 4.5);
}

// A reply of 60 MiB of empty items is read and parsed within the command's
// deadline (read with copies per item it took close to a minute).
TEST_F(RemoteConsole, AHugeReplyIsParsedWithinTheCommandDeadline) {
    VEKTEST::Options options;
    options.environment = {{"VEKCLI_SIM_REMOTE_DEADLINE", "10"}};
    options.prefix = VEKTEST::kWithinSeconds;
    const auto start = std::chrono::steady_clock::now();
    const auto r = runRemote("127.0.0.1",
                             {kWelcome, httpReply("{\"ReturnCode\":\"0\"" + std::string(60u << 20, ',') + "}"), kDone},
                             {"ctrl", "all", "show"}, "", {}, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.out, connected(m_address));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LT(took.count(), 10);
}

TEST_F(RemoteConsole, RootIsStillNeededAfterTheGreeting) {
    VEKTEST::ScriptedHttpServer server("127.0.0.1", {kWelcome});
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    VEKTEST::Options nobody = unprivileged();
    nobody.input = "version\n";
    const VEKTEST::Outcome r = run({"-server", address}, nobody);
    EXPECT_EQ(r.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + connected(address) +
                         "ERROR: vekcli-sim must be run as root.\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(server.requests(), std::vector<std::string>{kGet});
}

// The host is a name when it begins with a letter, else a dotted IPv4
// address: a server on the IPv6 loopback is not reached.
TEST_F(RemoteConsole, HostIsANameOrADottedIPv4Address) {
    VEKTEST::ScriptedHttpServer server("::1", {kWelcome, kDone}, 2);
    const std::string address = "[::1]:" + std::to_string(server.port());
    const VEKTEST::Outcome r = run({"-server", address, "version"});
    EXPECT_EQ(r.out, "\nError: No answer from the remote server at " + address + "\n\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(server.requests().empty());

    VEKTEST::ScriptedHttpServer named(
        "127.0.0.1", {kWelcome, httpReply("{\"OutputBuffer\":\"v\\n\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"), kDone},
        20);
    const std::string byName = "localhost:" + std::to_string(named.port());
    const VEKTEST::Outcome local = run({"-server", byName, "version"});
    EXPECT_EQ(local.out, connected(byName) + "v\n");
    EXPECT_EQ(local.exitCode, 0);
}

// The port is cut to its low 16 bits: a server on port P is reached as
// P + 65536, and the address is shown as written.
TEST_F(RemoteConsole, APortPast16BitsReachesTheServerOnItsLow16Bits) {
    VEKTEST::ScriptedHttpServer server(
        "127.0.0.1", {kWelcome, httpReply("{\"OutputBuffer\":\"v\\n\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"), kDone});
    const std::string address = "127.0.0.1:" + std::to_string(server.port() + 65536);
    const VEKTEST::Outcome r = run({"-server", address, "version"});
    EXPECT_EQ(r.out, connected(address) + "v\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=version"), kGoodBye}));
}

// An unreachable server ends the run at the greeting, which says so: no
// command is tried and no good-bye sent.
TEST_F(RemoteConsole, AnUnreachableServerEndsTheRunAtTheGreeting) {
    int port;
    {
        VEKTEST::ScriptedHttpServer gone("127.0.0.1", {}, 1);
        port = gone.port();
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::string noAnswer = "\nError: No answer from the remote server at " + address + "\n\n";
    VEKTEST::Options bounded;
    bounded.prefix = VEKTEST::kWithinSeconds;
    VEKTEST::Outcome oneShot = run({"-server", address, "version;", "version"}, bounded);
    EXPECT_EQ(oneShot.out, noAnswer);
    EXPECT_EQ(oneShot.exitCode, 1);

    bounded.input = "version\nexit\n";
    VEKTEST::Outcome interactive = run({"-server", address}, bounded);
    EXPECT_EQ(interactive.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + noAnswer);
    EXPECT_EQ(interactive.exitCode, 1);
}

// At a terminal the end of the input (here the byte 0xff) ends the console
// at once with status 0, whatever the last command returned: no "exit"
// runs, nothing more goes to a remote server, not even the good-bye, and
// the terminal is back in line mode with echo.
TEST_F(RemoteConsole, EndOfInputAtATerminalEndsAtOnceWithStatusZeroAndSendsNothing) {
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"VEKCLI_SIM_SCENARIO", VEKTEST::kScenario},
        {"VEKCLI_SIM_STATE", m_dir + "/state.json"},
        {"VEKCLI_SIM_LOCKS", m_dir}};
    VEKTEST::ScriptedHttpServer server(
        "127.0.0.1",
        {kWelcome, httpReply("{\"OutputBuffer\":\"one\\n\",\"Result\":\"3\",\"ReturnCode\":\"1\"}"),
         httpReply("{\"Result\":\"2\",\"ReturnCode\":\"7\"}"), kDone},
        5);
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    const VEKTEST::TerminalOutcome remote = VEKTEST::runOnTerminal(
        VEKTEST::kSim, {"-server", address}, environment, {{"=> ", "ctrl all show\r"}, {"=> ", "\xff"}});
    EXPECT_NE(remote.screen.find("\r\none\r\n"), std::string::npos) << remote.screen;
    EXPECT_EQ(remote.exitCode, 0) << remote.screen;
    EXPECT_TRUE(remote.echoing);
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl all show")}));

    // Locally, after a command that failed.
    const VEKTEST::TerminalOutcome local = VEKTEST::runOnTerminal(
        VEKTEST::kSim, {}, environment, {{"=> ", "ctrl slot=9 show\r"}, {"=> ", "\xff"}});
    EXPECT_NE(local.screen.find("was not detected."), std::string::npos) << local.screen;
    EXPECT_EQ(local.exitCode, 0) << local.screen;
    EXPECT_TRUE(local.echoing);
}

// The end of the input reads as "exit", which goes to the server: once the
// server is gone, "exit" must still end the console instead of being read
// and refused again without end.
TEST_F(RemoteConsole, ExitEndsTheConsoleOnceTheServerIsGone) {
    VEKTEST::Options bounded;
    bounded.prefix = {"/usr/bin/timeout", "-s", "KILL", "10"};
    for (const char* input : {"version\n", "version\nquit\n", "version\nx\n"}) {
        const auto r = runRemote("127.0.0.1", {kWelcome}, {}, input, {}, bounded);
        const std::string noAnswer = "\nError: No answer from the remote server at " + m_address + "\n\n";
        EXPECT_EQ(r.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + connected(m_address) + "\n" +
                             noAnswer + noAnswer)
            << input;
        EXPECT_EQ(r.exitCode, 1) << input;
    }
}

// The end of piped input reads as "exit": it is sent once and ends the
// console whatever the server answers. A server that never confirms it
// would otherwise get "exit" after "exit" for as long as it answers, each
// under a fresh deadline.
TEST_F(RemoteConsole, EndOfPipedInputSendsOneExitAndEndsWhateverTheServerAnswers) {
    const std::string ok = httpReply("{\"OutputBuffer\":\"ok\\n\",\"Result\":\"0\",\"ReturnCode\":\"0\"}");
    const std::string failed = httpReply("{\"OutputBuffer\":\"ok\\n\",\"Result\":\"3\",\"ReturnCode\":\"1\"}");
    struct Case {
        const char* name;
        std::string reply;
        // A pause after each byte of every reply but the greeting's.
        int paceMs;
        int exitCode;
    } cases[] = {
        {"success", ok, 0, 0},
        {"an error", failed, 0, 1},
        // About a second a reply.
        {"a slow server", ok, 10, 0},
    };
    VEKTEST::Options bounded;
    bounded.prefix = VEKTEST::kWithinSeconds;
    bounded.input = "ctrl all show\n";
    for (const Case& c : cases) {
        std::vector<std::string> replies = {kWelcome};
        std::vector<int> pace = {0};
        for (int i = 0; i < 30; ++i) {
            replies.push_back(c.reply);
            pace.push_back(c.paceMs);
        }
        VEKTEST::ScriptedHttpServer server("127.0.0.1", replies, 20, pace, kGoodBye);
        const std::string address = "127.0.0.1:" + std::to_string(server.port());
        const auto r = run({"-server", address}, bounded);
        EXPECT_EQ(r.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + connected(address) + "\nok\nok\n")
            << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(server.requests(),
                  (std::vector<std::string>{kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl all show"),
                                            post("/BeginCLICommand.json", "PN0=Command&PV0=exit"), kGoodBye}))
            << c.name;
    }
}

} // namespace
