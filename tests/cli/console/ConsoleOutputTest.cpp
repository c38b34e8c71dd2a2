// The text formatter, the paging printer, the error reporter and the
// engine's entry, printing into memory.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/help/CLIHelp.h"
#include "cli/console/CLIPrinter.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "core/SecretAttributes.h"

namespace {

TEST(Formatter, WrapsBehindThePrefix) {
    CFormatter f;
    const std::string seventyTwo(72, 'a');
    struct Row {
        std::string text, prefix, formatted;
    };
    const Row rows[] = {
        {"", "Error: ", "Error: "},
        {seventyTwo, "Error: ", "Error: " + seventyTwo},
        {std::string(70, 'b') + " word", "Error: ", "Error: " + std::string(70, 'b') + "\n       word"},
        {"one\ntwo", "Error: ", "Error: one\n       two"},
        {std::string(80, 'c'), "Error: ", "Error: " + std::string(72, 'c') + "\n       " + std::string(8, 'c')},
        {std::string(71, 'd') + " e", "Error: ", "Error: " + std::string(71, 'd') + " \n       e"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(f.format(r.text, r.prefix, 79), r.formatted) << r.text;
    EXPECT_EQ(f.getWord("first second", 2), "first");
    EXPECT_EQ(f.getWord("first second", 5), "");
    EXPECT_EQ(f.getWord("first second", 40), "");
    std::string text = "a-b-c";
    CFormatter::ReplaceAll(text, "-", "--");
    EXPECT_EQ(text, "a--b--c");
    std::string blanks = "12 34 56";
    Replace(blanks, " ", "");
    EXPECT_EQ(blanks, "123456");
}

class Printing : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("LINES");
        CLIPrinter::m_doPage = false;
        CLIPrinter::m_pSS->Clear();
        CLIPrinter::m_input = stdin;
        CError::m_nErrorCode = 0;
        CError::m_shouldExitOnError = false;
        CError::m_errorEncountered = false;
    }
    // Flushes what was printed in page mode, answering the prompts from `answers`.
    std::string paged(const std::string& text, const char* lines, const std::string& answers) {
        ::setenv("LINES", lines, 1);
        CLIPrinter printer(&out);
        printer.SetPageMode(true);
        printer.print(text);
        std::FILE* input = ::fmemopen(const_cast<char*>(answers.data()), answers.size(), "r");
        CLIPrinter::m_input = input ? input : stdin;
        printer.flush();
        if (input)
            std::fclose(input);
        return *out.buffer();
    }
    Common::OutputStreamToBuffer out;
};

const std::string kPrompt = "Press '+', '-', or 'q'  and then Enter for next page, previous page, and quit: ";

TEST_F(Printing, LinesAndCompoundValues) {
    CLIPrinter printer(&out);
    printer.print("abc", 6);
    printer.print("abcdef", 3);
    printer.attr_print("", "   Label: ", "\n", 0);
    printer.attr_print("one*-*two", "   Label: ", "\n", 0);
    EXPECT_EQ(*out.buffer(), "abc   abcdef   Label: one\n   Label: two\n");
}

TEST_F(Printing, PagesByTheHeightOfLines) {
    struct Row {
        const char* name;
        const char* lines;
        std::string answers, shown;
    };
    const std::string text = "1\n2\n3\n4\n5\n";
    const Row rows[] = {
        {"no height", "0", "", text},
        {"no digits", "abc", "", text},
        {"negative", "-4", "", text + "\n"},
        {"two a page", "3", "+\n+\n+\n", "1\n2\n" + kPrompt + "3\n4\n" + kPrompt + "5\n\n" + kPrompt},
        {"quit", "3", "q\n", "1\n2\n" + kPrompt},
        {"end of input quits", "3", "", "1\n2\n" + kPrompt},
        {"back on the first page", "3", "-\nq\n", "1\n2\n" + kPrompt + "1\n2\n" + kPrompt},
        {"back a page", "3", "+\n-\nq\n", "1\n2\n" + kPrompt + "3\n4\n" + kPrompt + "1\n2\n" + kPrompt},
        {"other answers ask again", "3", "z\nq\n", "1\n2\n" + kPrompt + kPrompt},
        // Enter alone is read as the answer and the next line is discarded.
        {"enter alone", "3", "\nq\n+\nq\n", "1\n2\n" + kPrompt + kPrompt + "3\n4\n" + kPrompt},
    };
    for (const Row& r : rows) {
        out.Clear();
        EXPECT_EQ(paged(text, r.lines, r.answers), r.shown) << r.name;
    }
}

TEST_F(Printing, ErrorsAreWrappedAndSetTheCode) {
    CLIPrinter printer(&out);
    CError::logError(printer, "Bad thing.", "", 1);
    CError::logError(printer, "Other.", "detail", 1);
    EXPECT_EQ(*out.buffer(), "\nError: Bad thing.\n\n\nError: Other.\ndetail\n");
    EXPECT_EQ(CError::errorCode(), 1);
    EXPECT_FALSE(CError::m_errorEncountered);
    CError::m_shouldExitOnError = true;
    CError::logError(printer, "x", "", 1);
    EXPECT_TRUE(CError::m_errorEncountered);
}

// Only what the message quotes of the typed command shows masked; a word of
// the message's own text equal to the secret stays.
TEST_F(Printing, AFixedWordOfAnErrorEqualToASecretIsNotMasked) {
    Core::ForgetSecretArguments();
    Core::AddSecretArgument("password=wrong");
    CLIPrinter printer(&out);
    CError::logError(printer, "You entered a wrong password: \"" + CError::typed("Wrong") + "\"",
                     "wrong " + CError::typed("x " + CError::typed("wrong")), 1);
    EXPECT_EQ(*out.buffer(), "\nError: You entered a wrong password: \"********\"\nwrong x ********\n");
    Core::ForgetSecretArguments();
}

TEST_F(Printing, LeftoverParametersEchoTheLineWithSecretsMasked) {
    CLIPrinter printer(&out);
    StorageUTILS utils(printer, false);
    EXPECT_FALSE(utils.isExtraneousParams());
    EXPECT_TRUE(out.empty());
    utils.m_commandLine = "controller slot=1 login password=\"My Secret\" raid=5 spassword=x";
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("raid", "5"));
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("size", "max"));
    bool stop = false;
    utils.extraneousCheck(stop);
    EXPECT_TRUE(stop);
    EXPECT_EQ(*out.buffer(),
              "\nCommand Line Entered: \n   controller slot=1 login password=******** raid=5 spassword=********\n"
              "\nError: \"raid\"  See help for usage.\n\n");
    out.Clear();
    utils.extraneousCheck(stop);  // a set flag prints nothing
    utils.valueCheck(stop, "On", "on", "off", "", "");
    EXPECT_TRUE(out.empty());
    stop = false;
    utils.valueCheck(stop, "On", "on", "off", "", "");
    EXPECT_TRUE(stop);
    EXPECT_EQ(*out.buffer(), "\nError: On\n\n");
}

