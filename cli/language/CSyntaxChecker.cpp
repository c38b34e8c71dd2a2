#include "cli/language/CSyntaxChecker.h"

#include <set>

#include "cli/language/CLIHelpers.h"

namespace {

const char* const kForcedActions[] = {
    "create",        "modify",          "delete",         "add",          "remove",
    "heal",          "requery",         "autoconfig",     "reset",        "passthrough",
    "recoverpassword", "clearencryptionconfig", "setctrlpasswd", "removectrlpasswd", "setpasswd",
    "enableencryption", "rekey",        "encode",         "setrecoveryparams", "import",
    "setmasterkeycache", "expresslocalencryption", "splitmirror", "flash"};

std::string keyOf(const std::string& word) { return word.substr(0, word.find('=')); }

// Erases, from position 1 on, the words with the key that the predicate
// picks, given the keys seen so far.
template <class Erases>
void eraseFromSecond(CSyntaxChecker::Words& words, Erases erases) {
    if (words.size() < 2)
        return;
    std::set<std::string> seen;
    for (CSyntaxChecker::Words::iterator word = words.begin() + 1; word != words.end();) {
        const std::string key = keyOf(*word);
        if (erases(key, seen)) {
            word = words.erase(word);
            continue;
        }
        seen.insert(key);
        ++word;
    }
}

} // namespace

void CSyntaxChecker::cleanForcedParamForESXi(Words& words) {
    if (words.empty() || !CLI_HELPERS::isCommand(words.front()))
        return;
    if (doesCommandAllowForcedOption(words.front()))
        removeDuplicatedParam(words, "forced");
    else
        removeParam(words, "forced");
}

std::string CSyntaxChecker::validate(const Words& words) {
    const std::string surplus = hasMultipleCommands(words);
    return surplus.empty() ? hasDuplicateParams(words) : surplus;
}

std::string CSyntaxChecker::validate(const std::string& commandText) {
    return validate(CLI_HELPERS::cli_split(commandText, true, ' '));
}

std::string CSyntaxChecker::hasMultipleCommands(const Words& words) {
    std::string result;
    bool first = false;
    for (const std::string& word : words) {
        const std::string key = keyOf(word);
        if (!CLI_HELPERS::isCommand(key))
            continue;
        if (first)
            result = key;
        else if (key != "help")
            first = true;
    }
    return result;
}

std::string CSyntaxChecker::hasDuplicateParams(const Words& words) {
    std::string result;
    std::set<std::string> seen;
    for (const std::string& word : words)
        if (!seen.insert(keyOf(word)).second)
            result = keyOf(word);
    return result;
}

bool CSyntaxChecker::doesCommandAllowForcedOption(const std::string& word) {
    for (const char* action : kForcedActions)
        if (word == action)
            return true;
    return false;
}

void CSyntaxChecker::removeParam(Words& words, const std::string& key) {
    eraseFromSecond(words, [&](const std::string& found, const std::set<std::string>&) { return found == key; });
}

void CSyntaxChecker::removeDuplicatedParam(Words& words, const std::string& key) {
    eraseFromSecond(words, [&](const std::string& found, const std::set<std::string>& seen) {
        return found == key && seen.count(found) != 0;
    });
}
