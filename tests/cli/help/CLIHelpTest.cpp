// The generic help page, line by line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/help/CLIHelp.h"
#include "foundation/OutputStream.h"

// Builds the expected page as one string, lets the help code print into a buffer and compares the
// two in full. Every blank counts, including those before some line breaks, so an editor that
// trims trailing blanks inside the literals would break the test.
TEST(CLIHelp, GenericPage) {
    std::string page = "\n"
                       "CLI Syntax\n"
                       "   A typical VEKCLI command line consists of three parts: a target device, \n"
                       "   a command, and a parameter with values if necessary. Using angle brackets to\n"
                       "   denote a required variable and plain brackets to denote an optional \n"
                       "   variable, the structure of a typical VEKCLI command line is as follows:\n"
                       "\n"
                       "      <target> <command> [parameter=value]\n"
                       "\n"
                       "   <target> is of format:\n"
                       "      [controller all|slot=#|serialnumber=#]\n"
                       "      [array all|<id>]\n"
                       "      [physicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]\n"
                       "      [ssdphysicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]\n"
                       "      [logicaldrive all|#]\n"
                       "      [enclosure all|#:#|serialnumber=#]\n"
                       "      [ssdinfo]\n"
                       "      [tapedrive all]\n"
                       "      Note 1: The #:#:# syntax is only needed for systems that\n"
                       "              specify port:box:bay. Other physical drive targeting\n"
                       "              schemes are box:bay and port:id.\n"
                       "\n"
                       "   Example targets:\n"
                       "   (\"CN0\" is a sample port name that may be different depending on the\n"
                       "   controller)\n"
                       "      controller slot=5\n"
                       "      controller serialnumber=P21DA2322S\n"
                       "      controller slot=7 array A\n"
                       "      controller slot=5 logicaldrive 5\n"
                       "      controller slot=5 physicaldrive 1:5\n"
                       "      controller slot=5 physicaldrive CN0:2:3\n"
                       "      controller slot=5 ssdphysicaldrive all\n"
                       "      controller slot=5 tapedrive all\n"
                       "      controller slot=5 enclosure CN0:1 show\n"
                       "\n"
                       "For detailed command information type any of the following: \n";
    // The words stand in the order in which the page prints them, which is not quite alphabetical:
    // target comes before rescan. Sorting the list would make the comparison fail.
    for (const char* word : {"add", "create", "delete", "diag", "flash", "heal", "modify", "remove", "shorthand",
                             "show", "target", "rescan", "version"})
        page += std::string("   help ") + word + "\n";
    page += "\nEncryption related commands:\n";
    // The order is again that of the page, with setmasterkeycache ahead of setctrlpasswd. Each
    // word becomes one line in the same form as above.
    for (const char* word :
         {"ctrlpasswdstate", "clearencryptionconfig", "encode", "encrypt", "enableencryption", "encryption", "accept",
          "eula", "fwlock", "import", "instantsecureerase", "localkeymanagermode", "login", "logout",
          "recoverpassword", "rekey", "remotekey", "removectrlpasswd", "rescankeys", "setmasterkeycache",
          "setctrlpasswd", "setpasswd", "setrecoveryparams", "unlockvolumes"})
        page += std::string("   help ") + word + "\n";
    page += "\n"
            "Help also accepts commonly used CLI parameters and VEK keywords. Adding\n"
            "additional keywords will further filter the help output. Examples: \n"
            "   help migrate\n"
            "   help expand   \n"
            "   help extend   \n"
            "   help <keyword> <keyword> ... <keyword>\n"
            "\n";
    // The printer is handed the address of this buffer, so the buffer is declared first and is
    // destroyed after the printer.
    Common::OutputStreamToBuffer out;
    CLIPrinter printer(&out);
    CLIHelp::ShowGenericHelpInfo(printer);
    EXPECT_EQ(*out.buffer(), page);
    // Counts the expected text, not the output, so a line added to both by mistake still shows up.
    // The sum is 36 lines up to the first list, 13 topics, 2 for the encryption heading, 24
    // encryption topics and 8 closing lines: 83. Adding a topic means raising the number.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 83);
}
