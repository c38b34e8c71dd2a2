#ifndef VEK_COMMON_PERSONALITY_H
#define VEK_COMMON_PERSONALITY_H

// The controller's branding and the user-interface language helpers.

#include <string>

#include "core/Device.h"

namespace VEKPERSONALITY {

// Without a device: generic, 0.
int GetPersonality();
// 1 when the device's controller carries the maker's own vendor text, else
// 0 (also for an empty pointer).
int GetPersonality(Common::shared_ptr<Core::Device> device);

// The language chosen through the browsing layer's settings.
struct _LangSettings {
    bool changed = false;
    std::string currentCode;
    std::string unused;
    std::string selectedCode;
};
extern _LangSettings LangSettings;

// Index, two-letter code and display-string key of the languages; an
// unknown code gives index 0, an unknown index (and 1) "en", an unknown key
// or code the empty text.
int LanguageCodeToIndex(const std::string& code);
std::string LanguageIndexToCode(int index);
std::string LanguageNameToCode(const std::string& name);
std::string LanguageCodeToName(const std::string& code);
// The first two characters of LANG when they name a language, else "en".
std::string GetLinuxOSLanguage();

} // namespace VEKPERSONALITY

#endif
