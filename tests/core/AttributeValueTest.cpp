#include <gtest/gtest.h>

#include <string>

#include "core/AttributeValue.h"
#include "foundation/Containers.h"
#include "system/InterfaceSysModCommand.h"

using Core::AttributeValue;

TEST(AttributeValue, EmptyTextDefaultAndNullPointer) {
    AttributeValue byDefault;
    AttributeValue fromEmpty("");
    const char* none = nullptr;
    AttributeValue fromNull(none);

    EXPECT_EQ(byDefault.text(), "");
    EXPECT_EQ(fromEmpty.text(), "");
    EXPECT_EQ(fromNull.text(), "");
    EXPECT_TRUE(byDefault == fromEmpty);
    EXPECT_TRUE(fromNull.empty());
    EXPECT_FALSE(fromNull == byDefault);
    EXPECT_FALSE(fromNull == fromEmpty);
    EXPECT_FALSE(fromNull == fromNull);
    // As a text the null value still reads as the empty text.
    EXPECT_TRUE(fromNull == "");

    // A writable text is copied into a string like a constant one.
    char buffer[8] = "drive";
    char* writable = buffer;
    AttributeValue fromWritable(writable);
    buffer[0] = 'X';
    EXPECT_EQ(fromWritable.text(), "drive");
    EXPECT_TRUE(fromWritable == AttributeValue(std::string("drive")));
    char* noText = nullptr;
    EXPECT_TRUE(AttributeValue(noText).empty());
}

TEST(AttributeValue, NumberAndTextAreEqualAsTextsOnly) {
    AttributeValue number(5);
    AttributeValue text("5");
    EXPECT_TRUE(number == "5");
    EXPECT_FALSE(number != "5");
    EXPECT_TRUE(text == "5");
    EXPECT_FALSE(number == text);
    EXPECT_TRUE(number != text);
    EXPECT_TRUE(number == AttributeValue(5));
    EXPECT_FALSE(number == AttributeValue(5u));
    EXPECT_FALSE(text == "5 ");
    EXPECT_FALSE(AttributeValue("abc") == "ABC");
}

TEST(AttributeValue, TextOfHeldTypes) {
    EXPECT_EQ(AttributeValue(-3).text(), "-3");
    EXPECT_EQ(AttributeValue(static_cast<unsigned char>(200)).text(), "200");
    EXPECT_EQ(AttributeValue(static_cast<unsigned short>(65535)).text(), "65535");
    EXPECT_EQ(AttributeValue(4294967295u).text(), "4294967295");
    EXPECT_EQ(AttributeValue(std::string("drive")).text(), "drive");
}

TEST(AttributeValue, AssignmentChangesType) {
    AttributeValue v("7");
    v = static_cast<unsigned char>(7);
    EXPECT_TRUE(v == "7");
    EXPECT_FALSE(v == AttributeValue("7"));
    EXPECT_TRUE(v == AttributeValue(static_cast<unsigned char>(7)));

    AttributeValue w("old");
    w = static_cast<unsigned char>(12);
    EXPECT_FALSE(w == "old");
    EXPECT_EQ(w.text(), "12");
}

TEST(AttributeValue, AssignedTextPointerIsReadThroughThePointer) {
    char buffer[8] = "abc";
    AttributeValue v;
    v = static_cast<char*>(buffer);
    EXPECT_TRUE(v == "abc");
    buffer[0] = 'x';
    EXPECT_TRUE(v == "xbc");
    // Pointers compare by address.
    char other[8] = "xbc";
    AttributeValue w;
    w = static_cast<char*>(other);
    EXPECT_FALSE(v == w);
}

TEST(AttributeValue, ConversionToContainers) {
    Common::list<AttributeValue> values;
    values.push_back(AttributeValue(1));
    values.push_back(AttributeValue("two"));
    AttributeValue held(values);

    Common::list<AttributeValue> back = held;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back.front() == AttributeValue(1));
    EXPECT_TRUE(back.back() == AttributeValue("two"));

    Common::list<AttributeValue> fromText = AttributeValue("x");
    EXPECT_TRUE(fromText.empty());

    // A list of another element type does not convert.
    Common::list<std::string> strings;
    strings.push_back("a");
    Common::list<AttributeValue> wrongType = AttributeValue(strings);
    EXPECT_TRUE(wrongType.empty());

    Common::map<std::string, AttributeValue> named;
    named["a"] = AttributeValue(3);
    AttributeValue m;
    m = named;
    Common::map<std::string, AttributeValue> mapBack = m;
    ASSERT_EQ(mapBack.size(), 1u);
    EXPECT_TRUE(mapBack["a"] == AttributeValue(3));
    Common::map<std::string, AttributeValue> none = AttributeValue(3);
    EXPECT_TRUE(none.empty());
}

TEST(AttributeValue, CopiesAreIndependent) {
    Common::list<AttributeValue> values;
    values.push_back(AttributeValue("a"));
    AttributeValue original(values);
    AttributeValue copy(original);
    copy = 9;
    Common::list<AttributeValue> stillList = original;
    EXPECT_EQ(stillList.size(), 1u);
    EXPECT_EQ(copy.text(), "9");

    AttributeValue assigned;
    assigned = original;
    assigned = std::string("changed");
    Common::list<AttributeValue> again = original;
    EXPECT_EQ(again.size(), 1u);
}

// A prepared controller request travels as its pointer: copies share the
// request and compare equal by the pointer.
TEST(AttributeValue, ControllerRequestIsHeldByPointer) {
    typedef Interface::SysMod::Command::BMICRequest Request;
    Request request = {};
    Request other = {};
    Request* pointer = &request;
    const Core::AttributeValue value(pointer);
    const Core::AttributeValue copy = value;
    EXPECT_EQ(static_cast<Request*>(copy), &request);
    EXPECT_TRUE(copy == value);
    Request* otherPointer = &other;
    EXPECT_FALSE(Core::AttributeValue(otherPointer) == value);
    request.command = 0x26;
    EXPECT_EQ(static_cast<Request*>(copy)->command, 0x26);
}
