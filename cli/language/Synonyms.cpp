#include "cli/language/CLIHelpers.h"
#include "foundation/Conversion.h"

namespace CLI_HELPERS {

namespace {

struct Synonym {
    const char* abbreviation;
    const char* fullWord;
};

// In ascending byte order of the abbreviation: the order they are tried in.
const Synonym kSynonyms[] = {
#define VEK_SYNONYM(abbreviation, fullWord) {abbreviation, fullWord},
#include "cli/language/Synonyms.def"
#undef VEK_SYNONYM
};

const char* const kFreeTextKeywords[] = {"logicaldrivelabel", "file",     "curpassword", "password", "spassword",
                                         "masterkey",         "question", "answer",      "osname",   "ctrlpassword"};

const char* const kLabelKeyword = "logicaldrivelabel";

// The full word of an abbreviation, or the text itself.
std::string expanded(const std::string& text) {
    for (const Synonym& synonym : kSynonyms)
        if (text == synonym.abbreviation)
            return synonym.fullWord;
    return text;
}

// A value equal to the abbreviation (bare or quoted) at the end of the
// word becomes the bare full word.
void expandValue(std::string& word, const Synonym& synonym) {
    const std::string abbreviation = synonym.abbreviation;
    std::string::size_type at = word.find("=" + abbreviation);
    std::string::size_type length = 1 + abbreviation.size();
    if (at == std::string::npos) {
        at = word.find("=\"" + abbreviation);
        length = 2 + abbreviation.size() + 1;  // with the closing quote
    }
    if (at == std::string::npos || at + length != word.size())
        return;
    if (expanded(word.substr(0, at)) == kLabelKeyword)
        return;
    word.replace(at + 1, length - 1, synonym.fullWord);
}

} // namespace

bool isFreeTextKeyword(const std::string& keyword) {
    for (const char* freeText : kFreeTextKeywords)
        if (keyword == freeText)
            return true;
    return false;
}

std::string ReplaceSynonyms(const std::string& line) {
    std::string copy = line;
    for (char& c : copy)
        if (c == '\t')
            c = ' ';
    copy.erase(0, copy.find_first_not_of(' ') == std::string::npos ? copy.size() : copy.find_first_not_of(' '));
    std::vector<std::string> words = cli_split(copy, true, ' ');
    int arrayCounter = 0;
    std::string result;
    for (std::string& word : words) {
        if (Common::LowerCase(word) == "array")
            ++arrayCounter;
        else
            arrayCounter = arrayCounter == 1 ? 2 : 0;
        const bool arrayName = arrayCounter == 2;
        const std::string::size_type equals = word.find('=');
        const std::string key = expanded(Common::LowerCase(word.substr(0, equals)));
        const bool freeText = isFreeTextKeyword(key);
        if (freeText)
            word = Common::LowerCase(word.substr(0, equals)) +
                   (equals == std::string::npos ? std::string() : word.substr(equals));
        else
            word = Common::LowerCase(word);
        if (arrayName && word != "all")
            word = Common::UpperCase(word);
        for (const Synonym& synonym : kSynonyms) {
            const std::string abbreviation = synonym.abbreviation;
            if (word == abbreviation)
                word = synonym.fullWord;
            if (word.compare(0, abbreviation.size() + 1, abbreviation + "=") == 0)
                word.replace(0, abbreviation.size(), synonym.fullWord);
            if (!freeText)
                expandValue(word, synonym);  // free text is never expanded
        }
        if (word.empty())
            continue;
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

} // namespace CLI_HELPERS
