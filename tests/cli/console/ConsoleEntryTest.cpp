// The parameter file, the plain line reader and the runner's answers to a
// command's questions, over a scripted command.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/console/CommandRunner.h"
#include "cli/console/ConsoleMain.h"
#include "core/SecretAttributes.h"

namespace {

// A parameter file holding the text; removed again by the caller.
std::string parameterFile(const std::string& text) {
    char path[] = "/tmp/vekcli-params-XXXXXX";
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    return path;
}

std::FILE* textInput(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

TEST(ParameterFile, MergesWholeWordsSoNoOtherParameterOrQuotedValueIsCut) {
    struct Row {
        const char* name;
        std::string command, file, merged;
    };
    const Row rows[] = {
        {"appended", "ctrl slot=1 create", "raid=5\n", "ctrl slot=1 create raid=\"5\""},
        {"replaced with its blank", "ctrl create raid=\"1\" size=\"max\"", "raid=5\n",
         "ctrl create  raid=\"5\" size=\"max\""},
        {"alone", "", "password=abc\r\n", " password=\"abc\""},
        {"another key's tail is no match", "login spassword=\"a\"", "password=b\n",
         "login spassword=\"a\" password=\"b\""},
        {"a quoted stretch goes whole", "login password=\"old one\" x", "password=new\n",
         "login  password=\"new\" x"},
        {"a key read with a leading blank matches at its blank", "ctrl create raid=\"1\" size=\"max\"", " raid=0\n",
         "ctrl create  raid=\"0\" size=\"max\""},
        {"not inside quotes", "create logicaldrivelabel=\"a raid=1\"", "raid=5\n",
         "create logicaldrivelabel=\"a raid=1\" raid=\"5\""},
        {"malformed lines skipped", "show", "\nbad\na=b=c\nraid=5\n", "show raid=\"5\""},
        {"a line past 511 characters goes in pieces", "show", "raid=" + std::string(600, 'x') + "\n",
         "show raid=\"" + std::string(506, 'x') + "\""},
        {"a piece ends at a NUL", "show", std::string("raid=5\0junk=1\n", 14), "show raid=\"5\""},
        // A quote typed inside a value is the value's own: the words after it stay.
        {"a quote inside a typed value", VEKCLI::QuotedWord("logicaldrivelabel=a\"b") + " raid=\"1\"",
         "logicaldrivelabel=new\n", " logicaldrivelabel=\"new\" raid=\"1\""},
        {"a quote inside an earlier typed value", VEKCLI::QuotedWord("logicaldrivelabel=a\"b") + " raid=\"1\"",
         "raid=5\n", VEKCLI::QuotedWord("logicaldrivelabel=a\"b") + "  raid=\"5\" "},
    };
    for (const Row& r : rows) {
        const std::string path = parameterFile(r.file);
        std::string command = r.command;
        EXPECT_EQ(VEKCLI::_ReadConfigFile(path, command), 0) << r.name;
        EXPECT_EQ(command, r.merged) << r.name;
        ::unlink(path.c_str());
    }
    // The passwords read are masked in what later tests of this process print.
    Core::ForgetSecretArguments();
    std::string command;
    EXPECT_EQ(VEKCLI::_ReadConfigFile("/nonexistent/params", command), ENOENT);
    EXPECT_EQ(VEKCLI::_addQuotes("name=My Array"), "name=\"My Array\"");
    EXPECT_EQ(VEKCLI::_addQuotes("a=b=c"), "a=\"b=c\"");
    EXPECT_EQ(VEKCLI::_addQuotes("show"), "show");
}

// A parameter-file line is never cut into commands: not at a ";" of its
// key, nor where a line past 511 characters goes on in a second piece.
TEST(ParameterFile, NoSemicolonOfALineNorThePieceOfACutLineStartsACommand) {
    const std::string injected = ";ctrl all modify forced drivewritecache=enable";
    const struct Row {
        std::string file, word;
    } rows[] = {
        {"logicaldrivelabel=" + std::string(493, 'A') + injected + "\n", injected.substr(0, 39) + "=\"enable\""},
        {"x" + injected + "\n", "x" + injected.substr(0, 39) + "=\"enable\""},
        {"a\"b;c=d\n", "a\"b;c=\"d\""},
    };
    for (const Row& r : rows) {
        const std::string path = parameterFile(r.file);
        std::string command = "ctrl slot=0 ld 1 modify";
        EXPECT_EQ(VEKCLI::_ReadConfigFile(path, command), 0);
        const std::vector<std::string> commands = VEKCLI::SplitCommands(command);
        ASSERT_EQ(commands.size(), 1u) << r.file;
        EXPECT_NE(commands[0].find(r.word), std::string::npos) << commands[0];
        ::unlink(path.c_str());
    }
}

// A line past 511 characters goes on in pieces read as lines of their own;
// every piece that goes on a secret's line is that secret's too, however
// many pieces it takes, and what a typed text quotes of it is masked. The
// pieces of any other cut line, and the line after a secret, stay as typed.
TEST(ParameterFile, ThePiecesThatGoOnACutSecretLineAreMaskedNotEchoed) {
    const struct Row {
        const char* name;
        std::string file;
        std::string typed, shown;
        // Words the command log shows masked, and those it shows as typed.
        std::vector<std::string> hidden, kept;
    } rows[] = {
        {"a tail", "password=" + std::string(502, 'B') + "TailPart7=Secret7\n",
         "Syntax error at \"tailpart7\" and Secret7", "Syntax error at \"********\" and ********",
         {"TailPart7", "Secret7"}, {}},
        {"a piece after a piece", "password=" + std::string(502, 'C') + "Mid9=" + std::string(506, 'D') + "End3=Zq5\n",
         "at \"end3\" or \"mid9\"", "at \"********\" or \"********\"", {"Mid9", "End3", "Zq5"}, {}},
        {"another key's tail", "label=" + std::string(505, 'L') + "Tail8=Kept8\n", "at \"tail8\"", "at \"tail8\"", {},
         {"Tail8=\"Kept8\""}},
        {"the next line", "password=Zq7\nNext6=Kept6\n", "at \"next6\" Zq7", "at \"next6\" ********", {"Zq7"},
         {"Next6=\"Kept6\""}},
    };
    for (const Row& r : rows) {
        const std::string path = parameterFile(r.file);
        std::string command = "ctrl slot=0 login user=\"crypto\"";
        EXPECT_EQ(VEKCLI::_ReadConfigFile(path, command), 0) << r.name;
        Core::ScopeSecretArguments(command);
        EXPECT_EQ(Core::withoutSecretPieces(r.typed), r.shown) << r.name;
        const std::string logged = Core::loggableCommandLine(command);
        for (const std::string& word : r.hidden)
            EXPECT_EQ(logged.find(word), std::string::npos) << r.name << ": " << word;
        for (const std::string& word : r.kept)
            EXPECT_NE(logged.find(word), std::string::npos) << r.name << ": " << word;
        Core::ForgetSecretArguments();
        ::unlink(path.c_str());
    }
}

// The one-shot command text is cut at a ";" only outside a value and
// outside double quotes; the value reaches its command whole.
TEST(ArgumentScan, ValuesKeepTheirSemicolonsWhenTheCommandTextIsCut) {
    struct Row {
        std::vector<std::string> words;
        std::vector<std::string> commands;
    };
    const Row rows[] = {
        {{"ctrl", "slot=1", "show;", "ctrl", "slot=2", "show"}, {"ctrl slot=\"1\" show", " ctrl slot=\"2\" show"}},
        {{"version;"}, {"version", ""}},
        {{"label=a;b", "x"}, {"label=\"a;b\" x"}},
        {{"label=\"a;b\";c"}, {"label=\"\"a;b\";c\""}},
        {{"label=a\";b", "x;", "y"}, {"label=\"a\";b\" x", " y"}},
        {{"\"a;b\"", "c;d"}, {"\"a;b\" c", "d"}},
        {{"ctrl slot=0 show; version"}, {"ctrl slot=\"0 show; version\""}},
    };
    for (const Row& r : rows) {
        std::string command;
        for (const std::string& word : r.words)
            command += (command.empty() ? "" : " ") + VEKCLI::QuotedWord(word);
        EXPECT_EQ(VEKCLI::SplitCommands(command), r.commands) << command;
    }
}

// Process listings show the argument vector: an argument holding
// "password=" anywhere, or another secret's value, is blanked in it.
TEST(ArgumentScan, BlanksSecretArgumentsInTheArgumentVector) {
    struct Row {
        std::string argument;
        bool blanked;
    };
    const Row rows[] = {
        {"password=abc", true},    {"name=xpassword=1", true}, {"oldpassword=b c", true},
        {"answer=elk", true},      {"slot=1", false},          {"Password", false},
        {"\"password\"=abc", true}, {"\"ANSWER\"=elk", true},
    };
    for (const Row& r : rows) {
        std::vector<char> argument(r.argument.begin(), r.argument.end());
        argument.push_back('\0');
        char program[] = "vekcli";
        char reset[] = "-reset";
        char* argv[] = {program, argument.data(), reset, nullptr};
        // The reset request without a node or type ends the scan at once.
        EXPECT_EQ(VEKCLI::Main(3, argv), 1) << r.argument;
        EXPECT_EQ(std::string(argument.data()), r.blanked ? std::string(r.argument.size(), ' ') : r.argument)
            << r.argument;
    }
    Core::ForgetSecretArguments();
}

// Only the "exit" of the end of the input says that the input ended.
TEST(PlainReader, LinesOfAtMost1023CharactersAndExitOtherwise) {
    const std::string longest(1023, 'y');
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
        bool lastEndsInput;
    };
    const Row rows[] = {
        {"lines, then exit at the end", "version\nlast", {"version", "last", "exit"}, true},
        {"1023 characters are a line", longest + "\nversion\n", {longest, "version", "exit"}, true},
        {"1023 characters at the end", longest, {longest, "exit"}, true},
        {"a longer line reads as exit", std::string(1024, 'x') + "\nversion\n", {"exit"}, false},
        {"2000 characters read as exit", "version\n" + std::string(2000, 'x') + "\nlast\n", {"version", "exit"},
         false},
    };
    for (const Row& r : rows) {
        std::FILE* input = textInput(r.input);
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            bool ended = false;
            EXPECT_EQ(VEKSCL_PRIVATE::ReadCommandLine(input, &ended), r.lines[i]) << r.name;
            EXPECT_EQ(ended, r.lastEndsInput && i + 1 == r.lines.size()) << r.name << " " << i;
        }
        std::fclose(input);
    }
}