TEST_F(Printing, EngineEntry) {
    struct Row {
        const char* line;
        std::string printed;
        int code;
    };
    // "forced" and the blank after it leave "help" alone: the generic page.
    Common::OutputStreamToBuffer page;
    CLIPrinter pagePrinter(&page);
    CLIHelp::ShowGenericHelpInfo(pagePrinter);
    const Row rows[] = {
        {"controler all show", "\nError: Syntax error at \"controler\"\n\n", 1},
        {"masterkey=abcdef", "\nError: Syntax error at \"masterkey=********\"\n\n", 1},
        // No device tree was built: no controller to find.
        {"controller all show",
         "\nError: No controllers detected. Possible causes:\n       \t- The driver for the installed controller(s) is "
         "not loaded.\n       \t- On LINUX, the scsi_generic (sg) driver module is not loaded.\n       \tSee the "
         "README file for more details.\n\n",
         1},
        // A report whose target selection failed does not run: no report flag.
        {"controller slot=1 diag file=report.zip",
         "\nError: The controller identified by \"slot=1\" was not detected.\n\n", 1},
        {"help forced", *page.buffer(), 0},
        {"autoconfig", "\nError: This command is only valid in the offline environment\n\n", 1},
    };
    for (const Row& r : rows) {
        out.Clear();
        CError::m_nErrorCode = 0;
        CLIPrinter printer(&out);
        StorageCLI engine(printer, nullptr);
        bool report = true;
        engine.ExecuteCommandLine(r.line, report);
        EXPECT_FALSE(report) << r.line;
        EXPECT_EQ(*out.buffer(), r.printed) << r.line;
        EXPECT_EQ(CError::errorCode(), r.code) << r.line;
    }
}

TEST_F(Printing, EngineStateAcrossReset) {
    CLIPrinter printer(&out);
    StorageUTILS utils(printer, false);
    StorageCLI engine(printer, &utils);
    EXPECT_FALSE(engine.GetView());
    EXPECT_FALSE(engine.GetExitOnError());
    engine.SetView(true);
    engine.setImpliedTarget("controller slot=1");
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("raid", "5"));
    utils.m_targetList.push_back(StorageUTILS::Target(Common::shared_ptr<Core::Device>(), false));
    utils.m_stop = true;
    engine.ReInitialize();
    EXPECT_TRUE(utils.m_paramList.empty());
    EXPECT_FALSE(utils.m_stop);
    EXPECT_EQ(utils.m_targetList.size(), 1u);
    EXPECT_TRUE(engine.GetView());
    EXPECT_EQ(engine.getImpliedTarget(), "controller slot=1");
}

} // namespace
