#include "cli/language/TargetFilter.h"

#include <cctype>
#include <utility>

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/FacadeNames.h"

namespace N = FacadeNames;

namespace {

const char* const kWildcards[] = {"all", "allunassigned", "allspares", "alldata"};
const char* const kExpectingController = "Expecting \"controller\" in target. Type \"help\" for more information.";
const char* const kExpectingParameters = "Expecting parameters to identify ";
const char* const kAfterWildcard = "After specifying a wildcard, you cannot specify any further devices in the target.";
const char* const kInvalidCommand = "Invalid command. Type \"help\" for a list of valid commands.";

bool isWildcardWord(const std::string& token) {
    for (const char* wildcard : kWildcards)
        if (token == wildcard)
            return true;
    return false;
}

// The controller forms that need a value, with the message for a missing one.
struct ValuedForm {
    const char* name;
    const char* missing;
};
const ValuedForm kValuedForms[] = {
    {"slot", "Expecting \"slot=#\""},
    {"serialnumber", "Expecting \"serialnumber=#\""},
    {"index", "Expecting \"<target> index=#\""},
};
const char* const kBareForms[] = {"all", "nondv", "first"};

// The I/O location values, in the order they are checked.
const ValuedForm kLocationForms[] = {
    {"iobay", "Expecting \"iobay=#\""},
    {"iochassis", "Expecting \"iochassis=#\""},
    {"iocabinet", "Expecting \"iocabinet=#\""},
};
// Tokens the I/O location occupies after "controller".
const std::size_t kLocationTokens = 3;

// Sub-target words that take one parameter, and the words after an array label.
const char* const kSubTargets[] = {"backplane", "enclosure", "logicaldrive", "physicaldrive", "ssdphysicaldrive",
                                   "tapedrive", "sep", "zoningsep", "port"};
const char* const kArrayDrives[] = {"logicaldrive", "physicaldrive", "ssdphysicaldrive", "tapedrive"};
const char* const kNoArrayLabel[] = {"logicaldrive", "physicaldrive", "ssdphysicaldrive", "port"};

// The selectors of the sub-target words that take their parameter alone.
struct WordSelector {
    const char* word;
    bool (TargetFilter::*select)(const std::string&);
};
const WordSelector kWordSelectors[] = {
    {"logicaldrive", &TargetFilter::processLDList},  {"backplane", &TargetFilter::processBackPlaneList},
    {"sep", &TargetFilter::processSEPList},          {"zoningsep", &TargetFilter::processSEPList},
    {"tapedrive", &TargetFilter::processTDList},     {"port", &TargetFilter::processPortList},
    {"enclosure", &TargetFilter::processEnclosureList},
};
// The physical drive words and whether they keep SSDs only.
const std::pair<const char*, bool> kDriveSelectors[] = {{"physicaldrive", false}, {"ssdphysicaldrive", true}};

template <std::size_t Count>
bool among(const std::string& word, const char* const (&words)[Count]) {
    for (const char* candidate : words)
        if (word == candidate)
            return true;
    return false;
}

// Where the word after the controller identification stands.
std::size_t afterController(const std::vector<std::string>& tokens) {
    const std::string name = TargetFilter::SplitIntoNameValuePair(tokens[1], '=').first;
    return name == "iocabinet" ? 1 + kLocationTokens : 2;
}

} // namespace

namespace QTMCLI {
std::string upperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}
} // namespace QTMCLI

TargetFilter::TargetFilter(CLIPrinter& printer)
    : m_printer(printer), m_configCommand(false), m_firmwareNotOK(false), m_storageModVersionNotOK(false),
      m_cacheStatusNotOK(false), m_readOnly(false), m_errorReported(false) {}

TargetFilter::TargetFilter(const TargetFilter& other)
    : m_tokens(other.m_tokens), m_selection(other.m_selection), m_cmdLine(other.m_cmdLine),
      m_printer(other.m_printer), m_configCommand(other.m_configCommand), m_firmwareNotOK(other.m_firmwareNotOK),
      m_storageModVersionNotOK(other.m_storageModVersionNotOK), m_cacheStatusNotOK(other.m_cacheStatusNotOK),
      m_readOnly(other.m_readOnly), m_errorReported(other.m_errorReported) {
    Rescan(true);
}

