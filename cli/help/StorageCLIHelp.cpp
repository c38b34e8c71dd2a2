// The help command: the generic page, a shortcut search for one common
// word, or a free search with the words typed.

#include "cli/console/CError.h"
#include "cli/help/CLIHelp.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/CMFacade.h"
#include "cli/help/CSmartHelp.h"
#include "cli/facade/FacadeNames.h"
#include "cli/commands/StorageCLI.h"

namespace {

// A common word, the search text it stands for, and the intro that heads
// its topics.
struct Shortcut {
    const char* word;
    const char* search;
    const char* intro;
};

const char* const kOneBlank = " ";
const char* const kTargetSearch = "set implicit target ";

const Shortcut kShortcuts[] = {
    {"create",
     " logical drive logicaldrive logicaldrives ld volume disk ldcache max boot create array size type drives raid "
     "stripsize stripesize sectors arrayaccelerator caching drivetype parity paritygroup parallelscsi "
     "numberparitygroup parityinitializationmethod rapid ssdiobypass ssdpathora ssdoverprovisioningoptimization opo "
     "plaintextvolume writepolicy cacheline cachelinesize ",
     kOneBlank},
    {"show", " show display print ",
     "The show command outputs information about a device or a list of devices.\n"},
    {"modify", "modify ",
     "The modify command changes the existing configuration. Where allowed, the '?' keyword queries the current "
     "capabilities. Only one query can be issued at a time.\n"},
    {"delete",
     " controller controllers \"array controller\" ctrl  logical drive logicaldrive logicaldrives ld volume disk "
     "ldcache kill delete remove array take off disconnect clear configuration ",
     kOneBlank},
    {"rescan", " controller controllers \"array controller\" ctrl rescan system refresh ", kOneBlank},
    {"add", "add", kOneBlank},
    {"target", kTargetSearch, kOneBlank},
    {"shorthand", "shorthand short hand abbreviations shortcut abbreviation ", kOneBlank},
    {"remove", "remove", kOneBlank},
    {"diag", " controller controllers \"array controller\" ctrl  diag ", kOneBlank},
    {"clear", kTargetSearch, kOneBlank},
};

const char* const kNoMatch =
    "No help content matches the search criteria. Please check spelling or try a different keyword.\n";
const char* const kNoCommonality =
    "No help content matches the search criteria. Results are based on\ncommonality sets and it appears there is no "
    "commonality between\nthe specified keywords. Please check spelling, try different\nKEYwords, or use fewer "
    "keywords in order to broaden your search.\n";

const Shortcut* shortcutFor(const std::string& word) {
    for (const Shortcut& shortcut : kShortcuts)
        if (word == shortcut.word)
            return &shortcut;
    return nullptr;
}

} // namespace

void StorageCLI::ExecuteHelpCommand() {
    const std::string& text = m_storUtils->m_commandLine;
    const std::vector<std::string> words = CLI_HELPERS::cli_split(text, false, ' ');
    if (words.size() < 2) {
        CLIHelp::ShowGenericHelpInfo(m_printer);
        return;
    }
    const Shortcut* shortcut = shortcutFor(words[1]);
    if (shortcut && words.size() == 2) {
        const CSmartHelp help(shortcut->search, shortcut->intro);
        m_printer.print("\n" + help.getDescriptionSection(), 0);
        m_printer.print_ln("\n" + help.getExampleSection(false), 0);
        return;
    }
    const std::string::size_type blank = text.find(' ');
    const std::string search = blank == std::string::npos ? text : text.substr(blank + 1);
    if (search.empty()) {
        CLIHelp::ShowGenericHelpInfo(m_printer);
        return;
    }
    const bool extraExamples = implicitControllerHasMixedMode();
    const CSmartHelp help(search, "");
    m_printer.print_ln("", 0);
    if (help.found()) {
        m_printer.print_ln(help.getDescriptionSection(), 0);
        m_printer.print_ln(help.getExampleSection(extraExamples), 0);
        return;
    }
    CError::logError(m_printer, words.size() <= 2 ? kNoMatch : kNoCommonality, "", 1);
}

bool StorageCLI::implicitControllerHasMixedMode() {
    const std::string target = m_implicitTarget.getTarget();
    if (target.empty())
        return false;
    TargetFilter::Selection candidates;
    m_targetFilter.input(target, candidates.begin(), candidates.end(), true, true, "");
    TargetFilter::Selection selected;
    m_targetFilter.output(&selected);
    if (selected.empty() || !selected[0].first)
        return false;
    Common::shared_ptr<Core::Device> device = selected[0].first;
    if (!CMFacade::isTargetType(device, FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        device = CMFacade::controller(device);
    return device->hasAttributeAndIs(FacadeNames::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
                                     FacadeNames::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
}
