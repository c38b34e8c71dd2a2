#include "cli/help/CLIHelp.h"

#include <string>

namespace {

// One printer call: a text that carries its own line break is printed as it
// stands, every other one with a line break added.
struct PageLine {
    const char* text;
    bool ownBreak;
};

const PageLine kOpening[] = {
    {"", false},
    {"CLI Syntax\n", true},
    {"   A typical VEKCLI command line consists of three parts: a target device, \n", true},
    {"   a command, and a parameter with values if necessary. Using angle brackets to\n", true},
    {"   denote a required variable and plain brackets to denote an optional \n", true},
    {"   variable, the structure of a typical VEKCLI command line is as follows:\n", true},
    {"", false},
    {"      <target> <command> [parameter=value]\n", true},
    {"", false},
    {"   <target> is of format:", false},
    {"      [controller all|slot=#|serialnumber=#]", false},
    {"      [array all|<id>]", false},
    {"      [physicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]", false},
    {"      [ssdphysicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]", false},
    {"      [logicaldrive all|#]", false},
    {"      [enclosure all|#:#|serialnumber=#]", false},
    {"      [ssdinfo]", false},
    {"      [tapedrive all]", false},
    {"      Note 1: The #:#:# syntax is only needed for systems that", false},
    {"              specify port:box:bay. Other physical drive targeting", false},
    {"              schemes are box:bay and port:id.", false},
    {"", false},
    {"   Example targets:", false},
    {"   (\"CN0\" is a sample port name that may be different depending on the", false},
    {"   controller)", false},
    {"      controller slot=5", false},
    {"      controller serialnumber=P21DA2322S", false},
    {"      controller slot=7 array A", false},
    {"      controller slot=5 logicaldrive 5", false},
    {"      controller slot=5 physicaldrive 1:5", false},
    {"      controller slot=5 physicaldrive CN0:2:3", false},
    {"      controller slot=5 ssdphysicaldrive all", false},
    {"      controller slot=5 tapedrive all", false},
    {"      controller slot=5 enclosure CN0:1 show", false},
    {"", false},
};

const char* const kCommandWords[] = {"add",       "create", "delete", "diag",   "flash",  "heal",   "modify",
                                     "remove",    "shorthand", "show", "target", "rescan", "version"};

const char* const kEncryptionWords[] = {
    "ctrlpasswdstate", "clearencryptionconfig", "encode",     "encrypt",          "enableencryption",
    "encryption",      "accept",                "eula",       "fwlock",           "import",
    "instantsecureerase", "localkeymanagermode", "login",     "logout",           "recoverpassword",
    "rekey",           "remotekey",             "removectrlpasswd", "rescankeys", "setmasterkeycache",
    "setctrlpasswd",   "setpasswd",             "setrecoveryparams", "unlockvolumes"};

const char* const kClosing[] = {
    "Help also accepts commonly used CLI parameters and VEK keywords. Adding",
    "additional keywords will further filter the help output. Examples: ",
    "   help migrate",
    "   help expand   ",
    "   help extend   ",
    "   help <keyword> <keyword> ... <keyword>",
    "",
};

// A heading, one "help <word>" line per word, then an empty line.
template <std::size_t N>
void printHelpList(CLIPrinter& printer, const char* heading, const char* const (&words)[N]) {
    printer.print_ln(heading, 0);
    for (const char* word : words)
        printer.print_ln(std::string("   help ") + word, 0);
    printer.print_ln("", 0);
}

} // namespace

void CLIHelp::ShowGenericHelpInfo(CLIPrinter& printer) {
    for (const PageLine& line : kOpening) {
        if (line.ownBreak)
            printer.print(line.text, 0);
        else
            printer.print_ln(line.text, 0);
    }
    printHelpList(printer, "For detailed command information type any of the following: ", kCommandWords);
    printHelpList(printer, "Encryption related commands:", kEncryptionWords);
    for (const char* line : kClosing)
        printer.print_ln(line, 0);
}
