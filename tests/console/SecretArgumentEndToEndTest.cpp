// A secret argument through vekcli-sim when quoting and the ";" splitting of
// the command text cut it into pieces: no piece shows in what the console
// prints. A parameter file holding a secret that others can read is read
// without a warning; one reached through a link is not opened.

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-login.json";

const std::string kWrongPassword =
    "\nError: Invalid Password: You entered a wrong password for login or the new\n"
    "       password provided does not meet the complexity requirements as stated in\n"
    "       the description for set password.\n\n";
const std::string kMaskedSyntaxError = "\nError: Syntax error at \"********\"\n\n";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class SecretArgument : public Console {
protected:
    Outcome run(const std::vector<std::string>& args, Options options = Options()) {
        options.scenario = kScenario;
        return Console::run(args, options);
    }

    void expectNoPiece(const Outcome& outcome, const std::vector<std::string>& pieces) {
        for (const std::string& piece : pieces) {
            EXPECT_EQ(lowered(outcome.out).find(lowered(piece)), std::string::npos) << piece << " in " << outcome.out;
            EXPECT_EQ(lowered(outcome.err).find(lowered(piece)), std::string::npos) << piece << " in " << outcome.err;
        }
    }
};

TEST_F(SecretArgument, PiecesCutByQuotesAndSemicolonsAreMasked) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> pieces;
        std::string out;
    } cases[] = {
        // The quote inside ends the quoted value early; the rest is a word of its own.
        {"quote and blank", {"ctrl", "slot=0", "login", "user=crypto", "password=Ab\"cd S3CRtail"}, {"S3CRtail"},
         kMaskedSyntaxError},
        // A ";" inside the value is part of the password: no second command
        // is cut from it.
        {"semicolon", {"ctrl", "slot=0", "login", "user=crypto", "password=S3CRsemi;tail"}, {"S3CRsemi", "tail"},
         kWrongPassword + "You have 2 login attempt(s) remaining\n"},
        {"semicolon and equals", {"ctrl", "slot=0", "login", "user=crypto", "password=S3CRsemi;Tl7=x"},
         {"S3CRsemi", "Tl7"}, kWrongPassword + "You have 2 login attempt(s) remaining\n"},
        {"a piece as the first word", {"password=W0rd;Zq9Piece", "ctrl", "all", "show"}, {"W0rd", "Zq9Piece"},
         "\nError: Syntax error at \"password=********\"\n\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.out, c.out) << c.name;
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        expectNoPiece(outcome, c.pieces);
        ::unlink((m_dir + "/state.json").c_str());
    }
}

// A password equal to a word of the refusal's own text leaves that text as
// written: only what was typed is masked.
TEST_F(SecretArgument, ARefusalKeepsItsWordsEqualToThePassword) {
    for (const char* password : {"password=wrong", "password=login", "password=Login"}) {
        const Outcome outcome = run({"ctrl", "slot=0", "login", "user=crypto", password});
        EXPECT_EQ(outcome.out, kWrongPassword + "You have 2 login attempt(s) remaining\n") << password;
        EXPECT_EQ(outcome.exitCode, 1) << password;
        ::unlink((m_dir + "/state.json").c_str());
    }
}

// A secret belongs to the command that carries it: a value of another
// command of the same line equal to it is quoted back as typed.
TEST_F(SecretArgument, ASecretMasksNothingInAnotherCommandOfTheLine) {
    const Outcome outcome =
        run({"ctrl", "slot=0", "modify", "led=abc", ";", "ctrl", "slot=0", "modify", "ctrlpassword=abc"});
    EXPECT_EQ(outcome.out, "\nError: abc\n\n\nError: Invalid parameters.\n\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

// What a message quotes of the typed command still shows the secret masked:
// a piece the quote cut off the password, a value of the same command equal
// to it, and its echo of the command line. The message's own words stay.
TEST_F(SecretArgument, WhatAMessageQuotesOfTheSecretStaysMaskedAndItsOwnWordsStay) {
    const std::string notLoggedIn =
        "\nError: This operation is not supported with the current configuration. Use the \n"
        "       \"show\" command on devices to show additional details about the\n"
        "       configuration.\n"
        "       Reason: Not logged in\n\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"a piece quoted back", {"ctrl", "slot=0", "login", "password=Ab\"c user=Zq9Piece"},
         "\nError: Invalid parameters. user - ******** Encryption has been logged out.\n\n" + notLoggedIn},
        {"a value of the same command", {"ctrl", "slot=0", "login", "user=Zq9Piece", "password=Zq9Piece"},
         "\nError: Invalid parameters. user - ******** Encryption has been logged out.\n\n" + notLoggedIn},
        {"the echo of the line", {"ctrl", "slot=0", "modify", "led=Zq9Piece", "ctrlpassword=Zq9Piece"},
         "\nCommand Line Entered: \n   controller slot=\"0\" modify ******** ctrlpassword=********\n"
         "\nError: \"ctrlpassword\"  See help for usage.\n\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.out, c.out) << c.name;
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        expectNoPiece(outcome, {"Zq9Piece"});
    }
}

