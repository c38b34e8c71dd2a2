#include "core/SecretAttributes.h"

#include <vector>

#include "foundation/Containers.h"
#include "foundation/Conversion.h"

namespace Core {

namespace {

// Every name whose value is a secret: the console's parameter keywords and
// the attribute names the operations carry them in.
const char* const kSecretAttributeNames[] = {
    "password",
    "spassword",
    "curpassword",
    "ctrlpassword",
    "masterkey",
    "answer",
    "question",
    "ATTR_NAME_CURRENT_PASSWORD",
    "ATTR_NAME_NEW_PASSWORD",
    "ATTR_NAME_KEK_NAME",
    "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION",
    "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER",
    nullptr};

Common::list<std::string>& secretNames() {
    static Common::list<std::string>* names = [] {
        Common::list<std::string>* l = new Common::list<std::string>();
        for (const char* const* n = kSecretAttributeNames; *n != nullptr; ++n)
            l->push_back(*n);
        return l;
    }();
    return *names;
}

} // namespace

bool isSecretAttributeName(const std::string& name) {
    Common::list<std::string>& names = secretNames();
    for (Common::list<std::string>::const_iterator i = names.begin(); i != names.end(); ++i)
        if (*i == name)
            return true;
    return false;
}

void AddSecretAttributeName(const std::string& name) {
    if (!name.empty() && !isSecretAttributeName(name))
        secretNames().push_back(name);
}

std::string loggableValue(const std::string& name, const std::string& text) {
    return isSecretAttributeName(name) ? std::string(SECRET_VALUE_MASK) : text;
}

bool isSecretParameter(const std::string& word) {
    return isSecretAttributeName(Common::LowerCase(word.substr(0, word.find('='))));
}

std::string loggableParameter(const std::string& word) {
    const std::string::size_type equals = word.find('=');
    if (equals == std::string::npos || !isSecretParameter(word))
        return word;
    return word.substr(0, equals + 1) + SECRET_VALUE_MASK;
}

namespace {

// Words end at blanks outside double quotes, so a quoted secret with blanks
// in it is one word; every blank ends a word, empty ones included.
std::vector<std::string> commandWords(const std::string& line) {
    std::vector<std::string> words(1);
    bool quoted = false;
    for (char c : line) {
        if (c == ' ' && !quoted) {
            words.emplace_back();
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        words.back() += c;
    }
    return words;
}

} // namespace

std::string loggableCommandLine(const std::string& line) {
    std::string result;
    const std::vector<std::string> words = commandWords(line);
    for (std::size_t i = 0; i < words.size(); ++i)
        result += (i ? " " : "") + loggableParameter(words[i]);
    return result;
}

bool holdsSecretParameter(const std::string& line) {
    for (const std::string& word : commandWords(line))
        if (word.find('=') != std::string::npos && isSecretParameter(word))
            return true;
    return false;
}

} // namespace Core
