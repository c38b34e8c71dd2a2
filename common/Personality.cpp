/*
 * Decides whether a device sits behind a controller with the maker's own vendor text, and
 * translates between index, code and display key of the interface languages. The device check goes
 * from the device to its controller and compares the trimmed vendor attribute. The language
 * functions share one table in which a row's position is its index, so moving a row changes the
 * index of its language. LangSettings is only defined here; no function below reads or writes it.
 */
#include "common/Personality.h"

#include <cstdlib>

#include "common/DeviceNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKPERSONALITY {

namespace {

// The maker's own vendor texts.
const char* const kOwnVendors[] = {"QR", "QRX"};

struct Language {
    const char* code;
    const char* name;
};
// By index; 0 stands for the operating system's language.
const Language kLanguages[] = {
    {"sy", "STR_LANGUAGE_SYSTEM"},   {"en", "STR_LANGUAGE_ENGLISH"},  {"de", "STR_LANGUAGE_GERMAN"},
    {"es", "STR_LANGUAGE_SPANISH"},  {"fr", "STR_LANGUAGE_FRENCH"},   {"it", "STR_LANGUAGE_ITALIAN"},
    {"ja", "STR_LANGUAGE_JAPANESE"}, {"zh", "STR_LANGUAGE_CHINESE"},  {"pt", "STR_LANGUAGE_PORTUGUESE"},
    {"ru", "STR_LANGUAGE_RUSSIAN"},
};
const int kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

// The result points into kLanguages itself, so LanguageCodeToIndex can subtract the start of the
// table to get the index. Null means that no row has the code.
const Language* byCode(const std::string& code) {
    for (const Language& language : kLanguages)
        if (code == language.code)
            return &language;
    return nullptr;
}

} // namespace

_LangSettings LangSettings;

int GetPersonality() { return 0; }

int GetPersonality(Common::shared_ptr<Core::Device> device) {
    if (!device)
        return GetPersonality();
    const Common::shared_ptr<Core::Device> controller = VEKCOMMON::GetController(device);
    const char* vendorId = Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_VENDOR_ID;
    const std::string vendor = controller->hasAttribute(vendorId) ? Common::Trim(controller->getValueFor(vendorId)) : "";
    for (const char* own : kOwnVendors)
        if (vendor == own)
            return 1;
    return 0;
}

int LanguageCodeToIndex(const std::string& code) {
    const Language* language = byCode(code);
    return language ? static_cast<int>(language - kLanguages) : 0;
}

std::string LanguageIndexToCode(int index) {
    return index >= 0 && index < kLanguageCount && index != 1 ? kLanguages[index].code : "en";
}

std::string LanguageNameToCode(const std::string& name) {
    for (const Language& language : kLanguages)
        if (name == language.name)
            return language.code;
    return "";
}

std::string LanguageCodeToName(const std::string& code) {
    const Language* language = byCode(code);
    return language ? language->name : "";
}

// With LANG set to "de_DE.UTF-8" the code is "de", which has a row. "C" or an unset LANG finds
// none and gives "en". "sy" has a row but is turned down, since it stands for the system's setting
// and names no language.
std::string GetLinuxOSLanguage() {
    const char* lang = std::getenv("LANG");
    const std::string code = std::string(lang ? lang : "").substr(0, 2);
    const Language* language = byCode(code);
    return language && code != "sy" ? code : "en";
}

} // namespace VEKPERSONALITY