// The debug log carries no typed value, only operation names and returns;
// beside it the refusal keeps its words equal to the password.
TEST_F(SecretArgument, TheDebugLogAndTheRefusalKeepTheirWordsEqualToThePassword) {
    const Outcome outcome = run({"-debuglog", "ctrl", "slot=0", "login", "user=crypto", "password=login"});
    EXPECT_NE(outcome.out.find("] Performing Operation:  OPERATION_WRITE_SET_ENCRYPTION_LOGIN\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("] ATTR_NAME_OPERATION_NAME = OPERATION_WRITE_SET_ENCRYPTION_LOGIN\n"),
              std::string::npos);
    EXPECT_NE(outcome.out.find(kWrongPassword), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("********"), std::string::npos);
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST_F(SecretArgument, ParameterFileLinePiecesAreMasked) {
    const std::string parameters = file("secret.txt", "password=Qx\"9 P1ecetail\n");
    ::chmod(parameters.c_str(), 0600);
    Options options;
    options.captureErr = true;
    Outcome outcome = run({"ctrl", "slot=0", "login", "user=crypto", "-configfile", parameters}, options);
    EXPECT_EQ(outcome.out, kMaskedSyntaxError);
    EXPECT_EQ(outcome.err, "");
    expectNoPiece(outcome, {"P1ecetail"});
}

// A secret's line past 511 characters goes on in a piece read as a line of
// its own; what the refusal quotes of that piece is the secret's, masked.
TEST_F(SecretArgument, TheCutOffTailOfAParameterFileSecretIsMasked) {
    const std::string parameters = file("long.txt", "password=" + std::string(502, 'B') + "TailPart7=Secret7\n");
    ::chmod(parameters.c_str(), 0600);
    Options options;
    options.captureErr = true;
    const Outcome outcome = run({"-configfile", parameters, "ctrl", "slot=0", "login", "user=crypto"}, options);
    EXPECT_EQ(outcome.out, kMaskedSyntaxError);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exitCode, 1);
    expectNoPiece(outcome, {"TailPart7", "Secret7", "BBBB"});
}

// A parameter file that others can read is read like any other: no
// warning, and the command runs. One reached through a link is not opened.
TEST_F(SecretArgument, ExposedParameterFileRunsWithoutAWarning) {
    const std::string readable = file("readable.txt", "password=Quill#Fern204\n");
    const std::string owned = file("owned.txt", "password=Quill#Fern204\n");
    const std::string plain = file("plain.txt", "user=crypto\n");
    ::chmod(readable.c_str(), 0644);
    ::chmod(owned.c_str(), 0600);
    ::chmod(plain.c_str(), 0644);
    const std::string link = m_dir + "/link.txt";
    ASSERT_EQ(::symlink(owned.c_str(), link.c_str()), 0);
    Options options;
    options.captureErr = true;
    const Outcome linked = run({"ctrl", "slot=0", "login", "user=crypto", "-configfile", link}, options);
    EXPECT_EQ(linked.out, "ERROR: Cannot open " + link + "\n");
    EXPECT_EQ(linked.err, "");
    EXPECT_EQ(linked.exitCode, ELOOP);
    for (const std::string& parameters : {readable, owned}) {
        Outcome outcome = run({"ctrl", "slot=0", "login", "user=crypto", "-configfile", parameters}, options);
        EXPECT_EQ(outcome.err, "") << parameters;
        // The right password logs in: the command ran.
        EXPECT_EQ(outcome.out, "") << parameters;
        EXPECT_EQ(outcome.exitCode, 0) << parameters;
        expectNoPiece(outcome, {"Quill#Fern204"});
    }
    Outcome noSecret = run({"ctrl", "slot=0", "login", "-configfile", plain}, options);
    EXPECT_EQ(noSecret.err, "");
}

// The password is blanked in the process's arguments before the scenario and
// the state are read: while the run waits for a state lock another run holds,
// its command line shows no secret.
TEST_F(SecretArgument, ArgumentsAreBlankedBeforeTheStateIsWaitedFor) {
    const std::string lock = m_dir + "/state.json.lock";
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Options options;
    options.scenario = kScenario;
    Started run = start({"ctrl", "slot=0", "login", "user=crypto", "password=Quill#Fern204"}, options);
    // The run waits once the program holds the lock file open (before it
    // starts, the forked test still has the lock open too).
    const bool waiting = holdsOpen(run, lock);
    const std::string proc = "/proc/" + std::to_string(run.pid);
    std::ifstream cmdline(proc + "/cmdline");
    std::ostringstream text;
    text << cmdline.rdbuf();
    const std::string commandLine = text.str();
    EXPECT_TRUE(waiting);
    EXPECT_NE(commandLine.find("user=crypto"), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find("Quill"), std::string::npos) << commandLine;
    ::close(held);
    const Outcome outcome = finish(run);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exitCode, 0);
}

} // namespace
