#include "cli/commands/StorageCLI.h"

#include <cctype>

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/console/CommandLibrary.h"
#include "cli/language/CSyntaxChecker.h"
#include "cli/show/CShowOp.h"
#include "cli/language/TargetNames.h"
#include "core/DeviceFinder.h"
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

// The action words whose handlers are built, each with its handler. The
// selected controllers of every word but the read words are locked around it.
struct Action {
    const char* word;
    void (StorageCLI::*handler)();
};
const Action kActions[] = {
    {"create", &StorageCLI::ExecuteCreateCommand},
    {"delete", &StorageCLI::ExecuteDeleteCommand},
    {"fixmbr", &StorageCLI::ExecuteFixMBRCommand},
    {"login", &StorageCLI::ExecuteLoginAction},
    {"logout", &StorageCLI::ExecuteLogoutAction},
    {"modify", &StorageCLI::ExecuteModifyCommand},
    {"passthrough", &StorageCLI::ExecutePassThruCommand},
    {"recovercache", &StorageCLI::ExecuteReEnableCacheCommand},
    {"reenablecache", &StorageCLI::ExecuteReEnableCacheCommand},
    {"requery", &StorageCLI::ExecuteRequeryDevice},
    {"reset", &StorageCLI::ExecuteResetControllerCommand},
    {"sedrefresh", &StorageCLI::ExecuteSEDRefreshCommand},
    {"set", &StorageCLI::ExecuteSetCommand},
    {"setcache", &StorageCLI::ExecuteSetCacheCommand},
    {"show", &StorageCLI::ExecuteShowCommand},
    {"showmbr", &StorageCLI::ExecuteShowMBRCommand},
    {"vstats", &StorageCLI::ExecuteReadVirtualizationStats},
    {"heal", &StorageCLI::ExecuteHealCommand},
    {"remove", &StorageCLI::ExecuteRemoveAction},
    {"add", &StorageCLI::ExecuteAddCommand},
    {"splitmirror", &StorageCLI::ExecuteSplitMirrorAction},
    {"autoconfig", &StorageCLI::ExecuteAutoConfigCommand},
    {"expresslocalencryption", &StorageCLI::ExecuteEnableOneButtonEncryptionCommand},
    {"setmasterkey", &StorageCLI::ExecuteSetLocalKEKAction},
    {"enableencryption", &StorageCLI::ExecuteEnableEncryptionAction},
    {"encode", &StorageCLI::ExecuteEncodeCommand},
    {"rekey", &StorageCLI::ExecuteSetRekeyCommand},
    {"setrecoveryparams", &StorageCLI::ExecuteSetRecoveryParamsAction},
    {"recoverpassword", &StorageCLI::ExecuteRecoverPasswordAction},
    {"setpasswd", &StorageCLI::ExecuteSetPasswordAction},
    {"setctrlpasswd", &StorageCLI::ExecuteSetBootPasswordAction},
    {"removectrlpasswd", &StorageCLI::ExecuteRemoveBootPasswordAction},
    {"clearencryptionconfig", &StorageCLI::ExecuteSetFactoryModeAction},
    {"setmasterkeycache", &StorageCLI::ExecuteSetLocalKekCacheCommand},
    {"import", &StorageCLI::ExecuteImportForeignKeyAction},
    {"rescankeys", &StorageCLI::ExecuteRescanKeysCommand},
    {"flash", &StorageCLI::ExecuteFlashCommand},
    {"diag", &StorageCLI::ExecuteDiagCommand},
    {"genkdxrep", &StorageCLI::ExecuteKDXReportCommand},
    {"genssdrep", &StorageCLI::ExecuteSSDReportCommand},
};

// The read words: they select without locking.
const char* const kReadActions[] = {"show", "diag", "genkdxrep", "genssdrep"};

bool isConfigurationCommand(const std::string& action) {
    for (const char* word : kReadActions)
        if (action == word)
            return false;
    return true;
}

bool hasLetter(const std::string& text) {
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return true;
    return false;
}

void (StorageCLI::*handlerOf(const std::string& action))() {
    for (const Action& entry : kActions)
        if (action == entry.word)
            return entry.handler;
    return nullptr;
}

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
    if (copy.compare(0, 4, "help") == 0) {
        ExecuteHelpCommand();
        setImpliedTarget(m_implicitTarget.getTarget());
    } else if (trimmed == "autoconfig") {
        if (!m_checkOnly)
            ExecuteAutoConfigCommand();
    } else if (trimmed == "version")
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

void StorageCLI::syntaxError(const std::string& word) {
    // The word is echoed with a secret value masked.
    CError::logError(m_printer, "Syntax error at \"" + Core::loggableParameter(word) + "\"", "", 1);
    m_storUtils->m_stop = true;
}

void StorageCLI::collectParameters() {
    for (const std::string& word : m_commandWords) {
        if (m_storUtils->m_stop)
            return;
        const std::string::size_type equals = word.find('=');
        const bool valued = equals != std::string::npos;
        const std::string key = word.substr(0, equals);
        const std::string value = valued ? word.substr(equals + 1) : "";
        const bool keyword = CLI_HELPERS::isKeyword(key);
        const bool command = CLI_HELPERS::isCommand(key);
        const bool unsettable = CLI_HELPERS::isUnsettableKeyword(key);
        if ((!keyword && !command && !unsettable) || (!valued && keyword && !command && !unsettable) ||
            key == "clear" || (valued && value.empty()))
            syntaxError(key);
        if (hasLetter(key))
            m_storUtils->m_paramList.push_back(Common::pair<std::string, std::string>(key, value));
    }
}

