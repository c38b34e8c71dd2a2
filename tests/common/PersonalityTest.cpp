// The branding walk from a device to its controller and the language table.

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Personality.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace AC = Interface::StorageMod::ArrayController;

DevicePtr controllerWithVendor(const std::string& vendor) {
    return make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, vendor}},
                root());
}

// Blanks around the vendor are ignored, but the rest must match whole and in case: "QRX" and "QR"
// give 1, while "qrx" and "QRXX" give 0.
TEST(Personality, WalksUpToTheControllerAndComparesTheTrimmedVendor) {
    const struct {
        const char* vendor;
        int personality;
    } cases[] = {{" QRX ", 1}, {"QR", 1}, {"qrx", 0}, {"QRXX", 0}, {"", 0}};
    for (const auto& c : cases) {
        DevicePtr controller = controllerWithVendor(c.vendor);
        // The drive hangs below an array, so its answer takes two steps up to the controller.
        DevicePtr array = make(Types::ARRAY, {}, controller);
        DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, array);
        EXPECT_EQ(c.personality, VEKPERSONALITY::GetPersonality(drive)) << c.vendor;
        EXPECT_EQ(c.personality, VEKPERSONALITY::GetPersonality(controller)) << c.vendor;
    }
    // With no controller to be found, as for the root, a null device or no argument, the answer is
    // 0.
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(root()));
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(DevicePtr()));
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality());
    // A controller without a vendor text, and a device outside any controller.
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, root())));
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(make(Types::PHYSICAL_DRIVE, {}, root())));
}

// An unknown code gives index 0, the same as "sy", so 0 alone does not tell them apart. The lookup
// minds case, and the indexes 10 and -1 give "en".
TEST(Personality, LanguageTableBothWays) {
    EXPECT_EQ(2, VEKPERSONALITY::LanguageCodeToIndex("de"));
    EXPECT_EQ(9, VEKPERSONALITY::LanguageCodeToIndex("ru"));
    EXPECT_EQ(0, VEKPERSONALITY::LanguageCodeToIndex("xx"));
    EXPECT_EQ(0, VEKPERSONALITY::LanguageCodeToIndex("sy"));
    EXPECT_EQ(0, VEKPERSONALITY::LanguageCodeToIndex("DE"));
    EXPECT_EQ("sy", VEKPERSONALITY::LanguageIndexToCode(0));
    EXPECT_EQ("en", VEKPERSONALITY::LanguageIndexToCode(1));
    EXPECT_EQ("ja", VEKPERSONALITY::LanguageIndexToCode(6));
    EXPECT_EQ("en", VEKPERSONALITY::LanguageIndexToCode(10));
    EXPECT_EQ("en", VEKPERSONALITY::LanguageIndexToCode(-1));
    EXPECT_EQ("zh", VEKPERSONALITY::LanguageNameToCode("STR_LANGUAGE_CHINESE"));
    EXPECT_EQ("", VEKPERSONALITY::LanguageNameToCode("STR_LANGUAGE_KLINGON"));
    EXPECT_EQ("STR_LANGUAGE_PORTUGUESE", VEKPERSONALITY::LanguageCodeToName("pt"));
    EXPECT_EQ("", VEKPERSONALITY::LanguageCodeToName("xx"));
    // The lookups above must leave the selected language untouched.
    EXPECT_FALSE(VEKPERSONALITY::LangSettings.changed);
    EXPECT_EQ("", VEKPERSONALITY::LangSettings.selectedCode);
}

TEST(Personality, OperatingSystemLanguageFromLang) {
    const char* saved = std::getenv("LANG");
    // The text is copied because setenv may overwrite or release what getenv pointed to.
    // Afterwards saved serves only to tell whether the variable was set.
    const std::string kept = saved ? saved : "";
    // Only the part before the underscore counts. "sy" is in the table, yet "sy_XX" gives "en".
    const struct {
        const char* lang;
        const char* code;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"POSIX", "en"}, {"C", "en"}, {"sy_XX", "en"}, {"fr", "fr"}, {"", "en"}};
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(c.code, VEKPERSONALITY::GetLinuxOSLanguage()) << c.lang;
    }
    ::unsetenv("LANG");
    // A missing variable counts the same as an empty one.
    EXPECT_EQ("en", VEKPERSONALITY::GetLinuxOSLanguage());
    // If LANG was not set at the start, it stays unset.
    if (saved)
        ::setenv("LANG", kept.c_str(), 1);
}

} // namespace
