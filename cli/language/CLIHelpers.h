#ifndef VEK_CLI_LANGUAGE_CLIHELPERS_H
#define VEK_CLI_LANGUAGE_CLIHELPERS_H

// The command language's word classes, its normalisation (synonyms and
// abbreviations) and the small helpers the command handlers share.

#include <string>
#include <vector>

#include "cli/console/CLIPrinter.h"
#include "cli/strings/TextConstants.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace CLI_HELPERS {

typedef Common::list<Common::pair<std::string, std::string> > ParameterList;

// The keyword of the branded SSD bypass.
extern const char* const SSD_BYPASS_KEYWORD;
// The SSD bypass keyword and feature name under the brand's own wording
// (branded) or the plain one.
const char* ssdBypassKeyword(bool branded);
const char* ssdBypassFeature(bool branded);

// Membership of the four vocabulary tables: exact, case-sensitive.
bool isKeyword(const std::string& word);
bool isTarget(const std::string& word);
bool isUnsettableKeyword(const std::string& word);
bool isCommand(const std::string& word);
// The target part of the line names several devices (a wildcard word, or a
// port or status filter).
bool isWildcard(const std::string& line);
// The line only reads.
bool isReadOperation(const std::string& line);

// The line normalised: blanks collapsed, keywords lower case, array names
// upper case, abbreviations expanded; values of free-text keywords keep
// their case and are never expanded.
std::string ReplaceSynonyms(const std::string& line);
// The keywords whose values are free text.
bool isFreeTextKeyword(const std::string& keyword);

// Words at the separator; a double-quoted stretch stays in one word.
std::vector<std::string> cli_split(const std::string& text, bool keepQuotes, char separator);
// Takes the first pair of that name out; the default when there is none.
std::string popValue(ParameterList& parameters, const std::string& name, const std::string& defaultValue);
// Takes the first value-less pair of that name out.
bool popUnsettable(ParameterList& parameters, const std::string& name);

// Asks the console through the worker: a yes/no question (true on yes) or,
// without yesNo, a text question whose answer arrives in answer (false).
bool userResponse(const std::string& question, bool unused, bool yesNo, std::string& answer);
// A password read without echo; empty when the console aborted.
std::string getUserPassword(std::string& prompt);

// The array controller (or failed controller) at or above the device.
Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device);
bool hasSEDSelectedAsSpareDriveIn(Common::shared_ptr<Core::Device> array);
bool hasSEDSelectedAsDataDriveIn(Common::shared_ptr<Core::Device> array);
bool isSEDSelectedIn(Common::shared_ptr<Core::Device> array);

// The controller's configuration cannot be served (disabled configuration
// status, or drives of an unsupported logical drive); explains it, the
// status sentence only with printStatus.
bool isInvalidConfiguration(CLIPrinter& printer, Common::shared_ptr<Core::Device> controller, bool printStatus);
// A logical-drive label's value in double quotes; other words unchanged.
std::string addQuotes(const std::string& word);
// Each word between "XXX" marks, one a line.
std::string flatten(const std::vector<std::string>& words);

} // namespace CLI_HELPERS

#endif
