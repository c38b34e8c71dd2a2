/*
 * Tests the argument list of DeviceOperation, its identity and context, and how
 * setDefaultArguments() fills the list from a capability tree. The helpers build classes and
 * instances for such a tree, and arguments() prints the list as "action:name=value" so that
 * content and order are compared at once. OfferingOperation returns a fixed tree, which takes the
 * device out of the picture. The last two tests pin down which action each kind of class produces
 * and which outcome code wins when several apply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Capability.h"

using namespace Fixture;
using Core::AttributeValue;
using Core::DeviceOperation;
using Core::OperationContext;
namespace Caps = Interface::ZELTMod::Capability;

namespace {

typedef DeviceOperation::Argument Argument;
typedef DeviceOperation::NamedValue NamedValue;
typedef Common::shared_ptr<Core::Capability> CapPtr;

// The action is passed as a plain number because arguments() prints it that way: arg(8, "N", "1")
// reads back as 8:N=1.
Argument arg(unsigned int action, const std::string& name, const AttributeValue& value) {
    return Argument(static_cast<DeviceOperation::EnAction>(action), NamedValue(name, value));
}

// Values are shown by their text, so the number 2 and the text "2" look the same here. Where the
// type matters, the tests compare AttributeValue objects or count entries.
std::vector<std::string> arguments(const DeviceOperation& op) {
    std::vector<std::string> out;
    for (DeviceOperation::ArgumentList::const_iterator i = op.beginArgument(); i != op.endArgument(); ++i)
        out.push_back(std::to_string(i->first) + ":" + i->second.first + "=" + i->second.second.text());
    return out;
}

// Only the name and the action vary, since the action decides which arguments the defaults
// produce; the other properties are fixed.
CapPtr cls(const std::string& name, const char* action) {
    return CapPtr(new CapabilityClass(AttributeValue(name), AttributeValue(Caps::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                      AttributeValue(Caps::ATTR_VALUE_CARDINALITY_SINGLE), AttributeValue(action),
                                      AttributeValue(Caps::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapPtr instance(const std::string& value, bool isDefault) {
    return CapPtr(new CapabilityInstance(AttributeValue(value), isDefault, false));
}

// An operation that offers a fixed capability tree.
class OfferingOperation : public ScriptedOperation {
public:
    explicit OfferingOperation(CapPtr tree) : ScriptedOperation("OPERATION_WRITE_OFFER", 1, 7), m_tree(tree) {}
    // The device is ignored, so the tests can call setDefaultArguments() with a null pointer.
    CapPtr getCapabilityPtr(DevicePtr) override { return m_tree; }

private:
    CapPtr m_tree;
};

} // namespace

TEST(DeviceOperationArguments, SetClearAndLookup) {
    ScriptedOperation op("OPERATION_WRITE_X", 1, 7);
    op.SetArgument(arg(8, "N", AttributeValue("1")));
    op.SetArgument(arg(8, "N", AttributeValue("2")));
    EXPECT_EQ(arguments(op), (std::vector<std::string>{"8:N=1", "8:N=2"}));
    // A name may occur several times, and lookups see the first entry only. That is why
    // hasArgumentAndIs() denies "2" although 8:N=2 is in the list.
    EXPECT_EQ(op.getArgValue("N"), "1");
    EXPECT_TRUE(op.hasArgumentAndIs("N", "1"));
    EXPECT_FALSE(op.hasArgumentAndIs("N", "2"));
    EXPECT_FALSE(op.hasArgument("n"));

    // An identical entry moves to the end.
    op.SetArgument(arg(8, "N", AttributeValue("1")));
    // The old 8:N=1 is removed and added again at the end, so the list does not grow, but the
    // first entry for N is now "2".
    EXPECT_EQ(arguments(op), (std::vector<std::string>{"8:N=2", "8:N=1"}));

    // Another action, or a number for a text, is another entry.
    op.ClearArgument(arg(4, "N", AttributeValue("2")));
    op.ClearArgument(arg(8, "N", AttributeValue(2)));
    // Neither call removed anything: an entry goes only if action, name, value and value type all
    // agree.
    EXPECT_EQ(arguments(op).size(), 2u);
    op.SetArgument(arg(8, "N", AttributeValue(2)));
    EXPECT_EQ(arguments(op).size(), 3u);
    EXPECT_TRUE(op.getArgAnyValue("N") == AttributeValue("2"));
    op.ClearArgument(arg(8, "N", AttributeValue("2")));
    // The text "2" was removed, so the 2 still shown is the number that was added last.
    EXPECT_EQ(arguments(op), (std::vector<std::string>{"8:N=1", "8:N=2"}));
    EXPECT_TRUE(op.getArgAnyValue("N") == AttributeValue("1"));

    // A missing argument reads as empty text, just like one set to an empty value; hasArgument()
    // is the call that tells them apart.
    EXPECT_EQ(op.getArgValue("missing"), "");
    EXPECT_TRUE(op.getArgAnyValue("missing") == AttributeValue(""));
    op.ClearArgumentList();
    EXPECT_TRUE(arguments(op).empty());
}

TEST(DeviceOperationArguments, IdentityContextAndDefaults) {
    ScriptedOperation a("OPERATION_X", 1, 7), b("OPERATION_X", 1, 0), c("OPERATION_X", 0, 7);
    a.SetArgument(arg(8, "N", AttributeValue("1")));
    // Equality rests on name and type. The operations a and b differ in modifier (7 and 0) and in
    // arguments and are still equal, while c differs in type.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(b.typeModifier(), 0u);

    EXPECT_EQ(a.getOperationContext().get(), nullptr);
    Common::shared_ptr<OperationContext> context(new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    a.SetOperationContext(context);
    EXPECT_EQ(a.getOperationContext().get(), context.get());

    // No filter of its own: available everywhere; no tree of its own: empty.
    EXPECT_TRUE(static_cast<bool>(a.pFilter()->apply(DevicePtr(new Drive("D")))));
    CapPtr tree = a.getCapabilityPtr(DevicePtr());
    ASSERT_NE(tree.get(), nullptr);
    EXPECT_TRUE(tree->beginChild() == tree->endChild());
}

TEST(OperationContextTest, ValuesAndItems) {
    struct Case {
        unsigned int value;
        bool reenumerate;
        bool bottomUp;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        OperationContext context(static_cast<OperationContext::EnOperationReenumerateContext>(c.value));
        EXPECT_EQ(context.isReenumerateContext(), c.reenumerate) << c.value;
        EXPECT_EQ(context.isBottomUpReenumerateContext(), c.bottomUp) << c.value;
    }
    OperationContext context(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
    EXPECT_EQ(context.getContextItemValue("absent"), "");
    EXPECT_FALSE(context.hasContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID));
    context.addContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, "C1");
    context.addContextItem(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, "C2");
    // Adding an item under an existing name replaces its value, so C1 is gone.
    EXPECT_EQ(context.getContextItemValue("ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID"), "C2");
    context.SetReenumerateContext(OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP);
    EXPECT_TRUE(context.isBottomUpReenumerateContext());
}

TEST(DeviceOperationDefaults, AbsoluteRelativeAndNestedClasses) {
    CapPtr root(new Core::Capability());
    CapPtr raid = cls("RAID", Caps::ATTR_VALUE_ACTION_ABSOLUTE);
    root->Subscribe(raid);
    // Kept in a variable because a further class is hung below this instance; that class only
    // matters if RAID 5 is the value chosen.
    CapPtr raid5 = instance("5", true);
    raid->Subscribe(instance("1", false));
    raid->Subscribe(raid5);
    // A class that goes with RAID 5.
    CapPtr parity = cls("PARITY", Caps::ATTR_VALUE_ACTION_BOTH);
    raid5->Subscribe(parity);
    parity->Subscribe(instance("2", true));

    // A relative class yields an argument for each of its instances and not just the default:
    // action 1 for the default instance, 4 for the others.
    CapPtr drives = cls("DRIVES", Caps::ATTR_VALUE_ACTION_RELATIVE);
    root->Subscribe(drives);
    drives->Subscribe(instance("1I:1:1", false));
    drives->Subscribe(instance("1I:1:2", true));
    drives->Subscribe(instance("1I:1:3", false));

    // A class without an action adds no argument of its own, but the walk still goes down through
    // its default instance, which is how BELOW=y gets into the list.
    CapPtr hidden = cls("HIDDEN", Caps::ATTR_VALUE_ACTION_NONE);
    root->Subscribe(hidden);
    CapPtr hiddenDefault = instance("x", true);
    hidden->Subscribe(hiddenDefault);
    CapPtr below = cls("BELOW", Caps::ATTR_VALUE_ACTION_ABSOLUTE);
    hiddenDefault->Subscribe(below);
    below->Subscribe(instance("y", true));

    OfferingOperation op(root);
    EXPECT_EQ(op.setDefaultArguments(DevicePtr()), DeviceOperation::SET_DEFAULT_ARGUMENTS_OK);
    // Arguments follow the tree depth first, so PARITY=2 comes right after the RAID=5 it depends
    // on. RAID 1 is not a default and leaves no entry. PARITY allows both kinds of action and is
    // set like an absolute class, with action 8.
    EXPECT_EQ(arguments(op), (std::vector<std::string>{"8:RAID=5", "8:PARITY=2", "4:DRIVES=1I:1:1",
                                                        "1:DRIVES=1I:1:2", "4:DRIVES=1I:1:3", "8:BELOW=y"}));
}

TEST(DeviceOperationDefaults, OutcomeCodes) {
    CapPtr root(new Core::Capability());
    CapPtr noDefault = cls("SIZE", Caps::ATTR_VALUE_ACTION_ABSOLUTE);
    root->Subscribe(noDefault);
    noDefault->Subscribe(instance("100", false));
    CapPtr mode = cls("MODE", Caps::ATTR_VALUE_ACTION_ABSOLUTE);
    root->Subscribe(mode);
    mode->Subscribe(instance("fast", true));

    OfferingOperation missing(root);
    EXPECT_EQ(missing.setDefaultArguments(DevicePtr()), DeviceOperation::SET_DEFAULT_ARGUMENTS_NO_DEFAULT);
    // The missing default for SIZE does not end the walk: MODE still gets its default, so the list
    // is partly filled even though the outcome is not OK.
    EXPECT_EQ(arguments(missing), (std::vector<std::string>{"8:MODE=fast"}));

    // A preset value that is not offered wins over a missing default.
    OfferingOperation invalid(root);
    invalid.SetArgument(arg(8, "MODE", AttributeValue("slow")));
    // Both problems are present here: SIZE has no default and "slow" is not among the values of
    // MODE. The code for the invalid value is the one returned.
    EXPECT_EQ(invalid.setDefaultArguments(DevicePtr()), DeviceOperation::SET_DEFAULT_ARGUMENTS_INVALID);

    // A preset value that is offered is kept and no default is added.
    OfferingOperation preset(root);
    preset.SetArgument(arg(8, "SIZE", AttributeValue("100")));
    EXPECT_EQ(preset.setDefaultArguments(DevicePtr()), DeviceOperation::SET_DEFAULT_ARGUMENTS_OK);
    // The preset SIZE=100 matches an offered instance, which makes up for the missing default. It
    // keeps its place at the front, and the default for MODE is added behind it.
    EXPECT_EQ(arguments(preset), (std::vector<std::string>{"8:SIZE=100", "8:MODE=fast"}));
}
