/*
 * Supplies fixed notice texts for comparison with printed output, and a helper that assembles the
 * output of a refused command from them. Line breaks, indents and trailing blanks are part of the
 * texts, so reflowing a constant changes what is compared. refused() puts a summary line ahead of
 * a notice and drops the notice's first line break to make the two fit together.
 */
#ifndef VEK_TESTS_CLI_LANGUAGE_HEALTHNOTICES_H
#define VEK_TESTS_CLI_LANGUAGE_HEALTHNOTICES_H

// The notices of the controller health checks as printed at 79 columns, each
// in its layout (refusal or warning).

#include <string>

namespace VEKTEST {

// The heading and its blank take 27 columns, which sets the indent of the lines below; the first
// line then fills 27 + 52 = 79 columns.
const std::string kSurface =
    "\nFIRMWARE UPGRADE REQUIRED: A firmware update is recommended for this controller\n"
    "                           to prevent rare potential data write errors on a\n"
    "                           RAID 1 or RAID 1+0 volume in a scenario of\n"
    "                           concurrent background surface analysis and I/O write\n"
    "                           operations.\n\n\n";
const std::string kDowngrade =
    "\n\nFIRMWARE DOWNGRADE REQUIRED: Write Back Cache data cannot be flushed - Access\n"
    "                             to all storage has been disabled.\n\n\n";
const std::string kNoCacheModule =
    "\n\nCACHE STATUS PROBLEM DETECTED: The controller is disabled because the cache\n"
    "                               module is not attached. Please re-attach the\n"
    "                               cache module to re-enable the controller.\n\n";
// The first line ends at column 74 although "To" would still fit, so that break belongs to the
// text. The blank after "continue" counts too.
const std::string kCacheProblem =
    "\n\nCACHE STATUS PROBLEM DETECTED: The cache on this controller has a problem.\n"
    "                               To prevent data loss, configuration changes to\n"
    "                               this controller are not allowed.\n"
    "                               Please replace the cache to be able to continue \n"
    "                               to configure this controller.\n\n";
const std::string kIncompatible =
    "\n\nCACHE STATUS PROBLEM DETECTED: Incompatible Cache Module attached to this\n"
    "                               controller. Access to all storage connected to\n"
    "                               this controller has been disabled. Replace the\n"
    "                               Cache Module to re-enable all storage.\n\n";
const std::string kNewerSoftware =
    "\n\nAPPLICATION UPGRADE REQUIRED: This controller has been configured with a more\n"
    "                              recent version of software.\n"
    "                              To prevent data loss, configuration changes to\n"
    "                              this controller are not allowed.\n"
    "                              Please upgrade to the latest version to be able\n"
    "                              to continue to configure this controller.\n\n\n";
const std::string kRaid5 =
    "\nWarning: RAID 5 Logical Volume detected without a cache module. Performance\n"
    "         will be degraded.\n\n\n";
// The blank after "Unlock the" and the line of nine blanks near the end must stay for an exact
// comparison.
const std::string kLockedSedWarning =
    "\nWarning: Configuration changes cannot be made to this controller because one or\n"
    "         more locked SED(s) in a logical volume have been detected. Unlock the \n"
    "         SED(s) and warm boot the server.\n"
    "         \n\n";

// A refusal as printed: an empty line, the controller's summary line, then
// the notice.
inline std::string refused(const std::string& summaryLine, const std::string& notice) {
    // With kDowngrade, which starts with two line breaks, one empty line remains below the
    // summary; kSurface starts with one, so it follows the summary directly. An empty notice makes
    // substr(1) throw std::out_of_range.
    return "\n" + summaryLine + "\n" + notice.substr(1);
}
} // namespace VEKTEST

#endif