// Plays a command that asks its questions in order and records the answers.
class ScriptedCommand : public VEKCLI::CommandChannel {
public:
    struct Step {
        VEKSCL::SCLCommandResult result;
        std::string question;
        int returnCode;
    };
    explicit ScriptedCommand(std::vector<Step> steps) : m_steps(steps) {}

    int Begin(const std::string&, Common::OutputStream*, VEKSCL::SCLCommandResult& result,
              std::string& question) override {
        return next(result, question);
    }
    int Continue(const std::string& answer, Common::OutputStream*, VEKSCL::SCLCommandResult& result,
                 std::string& question) override {
        answers.push_back(answer);
        return next(result, question);
    }
    int Abort(VEKSCL::SCLCommandAbortReason reason) override {
        aborts.push_back(reason);
        return 0;  // a command that stops quietly
    }

    std::vector<std::string> answers;
    std::vector<VEKSCL::SCLCommandAbortReason> aborts;

private:
    int next(VEKSCL::SCLCommandResult& result, std::string& question) {
        const Step step = m_steps.at(m_at++);
        result = step.result;
        question = step.question;
        return step.returnCode;
    }
    std::vector<Step> m_steps;
    std::size_t m_at = 0;
};

TEST(Runner, AnswersQuestionsUntilTheCommandEnds) {
    typedef std::vector<ScriptedCommand::Step> Steps;
    const Steps confirmThenDone = {{VEKSCL::CRConfirm, "Continue? (y/n) ", 0}, {VEKSCL::CRSuccess, "", 0}};
    struct Row {
        const char* name;
        Steps steps;
        std::string input;
        bool questionsAllowed;
        int returnCode;
        std::vector<std::string> answers;
        std::vector<VEKSCL::SCLCommandAbortReason> aborts;
        bool exit;
    };
    const Row rows[] = {
        {"yes", confirmThenDone, "y\n", true, 0, {"y"}, {}, false},
        {"whole word yes is asked again", confirmThenDone, "yes\nY\n", true, 0, {"Y"}, {}, false},
        {"no stays 0", confirmThenDone, "n\n", true, 0, {}, {VEKSCL::ARUserDeclined}, false},
        {"end of input declines with 1", confirmThenDone, "", true, 1, {}, {VEKSCL::ARUserDeclined}, false},
        {"not allowed: a command that did not run fails, not success", confirmThenDone, "y\n", false, 1, {},
         {VEKSCL::ARUserPromptingNotAllowed}, false},
        {"text answers may be empty",
         {{VEKSCL::CRTextInput, "Name: ", 0}, {VEKSCL::CRSuccess, "", 0}}, "\n", false, 0, {""}, {}, false},
        {"end of input at a text question",
         {{VEKSCL::CRTextInput, "Name: ", 0}}, "", true, 1, {}, {VEKSCL::ARUserDeclined}, false},
        {"password", {{VEKSCL::CRPasswordInput, "Password: ", 0}, {VEKSCL::CRError, "", 1}}, "s3cret\n", true, 1,
         {"s3cret"}, {}, false},
        {"end of input at a password",
         {{VEKSCL::CRPasswordInput, "Password: ", 0}}, "", true, 1, {}, {VEKSCL::ARUserDeclined}, false},
        {"file request without a name", {{VEKSCL::CRFileRequest, "", 0}}, "", true, 0, {},
         {VEKSCL::ARFileNameNeeded}, false},
        {"file that cannot be opened", {{VEKSCL::CRFileRequest, "/nonexistent/dir/report.zip", 0}}, "", true, 0, {},
         {VEKSCL::ARFileOpenFailed}, false},
        {"exit", {{VEKSCL::CRExit, "", 0}}, "", true, 0, {}, {}, true},
        {"error under exit-on-error", {{VEKSCL::CRErrorExit, "", 1}}, "", true, 1, {}, {}, true},
    };
    for (const Row& r : rows) {
        ScriptedCommand command(r.steps);
        std::FILE* input = textInput(r.input);
        bool exit = !r.exit;
        EXPECT_EQ(VEKCLI::RunCommand(command, input, "some command", false, r.questionsAllowed, exit), r.returnCode)
            << r.name;
        EXPECT_EQ(command.answers, r.answers) << r.name;
        EXPECT_EQ(command.aborts, r.aborts) << r.name;
        EXPECT_EQ(exit, r.exit) << r.name;
        std::fclose(input);
    }
    ScriptedCommand none({});
    bool exit = true;
    EXPECT_EQ(VEKCLI::RunCommand(none, stdin, "   ", false, true, exit), 0);
    EXPECT_FALSE(exit);
}

} // namespace
