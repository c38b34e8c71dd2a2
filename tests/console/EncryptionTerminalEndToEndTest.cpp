// Encryption secrets through vekcli-sim at a terminal and in the debug log:
// the setup password typed at the prompt is not echoed, the interactive
// console does not recall a line that held a password, and apart from the
// master key information block no typed secret shows in output, in the
// -debuglog output or in the state file.

#include "tests/console/ConsoleFixture.h"
#include "tests/console/TerminalRun.h"

#include <termios.h>

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;
using VEKTEST::TerminalOutcome;

// Ends in a slash; the scenario file name is appended to it.
const std::string kScenarios = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";
// Bare values, because they are used after a keyword, as typed keys and as search texts.
const std::string kPassword = "Birch#4wood";
const std::string kKey = "Meadow-Key-0042";

// Counts matches that do not overlap, since the search resumes behind each one: "aa" occurs twice
// in "aaaa". The part must not be empty, or the position would never advance and the loop would
// not end.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The tests mix runs at a terminal with piped ones. Both work on the state file in the test's
// directory, so a change made at the terminal can be checked by a plain run afterwards.
class EncryptionTerminal : public Console {
protected:
    // A step pairs a text to wait for with the keys to send once it shows. The keys end in "\r",
    // which is what the Enter key sends. Scenario, state and lock paths are passed through the
    // environment.
    TerminalOutcome onTerminal(const std::vector<std::string>& args, const std::string& scenario,
                               const std::vector<VEKTEST::TerminalStep>& steps) {
        return VEKTEST::runOnTerminal(VEKTEST::kSim, args,
                                      {{"VEKCLI_SIM_SCENARIO", kScenarios + scenario},
                                       {"VEKCLI_SIM_STATE", m_dir + "/state.json"},
                                       {"VEKCLI_SIM_LOCKS", m_dir}},
                                      steps);
    }
    Outcome piped(const std::vector<std::string>& args, const std::string& scenario) {
        Options options;
        options.scenario = kScenarios + scenario;
        return run(args, options);
    }
};

TEST_F(EncryptionTerminal, PromptedSetupPasswordIsNotEchoedAndLogsInLater) {
    const TerminalOutcome setup =
        onTerminal({"ctrl", "slot=0", "enableencryption", "encryption=on", "accept=yes", "masterkey=" + kKey},
                   "encryption-setup.json",
                   {{"Password: ", kPassword + "\r"}, {"Password: ", kPassword + "\r"}});
    EXPECT_EQ(setup.exitCode, 0) << setup.screen;
    EXPECT_EQ(setup.screen.find(kPassword), std::string::npos) << setup.screen;
    // The master key was given as an argument and may show exactly once, in the information block
    // that the next check looks for.
    EXPECT_EQ(occurrences(setup.screen, kKey), 1u) << setup.screen;
    EXPECT_NE(setup.screen.find("Master Key: " + kKey), std::string::npos) << setup.screen;
    const std::string saved = savedState();
    // An empty state would pass the two searches below without proving anything.
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved.find(kPassword), std::string::npos);
    EXPECT_EQ(saved.find(kKey), std::string::npos);
    // Proves that the password typed blindly at both prompts is the one the controller stored.
    const Outcome login = piped({"ctrl", "slot=0", "login", "user=crypto", "password=" + kPassword},
                                "encryption-setup.json");
    EXPECT_EQ(login.out, "");
    EXPECT_EQ(login.exitCode, 0);
}

TEST_F(EncryptionTerminal, ALineHoldingAPasswordIsNotRecalled) {
    // "version" is remembered; the login line after it is not, so the up
    // key brings back "version" and no second login runs.
    const TerminalOutcome session =
        onTerminal({}, "encryption-login.json",
                   {{"=> ", "version\r"},
                    {"=> ", "ctrl slot=0 login user=crypto password=Quill#Fern204\r"},
                    {"=> ", "\x1b[A"},
                    {"version", "\r"},
                    {"=> ", "exit\r"}});
    EXPECT_EQ(session.exitCode, 0) << session.screen;
    // Only the keys typed show the password.
    EXPECT_EQ(occurrences(session.screen, "Quill#Fern204"), 1u) << session.screen;
    // One version text comes from the typed command and one from the recalled line. Had the login
    // line been recalled instead, the wait for "version" after the up key would not have matched a
    // recalled line, and only one version text would show.
    EXPECT_EQ(occurrences(session.screen, "ZELTAPI Version"), 2u) << session.screen;
}

// The recovery answer resets the password: it is typed without echo, so the
// secret is not shown, in the layout of a question: a line feed before it
// and one after the reply.
TEST_F(EncryptionTerminal, RecoveryAnswerIsASecretKeptOffTheScreenInTheQuestionLayout) {
    const Outcome stored = piped({"ctrl", "slot=0", "setrecoveryparams", "question=Name of the first ferry you sailed on",
                                  "answer=Marigold Crossing Seven", "user=crypto", "password=Keeper#Vault42"},
                                 "encryption-maintenance.json");
    // Without a stored question the recovery below would be refused, so the test stops here if
    // storing it failed.
    ASSERT_EQ(stored.exitCode, 0) << stored.out;
    const std::string fresh = "NewKeeper#Vault7";
    const TerminalOutcome recovered =
        onTerminal({"ctrl", "slot=0", "recoverpassword"}, "encryption-maintenance.json",
                   {{"Answer: ", "Marigold Crossing Seven\r"},
                    {"Enter New Password: ", fresh + "\r"},
                    {"Re-enter New Password: ", fresh + "\r"}});
    EXPECT_EQ(recovered.exitCode, 0) << recovered.screen;
    // The first word of the answer is enough to search for, so a partial echo is caught as well.
    EXPECT_EQ(recovered.screen.find("Marigold"), std::string::npos) << recovered.screen;
    EXPECT_EQ(recovered.screen.find(fresh), std::string::npos) << recovered.screen;
    // A terminal shows each line feed as "\r\n", so this text differs from what a piped run
    // prints. The line break after "Answer: " comes from the console, as the typed Enter is not
    // echoed.
    EXPECT_NE(recovered.screen.find("\r\nquestion: Name of the first ferry you sailed on\r\nAnswer: \r\nEnter New Password: "),
              std::string::npos)
        << recovered.screen;
}

