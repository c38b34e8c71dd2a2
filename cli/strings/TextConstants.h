#ifndef VEK_CLI_STRINGS_TEXTCONSTANTS_H
#define VEK_CLI_STRINGS_TEXTCONSTANTS_H

// Small texts shared by the console and the browsing pages. Each unit that
// includes this header has its own copies (namespace-scope const objects
// have internal linkage), built in this order and destroyed in reverse.

#include <string>

#include "browsing/ButtonActions.h"   // the button action names, held once

namespace CLI_HELPERS {
const std::string NULL_STR;
} // namespace CLI_HELPERS

namespace QTMCOMMON {
const std::string sHTML_BREAK1("<BR>");
const std::string sHTML_BREAK2("<BR/>");
const std::string sTEXT_CR("\r");
const std::string sTEXT_TAB("\t");
const std::string sTEXT_NEWLINE("\n");
const std::string sHTML_SPACE("&nbsp;");
const std::string sTEXT_SPACE(" ");
const std::string sTEXT_DQUOTES("\"");
const std::string sCSV_DQUOTES("\"\"");
} // namespace QTMCOMMON

#endif