void StorageCLI::logoutBeforeRescan() {
    Common::shared_ptr<Core::Device> root = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root();
    if (!root.get())
        return;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(FacadeNames::ATTR_NAME_TYPE,
                                                                        FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    Core::DeviceList controllers;
    finder.find(controllers, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& controller : controllers)
        if (controller->hasOperation(TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT))
            m_facade.opErrMsg(
                controller->perform(controller->getOperation(TargetNames::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT)));
}

void StorageCLI::ParseCommandLine(const std::string& line, bool& reportFlag) {
    reportFlag = false;
    m_storUtils->m_commandLine = m_implicitTarget.processCmdLn(m_storUtils->m_commandLine, m_view, m_exitOnError);
    if (m_storUtils->m_commandLine.empty())
        return;
    m_words = CLI_HELPERS::cli_split(m_storUtils->m_commandLine, false, ' ');
    m_targetWords.clear();
    m_commandWords.clear();
    for (const std::string& word : m_words)
        (m_commandWords.empty() && !CLI_HELPERS::isCommand(word) ? m_targetWords : m_commandWords).push_back(word);
    CSyntaxChecker checker;
    checker.cleanForcedParamForESXi(m_commandWords);
    const std::string offending = checker.validate(m_commandWords);
    if (!offending.empty()) {
        syntaxError(offending);
        return;
    }
    if (m_commandWords.empty()) {
        refuseCommand();
        return;
    }
    collectParameters();
    if (m_storUtils->m_stop)
        return;
    const std::string action = m_commandWords.front();
    if (m_checkOnly && (action == "rescan" || action == "set"))
        return;
    if (action == "rescan") {
        logoutBeforeRescan();
        ExecuteRescanCommand();
        return;
    }
    if (action == "help") {
        if (line.find("help") == std::string::npos) {
            syntaxError(line);
            return;
        }
        std::string keys;
        for (const Common::pair<std::string, std::string>& parameter : m_storUtils->m_paramList)
            keys += parameter.first + " ";
        m_storUtils->m_commandLine = keys;
        ExecuteHelpCommand();
        return;
    }
    if (action == "set") {
        m_storUtils->m_paramList.pop_front();
        ExecuteSetCommand();
        return;
    }
    const std::string word = m_storUtils->m_paramList.front().first;
    reportFlag = selectAndRun(word);
}

bool StorageCLI::selectAndRun(std::string action) {
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    targets.clear();
    const bool configCommand = isConfigurationCommand(action);
    m_targetFilter.SetReadOnlyMode(m_readOnly);
    m_targetFilter.input(m_storUtils->m_commandLine, targets.begin(), targets.end(), false, configCommand, action);
    m_targetFilter.output(&targets);
    m_pdArrayLabel = m_targetFilter.pdArrayLabel();
    m_storUtils->m_paramList.pop_front();
    if (m_checkOnly)
        return false;
    void (StorageCLI::*handler)() = handlerOf(action);
    if (!configCommand) {
        if (CError::errorCode() != 0)
            return false;
        // A report runs also on an empty selection; "show" needs a target.
        if (action != "show") {
            (this->*handler)();
            return true;
        }
        if (!targets.empty())
            (this->*handler)();
        return false;
    }
    m_targetFilter.LockSelectedControllers();
    if (!targets.empty() && CError::errorCode() == 0 && handler)
        (this->*handler)();
    m_targetFilter.UnlockSelectedControllers();
    return false;
}

void StorageCLI::ExecuteSetCommand() {
    const char* const kSetError = "Syntax error. Use \"help set\" to see supported settings.";
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    if (parameters.empty()) {
        CError::logError(m_printer, kSetError, "", 1);
        return;
    }
    // The settings and their accepted values, each value with its flag state.
    struct Setting {
        const char* name;
        bool StorageCLI::*flag;
        const char* onValues[2];
        const char* offValues[2];
        const char* onText;
        const char* offText;
    };
    static const Setting kSettings[] = {
        {"view", &StorageCLI::m_view, {"physical", "p"}, {"logical", "l"}, "   view=physical", "   view=logical"},
        {"exitonerror", &StorageCLI::m_exitOnError, {"enable", nullptr}, {"disable", nullptr},
         "   exitonerror=enabled", "   exitonerror=disabled"},
    };
    const std::string name = parameters.front().first;
    for (const Setting& setting : kSettings) {
        if (name != setting.name)
            continue;
        const std::string value = CLI_HELPERS::popValue(parameters, name, "");
        auto among = [&](const char* const (&values)[2]) {
            return (values[0] && value == values[0]) || (values[1] && value == values[1]);
        };
        m_printer.print_ln("");
        if (among(setting.onValues) || among(setting.offValues)) {
            this->*setting.flag = among(setting.onValues);
            m_printer.print_ln(this->*setting.flag ? setting.onText : setting.offText);
        } else {
            CError::logError(m_printer, kSetError, "", 1);
        }
        if (setting.flag == &StorageCLI::m_exitOnError)
            CError::m_shouldExitOnError = m_exitOnError;
        m_printer.print_ln("");
        return;
    }
    CError::logError(m_printer, kSetError, "", 1);
}

void StorageCLI::ExecuteRescanCommand() { m_targetFilter.Rescan(true); }