TEST_F(EncryptionTerminal, DebugLogShowsNoTypedSecret) {
    // Here the password is an argument, not typed at a prompt, so the only place it could show is
    // the output itself, debug log included.
    const Outcome setup =
        piped({"-debuglog", "ctrl", "slot=0", "enableencryption", "encryption=on", "accept=yes", "masterkey=" + kKey,
               "password=" + kPassword},
              "encryption-setup.json");
    EXPECT_EQ(setup.exitCode, 0) << setup.out;
    EXPECT_EQ(setup.out.find(kPassword), std::string::npos) << setup.out;
    // One occurrence even with the debug log on: the information block shows the key, the log must
    // not repeat it.
    EXPECT_EQ(occurrences(setup.out, kKey), 1u) << setup.out;
    EXPECT_NE(setup.out.find("Master Key: " + kKey + "\n"), std::string::npos);
    const std::string newKey = "Orchard-Key-77";
    // Changes the master key on the controller set up above, logging in with the password chosen
    // there. The new key follows the same rule as the first.
    const Outcome rekey = piped({"-debuglog", "ctrl", "slot=0", "setmasterkey", "masterkey=" + newKey, "user=crypto",
                                 "password=" + kPassword},
                                "encryption-setup.json");
    EXPECT_EQ(rekey.out.find(kPassword), std::string::npos) << rekey.out;
    EXPECT_EQ(occurrences(rekey.out, newKey), 1u) << rekey.out;
    EXPECT_NE(rekey.out.find("Master Key: " + newKey + "\n"), std::string::npos) << rekey.out;
    // Checked after both runs, so the state must hold neither the old key nor the new one.
    for (const std::string& secret : {kPassword, kKey, newKey})
        EXPECT_EQ(savedState().find(secret), std::string::npos) << secret;
}

// A signal the console handles, while a one-shot run asks for a password
// with the echo off, leaves the terminal echoing again as the run ends.
TEST_F(EncryptionTerminal, ASignalAtAOneShotPasswordPromptLeavesTheTerminalEchoing) {
    // Each pass starts from the fresh scenario, because the state file is removed at its end.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Adds the signal number to any failure message, as the checks are the same in all three
        // passes.
        SCOPED_TRACE(signal);
        int master = -1;
        int slave = -1;
        // The terminal is opened here and not by onTerminal() because the test needs the slave
        // side itself, to read its settings during the prompt and after the child has ended.
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child becomes leader of a new session before it takes the slave as its controlling
        // terminal; only a session leader can do so. Input and output then both go to that
        // terminal.
        if (child == 0) {
            ::close(master);
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            // Error output is discarded, so the screen read by the parent holds standard output
            // and terminal echo only.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::setenv("VEKCLI_SIM_SCENARIO", (kScenarios + "encryption-setup.json").c_str(), 1);
            ::setenv("VEKCLI_SIM_STATE", (m_dir + "/state.json").c_str(), 1);
            ::setenv("VEKCLI_SIM_LOCKS", m_dir.c_str(), 1);
            // No password is among the arguments, which is what makes the command stop at the
            // prompt.
            VEKTEST::execWords({VEKTEST::kSim},
                               {"ctrl", "slot=0", "enableencryption", "encryption=on", "accept=yes",
                                "masterkey=" + kKey});
        }
        std::string screen;
        // Reading goes on until the prompt shows, the terminal gives no more, or 60 seconds have
        // passed. The deadline is looked at between reads.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (screen.find("Password: ") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               VEKTEST::readTerminal(master, screen)) {
        }
        // The signal must arrive while the prompt is waiting; sent earlier, it would not test the
        // restoring of the echo.
        ASSERT_NE(screen.find("Password: "), std::string::npos) << screen;
        struct termios asking;
        ASSERT_EQ(::tcgetattr(slave, &asking), 0);
        // Confirms that the echo is off at this moment. Otherwise the check after the signal would
        // hold even if nothing had been restored.
        EXPECT_EQ(asking.c_lflag & ECHO, 0u);
        ::kill(child, signal);
        // Waiting for the child first ensures that its cleanup is over before the settings are
        // read again.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must end through its own exit and not be killed by the signal. Its exit code
        // is the plain signal number, for example 15 for SIGTERM or 2 for SIGINT.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), signal);
        // The parent still holds the slave open, so the settings the child left behind can be read
        // after its end.
        struct termios after;
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
        ::close(master);
        ::close(slave);
        ::unlink((m_dir + "/state.json").c_str());
    }
}

} // namespace
