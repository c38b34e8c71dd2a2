#include "core/SecretAttributes.h"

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

std::string loggableCommandLine(const std::string& line) {
    // Words end at blanks outside double quotes, so a quoted secret with
    // blanks in it is masked as a whole.
    std::string result;
    std::string word;
    bool quoted = false;
    for (std::string::size_type i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        if (!end && (quoted || line[i] != ' ')) {
            if (line[i] == '"')
                quoted = !quoted;
            word += line[i];
            continue;
        }
        result += loggableParameter(word);
        if (!end)
            result += ' ';
        word.clear();
    }
    return result;
}

} // namespace Core
