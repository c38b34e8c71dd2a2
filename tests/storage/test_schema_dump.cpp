#include <gtest/gtest.h>

#include <string>

#include "storage/schema/schemafinders.h"
#include "storage/schema/schemamodroot.h"
#include "tests/storage/SchemaTestKinds.h"

namespace {

using Schema::DevicePtr;
using TestKinds::Plain;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

TEST(SchemaDumpText, ReadableTextAndTranslations) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ABC_DEF", "Abc Def"}, {"A_B", "A B"}, {"_AB", " ab"}, {"", ""}, {"AB\x01" "CD", "Ab"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, readableText(c.in)) << c.in;

    std::string name, value;
    TranslateAttribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", name, value);
    EXPECT_EQ("Type", name);
    EXPECT_EQ("Array Controller", value);
    TranslateAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", name, value);
    EXPECT_EQ("Ok", value);
    TranslateAttribute("ATTR_NAME_RATIO", "50/50 & <Up>", name, value);
    EXPECT_EQ("50&#x2F;50 &amp; &lt;Up&gt;", value);
    TranslateAttribute("ATTR_NAME_MODEL", "Smart ARRAY", name, value);
    EXPECT_EQ("Smart ARRAY", value);

    TranslateOperation("OPERATION_DISCOVER_EXPANDERS", name);
    EXPECT_EQ("Discover Expanders", name);

    std::string t = "aXaXa";
    NSPReplace(t, "a", "aa");
    EXPECT_EQ("aaXaaXaa", t);
    NSPReplace(t, "", "z");
    EXPECT_EQ("aaXaaXaa", t);
}

TEST(SchemaDump, EmptyTreeHasOnlyTheHeader) {
    DevicePtr root = Schema::ModRoot::Create();
    Schema::ModRoot* r = dynamic_cast<Schema::ModRoot*>(root.get());
    const std::string dump = r->DumpOperations();
    ASSERT_EQ(0u, dump.rfind("Date captured: ", 0));
    std::string::size_type version = dump.find("\n\nZELTAPI Version: ");
    ASSERT_NE(std::string::npos, version);
    EXPECT_EQ(dump.size() - 3, dump.find('\n', version + 2));
    EXPECT_EQ("\n\n\n", dump.substr(dump.size() - 3));
}

TEST(SchemaDump, ControllerSectionWithChildrenAndListValues) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = TestKinds::plain(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1");
    Plain* c = dynamic_cast<Plain*>(controller.get());
    c->Set("ATTR_NAME_MARKETING_NAME", "Model A");
    c->Set("ATTR_NAME_SLOT", "3");
    ASSERT_TRUE(root->receive(controller));

    DevicePtr drive = TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:1,LD:0");
    Plain* d = dynamic_cast<Plain*>(drive.get());
    Common::list<Core::AttributeValue> states;
    states.push_back(Core::AttributeValue(std::string("ATTR_VALUE_STATE_ONE")));
    states.push_back(Core::AttributeValue(std::string("ATTR_VALUE_STATE_TWO")));
    states.push_back(Core::AttributeValue(std::string("plain")));
    d->Set("ATTR_NAME_STATE", Core::AttributeValue(states));
    ASSERT_TRUE(controller->receive(drive));

    const std::string dump = dynamic_cast<Schema::ModRoot*>(root.get())->DumpOperations();
    EXPECT_NE(std::string::npos,
              dump.find("\n" + std::string(80, '=') + "\nController:    Model A\tSlot:3\n\nController Attributes\n" +
                        std::string(47, '-') + "\n"));
    EXPECT_NE(std::string::npos, dump.find("\tMarketing Name : Model A\n"));
    EXPECT_NE(std::string::npos, dump.find("\tType : Array Controller\n"));
    EXPECT_NE(std::string::npos, dump.find("Controller: Model A Slot 3\tDevice: ATTR_VALUE_TYPE_LOGICAL_DRIVE \n" +
                                           std::string(64, '=') + "\n\n"));
    EXPECT_NE(std::string::npos, dump.find("\tState : One, Two, plain\n"));
    EXPECT_NE(std::string::npos, dump.find("\tUnique Id : AC:1,LD:0\n"));
}

TEST(SchemaFinders, ControllerAndStorageSystemUpward) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = TestKinds::plain(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1");
    DevicePtr array = TestKinds::plain(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "A");
    DevicePtr drive = TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD");
    DevicePtr adapter = TestKinds::plain(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    DevicePtr disk = TestKinds::plain(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD");
    DevicePtr failed =
        TestKinds::plain(Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, "FAC:1");
    DevicePtr lost = TestKinds::plain(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD2");
    root->receive(controller);
    controller->receive(array);
    array->receive(drive);
    root->receive(adapter);
    adapter->receive(disk);
    root->receive(failed);
    failed->receive(lost);

    EXPECT_EQ(controller.get(), arrayControllerFinder(controller).get());
    EXPECT_EQ(controller.get(), arrayControllerFinder(drive).get());
    EXPECT_EQ(controller.get(), storageSystemFinder(drive).get());
    EXPECT_FALSE(arrayControllerFinder(root).get());
    EXPECT_FALSE(arrayControllerFinder(disk).get());
    EXPECT_EQ(adapter.get(), storageSystemFinder(disk).get());
    EXPECT_EQ(failed.get(), arrayControllerFinder(lost).get());
    EXPECT_EQ(failed.get(), storageSystemFinder(lost).get());
}

} // namespace
