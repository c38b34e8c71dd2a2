#ifndef VEK_CLI_STRINGS_TEXTCONSTANTS_H
#define VEK_CLI_STRINGS_TEXTCONSTANTS_H

// Small texts shared by the console and the browsing pages, each held once
// in the program.

#include <string>

#include "browsing/operations/ButtonActions.h"   // the button action names, held once

namespace CLI_HELPERS {
inline const std::string NULL_STR;
} // namespace CLI_HELPERS

namespace QTMCOMMON {
inline const std::string sHTML_BREAK1("<BR>");
inline const std::string sHTML_BREAK2("<BR/>");
inline const std::string sTEXT_CR("\r");
inline const std::string sTEXT_TAB("\t");
inline const std::string sTEXT_NEWLINE("\n");
inline const std::string sHTML_SPACE("&nbsp;");
inline const std::string sTEXT_SPACE(" ");
inline const std::string sTEXT_DQUOTES("\"");
inline const std::string sCSV_DQUOTES("\"\"");
} // namespace QTMCOMMON

#endif
