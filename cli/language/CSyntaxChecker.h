#ifndef VEK_CLI_LANGUAGE_CSYNTAXCHECKER_H
#define VEK_CLI_LANGUAGE_CSYNTAXCHECKER_H

// Checks the action part of a command line (the action word and the words
// after it): one action word, no parameter named twice, and "forced" only
// once and only after an action that takes it. Prints nothing.

#include <string>
#include <vector>

class CSyntaxChecker {
public:
    typedef std::vector<std::string> Words;

    void cleanForcedParamForESXi(Words& words);
    // Empty when the words pass, else the offending key.
    std::string validate(const Words& words);
    std::string validate(const std::string& commandText);
    std::string hasMultipleCommands(const Words& words);
    std::string hasDuplicateParams(const Words& words);
    bool doesCommandAllowForcedOption(const std::string& word);
    void removeParam(Words& words, const std::string& key);
    void removeDuplicatedParam(Words& words, const std::string& key);
};

#endif
