/*
 * Checks the text dump of a device tree and the helpers beneath it. Attribute and operation names
 * are turned into readable words, values are escaped or masked, and ModRoot::DumpOperations puts
 * them together into a header and a section for each storage system. Most trees are built from
 * TestKinds::Plain devices, received from the root downwards and then dumped or searched. The
 * finders walk up from a device to its controller or storage system, or down from the controller
 * to a mirror peer. Listed, Refusal and Named supply a device kind whose operations are allowed or
 * refused with a set reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

using Schema::DevicePtr;
using TestKinds::Plain;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

TEST(SchemaDumpText, ReadableTextAndTranslations) {
    // Underscores become blanks, and the rest of a word goes to lower case. After a leading
    // underscore the first letter is lowered too, so "_AB" gives " ab". Reading stops at a control
    // character. The literal with \x01 is split in two because C and D are hex digits and would
    // otherwise join the escape.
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
    // A value that lacks the prefix is kept as it is apart from escaping, and the slash is escaped
    // as well as the markup characters.
    TranslateAttribute("ATTR_NAME_RATIO", "50/50 & <Up>", name, value);
    EXPECT_EQ("50&#x2F;50 &amp; &lt;Up&gt;", value);
    // Plain text keeps its capitals; the change to readable words is for prefixed values.
    TranslateAttribute("ATTR_NAME_MODEL", "Brisk ARRAY", name, value);
    EXPECT_EQ("Brisk ARRAY", value);

    // Names come back in any order: each keeps its own readable name and
    // value prefix, and every escaped character is still escaped.
    struct Translation {
        const char* name;
        const char* value;
        const char* readableName;
        // The value's prefix must belong to the name. ATTR_VALUE_TYPE_HBA becomes "Hba" under
        // ATTR_NAME_TYPE but stays whole under ATTR_NAME_STATUS. A doubled prefix, as in
        // ATTR_NAME_ATTR_NAME_X, is removed completely and leaves "X".
        const char* readableValue;
    } translations[] = {
        {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA", "Type", "Hba"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_TYPE_HBA", "Status", "ATTR_VALUE_TYPE_HBA"},
        {"ATTR_NAME_TYPE", "ATTR_VALUE_STATUS_OK", "Type", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "Status", "Ok"},
        {"ATTR_NAME_ATTR_NAME_X", "ATTR_VALUE_ATTR_VALUE_X_ON", "X", "On"},
        {"ATTR_NAME_TYPE", "'a\"|%", "Type", "&#x27;a&quot;&#x7C;&#x25;"},
        {"ATTR_NAME_TYPE", "plain", "Type", "plain"},
    };
    // The second round asks for each pair again after all the others, so a result remembered for
    // one name and given to another would show.
    for (int round = 0; round < 2; ++round)
        for (const Translation& t : translations) {
            TranslateAttribute(t.name, t.value, name, value);
            EXPECT_EQ(t.readableName, name) << t.name;
            EXPECT_EQ(t.readableValue, value) << t.name << " " << t.value;
        }

    TranslateOperation("OPERATION_DISCOVER_EXPANDERS", name);
    EXPECT_EQ("Discover Expanders", name);

    std::string t = "aXaXa";
    // The new text contains the text searched for. The search has to go on behind each
    // replacement, or it would find its own output again without end.
    NSPReplace(t, "a", "aa");
    EXPECT_EQ("aaXaaXaa", t);
    // An empty search text matches everywhere, so it has to leave the string alone.
    NSPReplace(t, "", "z");
    EXPECT_EQ("aaXaaXaa", t);
}

TEST(SchemaDump, EmptyTreeHasOnlyTheHeader) {
    DevicePtr root = Schema::ModRoot::Create();
    // The factory returns a general device pointer, and DumpOperations is called on ModRoot
    // itself.
    Schema::ModRoot* r = dynamic_cast<Schema::ModRoot*>(root.get());
    const std::string dump = r->DumpOperations();
    ASSERT_EQ(0u, dump.rfind("Date captured: ", 0));
    std::string::size_type version = dump.find("\n\nZELTAPI Version: ");
    ASSERT_NE(std::string::npos, version);
    // The search starts past the two line breaks that begin the match. The next one found must be
    // the first of the closing three, which means that nothing follows the version.
    EXPECT_EQ(dump.size() - 3, dump.find('\n', version + 2));
    EXPECT_EQ("\n\n\n", dump.substr(dump.size() - 3));
}

TEST(SchemaDump, ControllerSectionWithChildrenAndListValues) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = TestKinds::plain(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1");
    // Set is reached through Plain, so the general pointer is cast back first.
    Plain* c = dynamic_cast<Plain*>(controller.get());
    c->Set("ATTR_NAME_MARKETING_NAME", "Model A");
    c->Set("ATTR_NAME_SLOT", "3");
    ASSERT_TRUE(root->receive(controller));

    DevicePtr drive = TestKinds::plain(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:1,LD:0");
    Plain* d = dynamic_cast<Plain*>(drive.get());
    // Every item of a list is translated by itself and then joined with a comma and a blank. The
    // first two lose the prefix that belongs to ATTR_NAME_STATE, and "plain" has none to lose.
    Common::list<Core::AttributeValue> states;
    states.push_back(Core::AttributeValue(std::string("ATTR_VALUE_STATE_ONE")));
    states.push_back(Core::AttributeValue(std::string("ATTR_VALUE_STATE_TWO")));
    states.push_back(Core::AttributeValue(std::string("plain")));
    d->Set("ATTR_NAME_STATE", Core::AttributeValue(states));
    ASSERT_TRUE(controller->receive(drive));

    const std::string dump = dynamic_cast<Schema::ModRoot*>(root.get())->DumpOperations();
    // The heading takes the marketing name and slot from the controller's attributes, which
    // therefore have to be set before the dump. The rulers are part of the expected text, so their
    // lengths count.
    EXPECT_NE(std::string::npos,
              dump.find("\n" + std::string(80, '=') + "\nController:    Model A\tSlot:3\n\nController Attributes\n" +
                        std::string(47, '-') + "\n"));
    EXPECT_NE(std::string::npos, dump.find("\tMarketing Name : Model A\n"));
    EXPECT_NE(std::string::npos, dump.find("\tType : Array Controller\n"));
    // A device heading shows the raw type constant, while the attribute line for a type shows the
    // readable form.
    EXPECT_NE(std::string::npos, dump.find("Controller: Model A Slot 3\tDevice: ATTR_VALUE_TYPE_LOGICAL_DRIVE \n" +
                                           std::string(64, '=') + "\n\n"));
    EXPECT_NE(std::string::npos, dump.find("\tState : One, Two, plain\n"));
    EXPECT_NE(std::string::npos, dump.find("\tUnique Id : AC:1,LD:0\n"));
}

// The dump goes into report archives: a secret a device carries is shown
// masked there, never in the clear, alone or inside a list.
TEST(SchemaDump, SecretAttributeValuesAreMaskedNotShown) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = TestKinds::plain(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1");
    Plain* c = dynamic_cast<Plain*>(controller.get());
    c->Set("ATTR_NAME_NEW_PASSWORD", Core::AttributeValue(std::string("Hunter2Secret")));
    // The second secret sits in a list, which takes a different path through the value than a
    // single string.
    Common::list<Core::AttributeValue> answers;
    answers.push_back(Core::AttributeValue(std::string("FirstPetRex")));
    c->Set("ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", Core::AttributeValue(answers));
    ASSERT_TRUE(root->receive(controller));

    const std::string dump = dynamic_cast<Schema::ModRoot*>(root.get())->DumpOperations();
    // The whole dump is searched, so a secret must not turn up in a heading or another section
    // either. The attribute lines themselves remain, with eight asterisks for a secret of 13
    // characters and for a list alike, so the mask does not give away the length.
    EXPECT_EQ(std::string::npos, dump.find("Hunter2Secret"));
    EXPECT_EQ(std::string::npos, dump.find("FirstPetRex"));
    EXPECT_NE(std::string::npos, dump.find("\tNew Password : ********\n"));
    EXPECT_NE(std::string::npos, dump.find("\tEncryption Recovery Answer : ********\n"));
}

// The tree has three branches below the root: a controller with an array and a logical drive, an
// adapter with a disk, and a failed controller with a disk. Between them they cover a device that
// is its own answer, a climb over two levels, and a climb that finds no controller.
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

    // The search begins with the device itself, so a controller finds itself.
    EXPECT_EQ(controller.get(), arrayControllerFinder(controller).get());
    EXPECT_EQ(controller.get(), arrayControllerFinder(drive).get());
    EXPECT_EQ(controller.get(), storageSystemFinder(drive).get());
    // Neither the root nor a disk below an adapter has an array controller above it, and the
    // result is then a null pointer. The storage system finder does accept the adapter.
    EXPECT_FALSE(arrayControllerFinder(root).get());
    EXPECT_FALSE(arrayControllerFinder(disk).get());
    EXPECT_EQ(adapter.get(), storageSystemFinder(disk).get());
    // A failed controller counts as an array controller as well as a storage system.
    EXPECT_EQ(failed.get(), arrayControllerFinder(lost).get());
    EXPECT_EQ(failed.get(), storageSystemFinder(lost).get());
}

// The peer is the first logical drive, depth first from the controller,
// whose signature is this drive's other signature; other kinds with that
// signature and drives of other controllers are passed over.
TEST(SchemaFinders, MirrorPeerIsTheFirstLogicalDriveWithTheOtherSignature) {
    namespace LD = Interface::StorageMod::LogicalDrive;
    DevicePtr root = Schema::ModRoot::Create();
    // Makes a Plain device, hands it to the parent and returns it for further use. A null
    // signature leaves the attribute out altogether, which is not the same as an empty one. The
    // static cast is valid because TestKinds::plain makes the object.
    auto add = [](DevicePtr parent, const char* type, const char* text, const char* signature) {
        DevicePtr device = TestKinds::plain(type, text);
        if (signature != nullptr)
            static_cast<Plain&>(*device).Set(LD::ATTR_NAME_SIGNATURE, signature);
        parent->receive(device);
        return device;
    };
    DevicePtr controller = add(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1", nullptr);
    DevicePtr other = add(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:2", nullptr);
    DevicePtr first = add(controller, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "A", nullptr);
    DevicePtr second = add(controller, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "B", nullptr);
    // Searched depth first for "S2", the tree offers the physical drive first, which is the wrong
    // kind, then LD3 and then LD4. LD3 has to win, and LD2 with "S3" is passed on the way.
    DevicePtr drive = add(first, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD1", "S1");
    add(first, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD", "S2");
    add(second, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD2", "S3");
    DevicePtr peer = add(second, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD3", "S2");
    add(second, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD4", "S2");
    DevicePtr elsewhere = add(other, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD5", "S4");

    // The drive has no other signature yet, so there is nothing to look for and the result is
    // null.
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(drive).get());
    static_cast<Plain&>(*drive).Set(LD::ATTR_NAME_SIGNATURE_OTHER, "S2");
    EXPECT_EQ(peer.get(), mirrorPeerLogicalDriveFinder(drive).get());
    // The drive carries "S1" itself and is not left out of the search, so it comes back as its own
    // peer.
    static_cast<Plain&>(*drive).Set(LD::ATTR_NAME_SIGNATURE_OTHER, "S1");
    EXPECT_EQ(drive.get(), mirrorPeerLogicalDriveFinder(drive).get());
    // "S4" exists only below the second controller, which the search does not enter.
    static_cast<Plain&>(*drive).Set(LD::ATTR_NAME_SIGNATURE_OTHER, "S4");
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(drive).get());
    // The same holds the other way round: "S3" is below the first controller, and this drive
    // belongs to the second.
    static_cast<Plain&>(*elsewhere).Set(LD::ATTR_NAME_SIGNATURE_OTHER, "S3");
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(elsewhere).get());
}

} // namespace

namespace {

// Has to stand before the class, which names VisitorListed as a template argument.
VEK_SCHEMA_VISITOR(Listed)

// A kind with operations of its own, staying through re-enumerations.
class Listed : public Schema::SchemaDevice<Listed, VisitorListed>, public DeviceOperationRegistry<Listed> {
public:
    // Publishing the adapter type gives the device a section of its own in the dump.
    Listed() { publishType(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA); }
    std::string toStringImpl() const override { return "HBA:1"; }
    // The kind alone decides, so any two Listed objects are the same device.
    bool operator==(const Core::Device& other) const override { return sameKind(other) != nullptr; }
    bool isDeletable() const override { return false; }
};

// Filter with a fixed verdict. A null reason returns the verdict untouched, which the dump reads
// as supported, and any other reason refuses the operation. The pointers are stored without
// copying the text, so the strings must outlive the filter; the tests pass literals.
class Refusal : public Core::Filter {
public:
    Refusal(const char* reason, const char* comment) : m_reason(reason), m_comment(comment) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override {
        Core::FilterReturn verdict;
        if (m_reason == nullptr)
            return verdict;
        verdict = m_reason;
        // An empty comment is still set, and only a null one is skipped, so the dump has to cope
        // with both.
        if (m_comment != nullptr)
            verdict.Comment(m_comment);
        return verdict;
    }

private:
    const char* m_reason;
    const char* m_comment;
};

// Operation with a given name that owns one Refusal and hands out that same filter each time. With
// the default arguments the reason is null, so the operation counts as supported.
class Named : public Core::DeviceOperation {
public:
    Named(const char* name, const char* reason = nullptr, const char* comment = nullptr)
        : Core::DeviceOperation(TYPE_MODIFIER_NONE), m_name(name), m_filter(new Refusal(reason, comment)) {}

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override { return m_filter; }

private:
    std::string m_name;
    Common::shared_ptr<Core::Filter> m_filter;
};

TEST(SchemaDump, OperationsSortedAndReasonsShown) {
    // The registry is static and outlives the test. Filling it only when empty keeps a repeated
    // run in the same process from listing each operation twice.
    if (DeviceOperationRegistry<Listed>::sm_operations.empty()) {
        // ZETA goes in before ALPHA, so finding Alpha first in the dump proves sorting and not
        // insertion order.
        DeviceOperationRegistry<Listed>::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new Named("OPERATION_ZETA_READ")));
        DeviceOperationRegistry<Listed>::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new Named("OPERATION_ALPHA_READ")));
        DeviceOperationRegistry<Listed>::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(
            new Named("OPERATION_WRITE_CACHE", "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK", "Flush first")));
        // The comment is empty, and the dump must then go straight on to the blank line without a
        // "Comment:" line.
        DeviceOperationRegistry<Listed>::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(
            new Named("OPERATION_OTHER", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "")));
    }
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr adapter(new Listed());
    root->receive(adapter);
    const std::string dump = dynamic_cast<Schema::ModRoot*>(root.get())->DumpOperations();
    const std::string::size_type alpha = dump.find("\t\tAlpha Read\n");
    const std::string::size_type zeta = dump.find("\t\tZeta Read\n");
    // Both positions must be real before they are compared, since npos is the largest value and
    // would make the order check meaningless.
    ASSERT_NE(std::string::npos, alpha);
    ASSERT_NE(std::string::npos, zeta);
    EXPECT_LT(alpha, zeta);
    EXPECT_NE(std::string::npos, dump.find("ATTR_VALUE_TYPE_HBA Supported Operations\n\t" + std::string(50, '-') + "\n"));
    EXPECT_NE(std::string::npos, dump.find("\tUnsupported Operations\n\t" + std::string(50, '-') + "\n"));
    EXPECT_NE(std::string::npos, dump.find("\t\tWrite Cache :\tCache Is Writeback\n\t\t\tComment: Flush first\n"));
    EXPECT_NE(std::string::npos, dump.find("\t\tOther :\tNot Applicable\n\n"));
    // The adapter's own block and the section's: twice.
    EXPECT_NE(dump.find("\t\tAlpha Read\n"), dump.rfind("\t\tAlpha Read\n"));
}

} // namespace

namespace {

// Leading white space and one sign are accepted, and reading stops at the first character that is
// not a digit, so "4 2" gives 4. Text without a leading number gives 0. Values outside the range
// wrap modulo 65536: 70000 becomes 70000 - 65536 = 4464, and -5 becomes 65531.
TEST(SchemaNumbers, SixteenBitTextConversions) {
    struct Case {
        const char* text;
        unsigned short value;
    } cases[] = {{"", 0}, {"abc", 0}, {" 42", 42}, {"4 2", 4}, {"12ab", 12}, {"+7", 7},
                 {"-5", 65531}, {"70000", 4464}, {"- 5", 0}, {"\t\n\v\f\r9", 9}};
    for (const Case& c : cases) {
        // No row expects 99, so a conversion that leaves its output untouched is noticed, above
        // all in the rows that expect 0.
        unsigned short out = 99;
        Conversion::toNumber<unsigned short>(out, c.text);
        EXPECT_EQ(c.value, out) << c.text;
    }
    EXPECT_EQ("0", Conversion::toString<unsigned short>(0));
    // An unsigned char has to be printed as a number and not as a character.
    EXPECT_EQ("255", Conversion::toString<unsigned char>(255));
    EXPECT_EQ("65535", Conversion::toString<unsigned short>(65535));
}

} // namespace
