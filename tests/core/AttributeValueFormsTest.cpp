// The forms the diagnostic decoders store in attribute values: the held
// type decides the text, numbers are always decimal, and structure (pairs,
// maps) shows no text.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/AttributeComposite.h"
#include "core/AttributeValue.h"
#include "foundation/Containers.h"

namespace {

using Core::AttributeValue;

TEST(AttributeValueForms, AssignedFormsAndTheirTexts) {
    const char* const name = "wDeviceNumber";
    const struct {
        const char* what;
        std::function<void(AttributeValue&)> assign;
        const char* text;
    } cases[] = {
        {"unsigned char 7", [](AttributeValue& v) { v = static_cast<unsigned char>(7); }, "7"},
        {"unsigned char 200", [](AttributeValue& v) { v = static_cast<unsigned char>(200); }, "200"},
        {"unsigned short", [](AttributeValue& v) { v = static_cast<unsigned short>(65535); }, "65535"},
        {"unsigned int", [](AttributeValue& v) { v = 4294967295u; }, "4294967295"},
        {"int -5", [](AttributeValue& v) { v = -5; }, "-5"},
        {"text pointer", [name](AttributeValue& v) { v = name; }, "wDeviceNumber"},
        {"null text pointer", [](AttributeValue& v) { v = static_cast<const char*>(nullptr); }, ""},
        {"pair", [](AttributeValue& v) { v = Common::pair<std::string, AttributeValue>("bBuffer", AttributeValue(3)); }, ""},
        {"map",
         [](AttributeValue& v) {
             Common::map<std::string, AttributeValue> members;
             members["bBuffer"] = AttributeValue(3);
             v = AttributeValue(members);
         },
         ""},
    };
    for (const auto& c : cases) {
        AttributeValue v(std::string("old"));
        c.assign(v);
        EXPECT_EQ(c.text, v.text()) << c.what;
        EXPECT_FALSE(v == "old") << c.what << ": the old value is replaced";
    }
}

TEST(AttributeValueForms, HeldObjectsCompareByTypeAndPointer) {
    AttributeValue byte;
    byte = static_cast<unsigned char>(5);
    AttributeValue number;
    number = 5;
    EXPECT_FALSE(byte == number) << "an unsigned char 5 is not an int 5";
    EXPECT_TRUE(byte == "5") << "but both show the text 5";

    static const char kName[] = "sRISSignature";
    const std::string copy(kName);
    AttributeValue same;
    same = static_cast<const char*>(kName);
    AttributeValue again;
    again = static_cast<const char*>(kName);
    AttributeValue other;
    other = copy.c_str();
    EXPECT_TRUE(same == again);
    EXPECT_FALSE(same == other) << "pointers compare as pointers";
    EXPECT_TRUE(other == "sRISSignature");
}

TEST(AttributeValueForms, PublishedCompositesFollowTheirSiblings) {
    Core::AttributeComposite parent("CONFIGURATION_DATA", AttributeValue());
    for (const char* name : {"first", "second"})
        Core::AttributeCompositePublisher::PublishAttributeComposite(
            parent, Common::shared_ptr<Core::AttributeComposite>(new Core::AttributeComposite(name, AttributeValue())));
    std::string order;
    for (Core::AttributeComposite::ChildList::const_iterator i = parent.beginChild(); i != parent.endChild(); ++i)
        order += (*i)->first + " ";
    EXPECT_EQ("first second ", order);
}

} // namespace
