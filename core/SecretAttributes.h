#ifndef VEK_CORE_SECRETATTRIBUTES_H
#define VEK_CORE_SECRETATTRIBUTES_H

// The one set of attribute names whose values are secrets (passwords, keys,
// recovery answers). Logs show such values masked.

#include <string>

namespace Core {

// The text logged in place of a secret value.
inline constexpr const char* SECRET_VALUE_MASK = "********";

bool isSecretAttributeName(const std::string& name);
// Adds a name to the set; modules that carry secrets add theirs at start-up.
void AddSecretAttributeName(const std::string& name);
// The value's text, or the mask when the name is a secret's.
std::string loggableValue(const std::string& name, const std::string& text);

} // namespace Core

#endif
