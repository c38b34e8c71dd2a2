#ifndef VEK_CLI_HELP_CLIHELP_H
#define VEK_CLI_HELP_CLIHELP_H

// The generic help page: command syntax, target forms, example targets and
// the lists of help commands. Fixed text; it reads nothing.

#include "cli/console/CLIPrinter.h"

class CLIHelp {
public:
    static void ShowGenericHelpInfo(CLIPrinter& printer);
};

#endif
