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
                              kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl%20slot%3D%221%22%20show"), kGoodBye}));
}

TEST_F(RemoteConsole, QuestionAnsweredByContinueOverIPv6) {
    const auto r = runRemote(
        "::1",
        {kWelcome, httpReply("{\"Result\":6,\"ParamOut\":\"Continue? (y/n) \",\"ReturnCode\":0}"),
         httpReply("{\"OutputBuffer\":\"Deleted.\\n\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"), kDone},
        {"ld", "1", "delete", "label=a&PN1=b+c%"}, "y\n");
    EXPECT_EQ(r.out, connected(m_address) + "\nContinue? (y/n) \nDeleted.\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m_requests, (std::vector<std::string>{
                              kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ld%201%20delete%20label%3D%22a%26PN1%3Db%2Bc%25%22"),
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
    EXPECT_EQ(m_requests[2], post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=a%20b%26c"));
    EXPECT_EQ(m_requests[3], post("/ContinueCLICommand.json", "PN0=ParamIn&PV0=Pa%3Dss%2B1"));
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
         "ARFileOpenFailed%2C", "", "/nonexistent-dir/report.zip"},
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
    } cases[] = {
        {"no ReturnCode gives 0", "{\"Result\":\"3\",\"OutputBuffer\":\"E\\n\"}", 0},
        {"unquoted numbers", "{\"Result\":3,\"OutputBuffer\":\"E\\n\",\"ReturnCode\": 1}", 1},
        // A result the console does not know ends the command.
        {"unknown result", "{\"Result\":\"42\",\"OutputBuffer\":\"E\\n\",\"ReturnCode\":\"1\"}", 1},
        {"negative result", "{\"Result\":\"-1\",\"OutputBuffer\":\"E\\n\"}", 0},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1", {httpReply("{\"Name\":\"x\"}"), httpReply(c.reply), kDone},
                                 {"ctrl", "all", "show"});
        // Without "Version" the greeting prints nothing.
        EXPECT_EQ(r.out, "E\n") << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(m_requests.size(), 3u) << c.name;
    }
}

TEST_F(RemoteConsole, InteractiveSessionEndsWhenTheServerSaysExit) {
    const auto r = runRemote("::1",
                             {kWelcome, httpReply("{\"OutputBuffer\":\"one\\n\",\"ReturnCode\":\"1\"}"),
                              httpReply("{\"Result\":\"2\"}"), kDone},
                             {}, "ctrl all show\nexit\n");
    EXPECT_EQ(r.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\n" + connected(m_address) +
                         "\none\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m_requests, (std::vector<std::string>{kGet, post("/BeginCLICommand.json", "PN0=Command&PV0=ctrl%20all%20show"),
                                                    post("/BeginCLICommand.json", "PN0=Command&PV0=exit"), kGoodBye}));
}

TEST_F(RemoteConsole, FailedExchangesAreErrors) {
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
        {"not a JSON object", {kWelcome, httpReply("{\"Result\":\"0\"}\n"), kDone}, "", 3, ""},
        {"no reply body", {kWelcome, "HTTP/1.0 200 OK\r\n\r\n", kDone}, "", 3, ""},
        {"a broken head", {kWelcome, "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\n{}", kDone}, "", 3, ""},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1", c.replies, {"ld", "1", "delete"}, c.input);
        EXPECT_EQ(r.out, connected(m_address) + c.printedBeforeError + noAnswer + m_address + "\n\n") << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(m_requests.size(), c.requests) << c.name;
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

TEST_F(RemoteConsole, MalformedRepliesAreRefused) {
    const std::string noAnswer = "\nError: No answer from the remote server at ";
    const char* const replies[] = {
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"abc\"}",
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"2147483648\"}",
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"2\"}",
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"-1\"}",
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"1x\"}",
        "{\"OutputBuffer\":\"x\",\"ReturnCode\":\"\"}",
        "{\"OutputBuffer\":\"x\",\"Extra\":{\"a\":\"1\"}}",
        "{\"OutputBuffer\":\"x\",\"List\":[1]}",
    };
    for (const char* reply : replies) {
        const auto r = runRemote("127.0.0.1", {kWelcome, httpReply(reply), kDone}, {"ctrl", "all", "show"});
        EXPECT_EQ(r.out, connected(m_address) + noAnswer + m_address + "\n\n") << reply;
        EXPECT_EQ(r.exitCode, 1) << reply;
    }
    const std::string greetings[] = {
        httpReply("{\"Version\":\"7\",\"Nested\":{}}"),
        "HTTP/1.0 200 OK\r\nContent-Length: 67108865\r\n\r\n{}",
    };
    for (const std::string& greeting : greetings) {
        const auto r = runRemote("127.0.0.1", {greeting}, {"ctrl", "all", "show"});
        EXPECT_EQ(r.out, "ERROR: Cannot connect to remote server at " + m_address + "\n") << greeting;
        EXPECT_EQ(r.exitCode, 1) << greeting;
    }
}

TEST_F(RemoteConsole, ServerTextCannotDriveTheTerminal) {
    const auto r = runRemote(
        "127.0.0.1",
        {httpReply("{\"Version\":\"7.1\x1b]0;owned\x07\"}"),
         httpReply("{\"Result\":\"6\",\"ParamOut\":\"\x1b[31mSure?\r \"}"),
         httpReply("{\"OutputBuffer\":\"" + escaped("\x1b[2JA\tB\r\n\x7f\xc2\x9b" "6n\xc3\xa9\n") +
                   "\",\"Result\":\"0\",\"ReturnCode\":\"0\"}"),
         kDone},
        {"ld", "1", "delete"}, "y\n");
    EXPECT_EQ(r.out, "Connected to server at " + m_address + "\nServer version is 7.1?]0;owned?\n" +
                         "\n?[31mSure?? \n?[2JA\tB?\n??6n\xc3\xa9\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(RemoteConsole, ASlowOrSilentServerMeetsTheCommandDeadline) {
    VEKTEST::Options shortDeadline;
    shortDeadline.environment = {{"VEKCLI_SIM_REMOTE_DEADLINE", "2"}};
    const std::string noAnswer = "\nError: No answer from the remote server at ";
    struct Case {
        const char* name;
        int pace;
    } cases[] = {
        {"a byte every 300 ms", 300},
        {"never answers", VEKTEST::ScriptedHttpServer::kSilent},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto r = runRemote("127.0.0.1", {kWelcome, httpReply("{\"OutputBuffer\":\"late\\n\"}"), kDone},
                                 {"ctrl", "all", "show"}, "", {0, c.pace, 0}, shortDeadline);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.out, connected(m_address) + noAnswer + m_address + "\n\n") << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_LT(seconds, 10) << c.name;
    }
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

TEST_F(RemoteConsole, UnreachableServerEndsTheProcess) {
    int port;
    {
        VEKTEST::ScriptedHttpServer gone("127.0.0.1", {}, 1);
        port = gone.port();
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    VEKTEST::Outcome oneShot = run({"-server", address, "version"});
    EXPECT_EQ(oneShot.out, "ERROR: Cannot connect to remote server at " + address + "\n");
    EXPECT_EQ(oneShot.exitCode, 1);

    VEKTEST::Options options;
    options.input = "version\n";
    VEKTEST::Outcome interactive = run({"-server", address}, options);
    EXPECT_EQ(interactive.out, "Vektrix CLI 5.30.6.0\nConnecting to Remote Server ...\nERROR: Cannot connect to remote "
                               "server at " + address + "\n");
    EXPECT_EQ(interactive.exitCode, 1);
}

} // namespace
