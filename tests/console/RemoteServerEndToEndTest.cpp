// Runs vekcli-sim with "-server" against a scripted loopback server and
// compares the requests it received, what the console printed and its exit
// code.

#include <gtest/gtest.h>

#include <string>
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
                               const std::vector<std::string>& words, const std::string& input = "") {
        VEKTEST::ScriptedHttpServer server(bind, replies);
        m_address = (bind == "::1" ? "[::1]:" : bind + ":") + std::to_string(server.port());
        std::vector<std::string> args = {"-server", m_address};
        args.insert(args.end(), words.begin(), words.end());
        VEKTEST::Options options;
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
    } cases[] = {
        {"declined", "{\"Result\":\"6\",\"ParamOut\":\"Sure? \"}", "n\n", "ARUserDeclined", "\nSure? \n"},
        {"file that cannot be opened", "{\"Result\":\"5\",\"ParamOut\":\"/nonexistent-dir/report.zip\"}", "",
         "ARFileOpenFailed%2C", ""},
        {"file name needed", "{\"Result\":\"5\",\"ParamOut\":\"\"}", "", "ARFileNameNeeded", ""},
    };
    for (const Case& c : cases) {
        const auto r = runRemote("127.0.0.1",
                                 {kWelcome, httpReply(c.beginReply),
                                  httpReply("{\"OutputBuffer\":\"Aborted.\\n\",\"ReturnCode\":\"1\"}"), kDone},
                                 {"diag", "file=x"}, c.input);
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
