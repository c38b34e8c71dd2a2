#include "cli/StorageCLI.h"

#include "browsing/SALGlobals.h"
#include "cli/CError.h"
#include "cli/CFormatter.h"
#include "cli/CLIHelpers.h"
#include "cli/CommandLibrary.h"
#include "common/Version.h"
#include "core/SecretAttributes.h"
#include "foundation/Conversion.h"

namespace {

// The first-word classes, tested in this order.
bool (*const kFirstWordClasses[])(const std::string&) = {CLI_HELPERS::isKeyword, CLI_HELPERS::isCommand,
                                                         CLI_HELPERS::isUnsettableKeyword, CLI_HELPERS::isTarget};

bool knownFirstWord(const std::string& word) {
    for (bool (*accepts)(const std::string&) : kFirstWordClasses)
        if (accepts(word))
            return true;
    return false;
}

// The action words whose handlers are built, each with its handler. None of
// them needs a selected target.
struct Action {
    const char* word;
    void (StorageCLI::*handler)();
};
const Action kActions[] = {
    {"rescan", &StorageCLI::ExecuteRescanCommand},
};

} // namespace

void Replace(std::string& text, const std::string& pattern, const std::string& replacement) {
    CFormatter::ReplaceAll(text, pattern, replacement);
}

StorageCLI::StorageCLI(CLIPrinter& printer, StorageUTILS* utils)
    : m_printer(printer), m_targetFilter(printer), m_implicitTarget(printer), m_facade(printer), m_storUtils(utils),
      m_interactive(VEKSCL_PRIVATE::_gEnableCommandLineHistory), m_view(false), m_exitOnError(false),
      m_readOnly(false), m_ownsStorUtils(utils == nullptr) {
    if (m_ownsStorUtils)
        m_storUtils = new StorageUTILS(printer, false);
}

StorageCLI::~StorageCLI() {
    if (m_ownsStorUtils)
        delete m_storUtils;
}

bool StorageCLI::isInvariant() const { return true; }

void StorageCLI::ReInitialize() {
    m_storUtils->m_commandLine.clear();
    m_words.clear();
    m_targetWords.clear();
    m_commandWords.clear();
    m_storUtils->m_paramList.clear();
    m_storUtils->m_stop = false;
}

void StorageCLI::setImpliedTarget(const std::string& target) { m_implicitTarget.setTargetString(target); }

std::string StorageCLI::getImpliedTarget() const { return m_implicitTarget.getTarget(); }

void StorageCLI::ExecuteCommandLine(const std::string& line, bool& reportFlag) {
    reportFlag = false;
    ReInitialize();
    m_storUtils->m_commandLine = line;
    const std::string firstWord = line.substr(0, line.find(' '));
    if (!knownFirstWord(firstWord)) {
        // The word is echoed with a secret value masked.
        CError::logError(m_printer, "Syntax error at \"" + Core::loggableParameter(firstWord) + "\"", "", 1);
        m_storUtils->m_stop = true;
        return;
    }
    std::string copy = line;
    const std::string::size_type forced = copy.find("forced");
    if (forced != std::string::npos &&
        (line.find("version") != std::string::npos || line.find("help") != std::string::npos)) {
        copy.erase(forced, 7);
        m_storUtils->m_commandLine = copy;
    }
    const std::string trimmed = Common::Trim(copy);
    if (copy.compare(0, 4, "help") == 0)
        ExecuteHelpCommand();
    else if (trimmed == "autoconfig")
        ExecuteAutoConfigCommand();
    else if (trimmed == "version")
        printVersion();
    else
        ParseCommandLine(copy, reportFlag);
}

void StorageCLI::printVersion() {
    m_printer.print_ln("");
    m_printer.print_ln("   VEKCLI Version: " + VEKCOMMON::VersionText());
    Common::vector<Common::pair<std::string, std::string> > variables = VEKSAL::SALGetVariables();
    for (unsigned int i = 0; i < variables.size(); ++i)
        if (variables[i].first == "ZELTAPIVersion")
            m_printer.print_ln("   ZELTAPI Version: " + variables[i].second);
    m_printer.print_ln("");
}

void StorageCLI::refuseCommand() {
    CError::logError(m_printer, "Invalid command. Type \"help\" for a list of valid commands.", "", 1);
}

// Only the action words of kActions are dispatched so far; target selection
// and the syntax checks are not built yet.
void StorageCLI::ParseCommandLine(const std::string& line, bool&) {
    m_words = CLI_HELPERS::cli_split(line, true, ' ');
    m_targetWords.clear();
    m_commandWords.clear();
    for (const std::string& word : m_words)
        (m_commandWords.empty() && !CLI_HELPERS::isCommand(word) ? m_targetWords : m_commandWords).push_back(word);
    if (m_storUtils->m_stop || m_commandWords.empty()) {
        refuseCommand();
        return;
    }
    for (const Action& action : kActions)
        if (m_commandWords.front() == action.word) {
            (this->*action.handler)();
            return;
        }
    refuseCommand();
}

void StorageCLI::ExecuteHelpCommand() { refuseCommand(); }

void StorageCLI::ExecuteAutoConfigCommand() { refuseCommand(); }

void StorageCLI::ExecuteRescanCommand() { m_targetFilter.Rescan(true); }