TargetFilter& TargetFilter::operator=(const TargetFilter& other) {
    if (this == &other)
        return *this;
    m_tokens = other.m_tokens;
    m_selection.clear();
    m_selection = other.m_selection;
    m_cmdLine = other.m_cmdLine;
    m_printer = other.m_printer;
    m_firmwareNotOK = other.m_firmwareNotOK;
    m_storageModVersionNotOK = other.m_storageModVersionNotOK;
    m_cacheStatusNotOK = other.m_cacheStatusNotOK;
    m_errorReported = other.m_errorReported;
    return *this;
}

TargetFilter::~TargetFilter() { UnlockSelectedControllers(); }

void TargetFilter::input(const std::string& commandText, Selection::const_iterator first,
                         Selection::const_iterator last, bool quiet, bool configCommand,
                         const std::string& actionWord) {
    m_configCommand = configCommand;
    m_cmdLine = commandText;
    m_selection.clear();
    for (; first != last; ++first)
        m_selection.push_back(*first);
    if (quiet)
        m_printer.setOutput(false);
    process(actionWord);
    m_printer.setOutput(true);
}

void TargetFilter::output(Selection* targets) const {
    for (const Target& target : m_selection)
        targets->push_back(target);
}

void TargetFilter::ParseCommandLine() {
    m_tokens.clear();
    for (const std::string& word : CLI_HELPERS::cli_split(m_cmdLine, false, ' ')) {
        if (CLI_HELPERS::isCommand(word))
            break;
        m_tokens.push_back(word);
    }
}

bool TargetFilter::validateWildcards(Token first, Token last) {
    bool seen = false;
    for (Token token = first; token != last; ++token) {
        // A word with a value (a serial number holding "all", say) is no wildcard.
        const bool plain = token->find('=') == std::string::npos;
        if (isWildcardWord(*token) || !plain || token->find("all") == std::string::npos) {
            if (seen) {
                CError::logError(m_printer, kAfterWildcard, "", 1);
                return false;
            }
            seen = isWildcardWord(*token);
            continue;
        }
        CError::logError(m_printer, kInvalidCommand, "", 1);
        return false;
    }
    return true;
}

bool TargetFilter::validateTarget(Token first, Token last) {
    bool failed = false;
    auto fail = [&](const std::string& message) {
        CError::logError(m_printer, message, "", 1);
        failed = true;
    };
    const std::size_t count = static_cast<std::size_t>(last - first);
    if (count == 0 || *first != "controller") {
        fail(kExpectingController);
    } else if (count == 1) {
        fail(std::string(kExpectingParameters) + "controller");
    } else {
        const std::string name = SplitIntoNameValuePair(first[1], '=').first;
        bool known = among(name, kBareForms) || name == "iocabinet";
        for (const ValuedForm& form : kValuedForms)
            if (name == form.name) {
                known = true;
                failed = Validate(getTokenValue(first + 1, last, form.name, "").empty(), form.missing);
            }
        if (!known)
            fail("The controller must be identified by slot, serialnumber, index, first, or IPF information.");
        if (name == "iocabinet")
            for (const ValuedForm& form : kLocationForms)
                failed = failed || Validate(getTokenValue(first + 1, last, form.name, "").empty(), form.missing);
        if (!failed && name == "iocabinet" && count < 1 + kLocationTokens)
            fail("Invalid parameters.");
        const std::size_t at = failed ? count : afterController(std::vector<std::string>(first, last));
        if (!failed && at < count) {
            const std::string word = first[at];
            const bool hasNext = at + 1 < count;
            if (word == "array") {
                if (!hasNext || among(first[at + 1], kNoArrayLabel))
                    fail(std::string(kExpectingParameters) + "array");
                else if (at + 2 < count && !among(first[at + 2], kArrayDrives))
                    invalidTarget(first[at + 2]), failed = true;
            } else if (among(word, kSubTargets)) {
                if (!hasNext || CLI_HELPERS::isCommand(first[at + 1]))
                    fail(kExpectingParameters + word);
            } else {
                invalidTarget(word);
                failed = true;
            }
        }
    }
    m_errorReported = failed;
    return !failed;
}

void TargetFilter::process(const std::string& actionWord) {
    m_tokens.clear();
    m_ctrlList.clear();
    m_heldByOther.clear();
    ParseCommandLine();
    if (!validateWildcards(m_tokens.begin(), m_tokens.end()) || !validateTarget(m_tokens.begin(), m_tokens.end()))
        return;
    m_ctrlToken = m_tokens[1];
    Token position = m_tokens.begin() + 1;
    const bool found = processCtrlList(position, m_tokens.end(), actionWord);
    position = m_tokens.begin() + static_cast<std::ptrdiff_t>(afterController(m_tokens));
    if (!found || m_selection.empty() || position >= m_tokens.end())
        return;
    if (*position == "array")
        selectArray(position, m_tokens.end());
    else
        selectBelow(*position, position + 1, m_tokens.end());
}

