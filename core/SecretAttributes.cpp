#include "core/SecretAttributes.h"

#include "foundation/Containers.h"

namespace Core {

namespace {

// Names of secret attributes known to the core itself.
const char* const kSecretAttributeNames[] = {nullptr};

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

} // namespace Core
