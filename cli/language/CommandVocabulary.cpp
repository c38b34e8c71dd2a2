#include <set>

#include "cli/language/CLIHelpers.h"
#include "foundation/Conversion.h"

namespace CLI_HELPERS {

const char* const SSD_BYPASS_KEYWORD = "ssdpathora";

const char* ssdBypassKeyword(bool branded) { return branded ? SSD_BYPASS_KEYWORD : "ssdiobypass"; }
const char* ssdBypassFeature(bool branded) { return branded ? "SSD Pathora" : "SSD I/O Bypass"; }

namespace {

enum WordClass { COMMAND, TARGET, UNSETTABLE, KEYWORD, WORD_CLASSES };

struct Word {
    WordClass wordClass;
    const char* text;
};

const char* const SSD_BYPASS = SSD_BYPASS_KEYWORD;

const Word kWords[] = {
#define VEK_WORD(wordClass, text) {wordClass, text},
#include "cli/language/CommandVocabulary.def"
#undef VEK_WORD
};

const std::set<std::string>& table(WordClass wordClass) {
    static const std::vector<std::set<std::string> > tables = [] {
        std::vector<std::set<std::string> > built(WORD_CLASSES);
        for (const Word& word : kWords)
            built[word.wordClass].insert(word.text);
        return built;
    }();
    return tables[wordClass];
}

bool contains(WordClass wordClass, const std::string& word) { return table(wordClass).count(word) != 0; }

// The lines "show ..." that only read.
const char* const kReadOnlyShows[] = {
    "show",           "show status",         "show detail",          "show config", "show config detail",
    "show ssdinfo",   "show ssdinfo detail", "show ssdinfo summary", "show ofaready", "show outofband",
};

// Target words that name several devices: "all" anywhere in the word (which
// covers "allunassigned", "alldata" and "allspares"), or a port or status filter.
bool namesSeveral(const std::string& piece) {
    return piece.find("all") != std::string::npos || piece.find("port=") != std::string::npos ||
           piece.find("status=") != std::string::npos;
}

} // namespace

bool isKeyword(const std::string& word) { return contains(KEYWORD, word); }
bool isTarget(const std::string& word) { return contains(TARGET, word); }
bool isUnsettableKeyword(const std::string& word) { return contains(UNSETTABLE, word); }
bool isCommand(const std::string& word) { return contains(COMMAND, word); }

bool isWildcard(const std::string& line) {
    std::string::size_type start = 0;
    while (start < line.size()) {
        std::string::size_type end = line.find_first_of(" \r\n", start);
        if (end == std::string::npos)
            end = line.size();
        const std::string piece = Common::Trim(line.substr(start, end - start));
        if (isCommand(piece))
            return false;
        if (namesSeveral(piece))
            return true;
        start = line.find_first_not_of(" \r\n", end);
        if (start == std::string::npos)
            break;
    }
    return false;
}

bool isReadOperation(const std::string& line) {
    if (line.compare(0, 4, "help") == 0)
        return true;
    const std::string::size_type show = line.rfind("show");
    if (show == std::string::npos)
        return false;
    const std::string tail = line.substr(show);
    for (const char* readOnly : kReadOnlyShows)
        if (tail == readOnly)
            return true;
    return false;
}

} // namespace CLI_HELPERS