void TargetFilter::selectArray(Token& position, Token end) {
    ++position;
    if (position == end)
        return;
    const std::string label = *position;
    Common::shared_ptr<Core::Device> controller = m_selection[0].first;
    if (controller.get()) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY));
        if (label != "all")
            finder.AddAttribute(
                Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_ARRAY_LABEL, Core::AttributeValue(label)));
        m_selection.clear();
        Core::DeviceList arrays;
        finder.find(arrays, Core::DeviceFinder::DOWN);
        DevList2DevPairVector(arrays, m_selection);
    }
    // With a health flag set the check has reported: the sub-target word is
    // still checked.
    if (m_selection.empty() && isControllerOK()) {
        const std::string prefix = "Controller identified by \"" + CError::typed(m_ctrlToken);
        CError::logError(m_printer,
                         label == "all" ? prefix + "\" does not contain any arrays."
                                        : prefix + "\" does not have an array identified by \"" + CError::typed(label) + "\".",
                         "", 1);
        return;
    }
    ++position;
    if (position == end)
        return;
    const std::string word = *position;
    const bool hasParameter = position + 1 != end;
    if (word == "tapedrive" && !hasParameter) {
        CError::logError(m_printer, std::string(kExpectingParameters) + "tapedrive", "", 1);
        m_selection.clear();
    } else if (among(word, kArrayDrives) && (!hasParameter || (word == "logicaldrive" && position + 2 != end))) {
        syntaxError(word);
    } else if (among(word, kArrayDrives)) {
        selectWith(word, position[1], label);
    } else {
        invalidTarget(word);
    }
}

void TargetFilter::selectBelow(const std::string& word, Token parameter, Token end) {
    // The drive words take one parameter: a further token is a syntax error
    // once the drives were selected.
    const bool single = word == "logicaldrive" || word == "physicaldrive" || word == "ssdphysicaldrive";
    if (!among(word, kSubTargets)) {
        invalidTarget(word);
        return;
    }
    if (parameter == end) {
        m_selection.clear();
        return;
    }
    selectWith(word, *parameter, "");
    if (single && parameter + 1 != end)
        syntaxError(word);
}

void TargetFilter::selectWith(const std::string& word, const std::string& parameter, const std::string& arrayWord) {
    for (const WordSelector& row : kWordSelectors)
        if (word == row.word) {
            (this->*row.select)(parameter);
            return;
        }
    for (const std::pair<const char*, bool>& row : kDriveSelectors)
        if (word == row.first) {
            processPDList(parameter, arrayWord, row.second);
            return;
        }
    m_selection.clear();
}

void TargetFilter::syntaxError(const std::string& word) {
    CError::logError(m_printer, "Syntax error at \"" + CError::typed(word) + "\"", "", 1);
    m_selection.clear();
}

void TargetFilter::invalidTarget(const std::string& word) {
    CError::logError(m_printer,
                     "Invalid target syntax. \"" + CError::typed(word) + "\" is not a valid target. Type \"help\" for more details.",
                     "", 1);
}

Common::pair<std::string, std::string> TargetFilter::SplitIntoNameValuePair(const std::string& text, char separator) {
    const std::string::size_type first = text.find(separator);
    if (first == std::string::npos)
        return Common::pair<std::string, std::string>(text, "");
    const std::string::size_type second = text.find(separator, first + 1);
    const std::string value =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return Common::pair<std::string, std::string>(text.substr(0, first), value);
}

std::string TargetFilter::getTokenValue(Token first, Token last, const std::string& name, const std::string&) {
    for (Token token = first; token != last; ++token) {
        const Common::pair<std::string, std::string> pair = SplitIntoNameValuePair(*token, '=');
        if (pair.first == name && !pair.second.empty())
            return pair.second;
    }
    return "";
}

bool TargetFilter::Validate(bool failed, const std::string& message) {
    if (failed && !m_errorReported) {
        CError::logError(m_printer, message, "", 1);
        m_errorReported = true;
    }
    return failed;
}

bool TargetFilter::isControllerOK() const { return !m_firmwareNotOK && !m_storageModVersionNotOK && !m_cacheStatusNotOK; }

void TargetFilter::SetReadOnlyMode(bool readOnly) { m_readOnly = readOnly; }

void TargetFilter::Rescan(bool) { VEKSAL_PRIVATE::SALGlobals.m_deviceManager.Rescan(); }
