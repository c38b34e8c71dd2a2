/*
 * Checks the operation that decides which controller names are enabled. Its arguments, a mask type
 * and a number of names, become a static list and mask when it is performed, and
 * isControllerEnabled answers from those. Since that state is shared by the whole process, the
 * fixture resets it after each test. A second test looks at the capability the operation offers:
 * the mask types and model names to choose from, with the current ones marked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "storage/operations/root/WriteAllowedControllerDiscovery.h"
#include "storage/registration/StorageModOperationNames.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
using Operations::WriteAllowedControllerDiscovery;
typedef Core::DeviceOperation Op;

// The model names below are made by adding three digits to this prefix.
const std::string MDL = "ATTR_VALUE_CONTROLLER_NAME_MDL";

// One argument for the operation. The action matters as much as the value: a name counts when it
// is set, not when it is added or removed, while a mask type counts whatever its action.
struct Arg {
    Op::EnAction action;
    const char* name;
    std::string value;
};

class AllowedControllers : public ::testing::Test {
protected:
    // Disabled with an empty list refuses no name, which is the state the first test expects at
    // the start.
    void TearDown() override { Operations::WriteAllowedControllerDiscovery::SetMask(MR::ATTR_VALUE_MASK_TYPE_DISABLED, {}); }

    // Puts the arguments on the shared op in the given order and performs it through the root.
    // Calls do not build on one another, because op has no arguments left after a perform, as the
    // first test checks.
    Core::OperationReturn perform(const std::vector<Arg>& args) {
        for (const Arg& a : args)
            op->SetArgument(Op::Argument(a.action, Op::NamedValue(a.name, Core::AttributeValue(a.value))));
        return root->perform(op);
    }
    // Returns a copy in list order, so the order of the names can be compared as well as their
    // presence.
    static std::vector<std::string> listed() {
        const Common::CompoundList& list = Operations::WriteAllowedControllerDiscovery::s_controllerMaskList;
        return std::vector<std::string>(list.begin(), list.end());
    }

    Schema::DevicePtr root = Schema::ModRoot::Create();
    Common::shared_ptr<Op> op{new WriteAllowedControllerDiscovery()};
};

Arg type(const char* value) { return Arg{Op::ACTION_SET, MR::ATTR_NAME_MASK_TYPE, value}; }
Arg model(const std::string& value, Op::EnAction action = Op::ACTION_SET) {
    return Arg{action, AC::ATTR_NAME_CONTROLLER_NAME, value};
}

// The rows run in turn on the same op and the same static state, so each also shows that nothing
// from the row before survives.
TEST_F(AllowedControllers, MaskFollowsTheArguments) {
    EXPECT_EQ(MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY, op->name());
    EXPECT_EQ(unsigned(Op::TYPE_WRITE), op->eType());
    // At start every name is allowed, the empty one included.
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(""));
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(MDL + "120"));

    const std::string a = MDL + "120", b = MDL + "126", c = MDL + "001";
    // list is the exact static list expected; allowed and refused are names to ask about
    // afterwards. The list fills even when the mask type is missing or unknown, but then every
    // name asked about is refused, listed or not. The differently cased name and the one with a
    // trailing space show that names are matched exactly.
    struct Case {
        const char* what;
        std::vector<Arg> args;
        std::vector<std::string> list;
        std::vector<std::string> allowed, refused;
    } cases[] = {
        {"enabled, no names", {type(MR::ATTR_VALUE_MASK_TYPE_ENABLED)}, {}, {}, {a, b, ""}},
        // Setting an equal argument again moves it to the end.
        {"enabled, names twice", {type(MR::ATTR_VALUE_MASK_TYPE_ENABLED), model(a), model(b), model(a)},
         {b, a}, {a, b}, {c, "attr_value_controller_name_mdl120", a + " "}},
        {"disabled lists the refused", {type(MR::ATTR_VALUE_MASK_TYPE_DISABLED), model(a), model(b)},
         {a, b}, {c, ""}, {a, b}},
        {"names without a mask type", {model(a), model(b)}, {a, b}, {}, {a, b, c}},
        {"another mask type", {type("ATTR_VALUE_MASK_TYPE_SOMETIMES"), model(a)}, {a}, {}, {a, c}},
        {"only the absolute action adds names",
         {type(MR::ATTR_VALUE_MASK_TYPE_ENABLED), model(a, Op::ACTION_ADD), model(b, Op::ACTION_REMOVE), model(c)},
         {c}, {c}, {a, b}},
        {"the first mask type counts, whatever its action",
         {Arg{Op::ACTION_ADD, MR::ATTR_NAME_MASK_TYPE, MR::ATTR_VALUE_MASK_TYPE_ENABLED},
          type(MR::ATTR_VALUE_MASK_TYPE_DISABLED), model(a)},
         {a}, {a}, {b}},
        {"a later perform replaces the list", {type(MR::ATTR_VALUE_MASK_TYPE_ENABLED), model(b)}, {b}, {b}, {a, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Core::OperationReturn result = perform(k.args);
        EXPECT_TRUE(static_cast<bool>(result));
        EXPECT_EQ(k.list, listed());
        for (const std::string& name : k.allowed)
            EXPECT_TRUE(WriteAllowedControllerDiscovery::isControllerEnabled(name)) << name;
        for (const std::string& name : k.refused)
            EXPECT_FALSE(WriteAllowedControllerDiscovery::isControllerEnabled(name)) << name;
        // The arguments must be used up by the perform. Otherwise the last row, which sets b
        // alone, would also find the names of earlier rows.
        EXPECT_TRUE(op->beginArgument() == op->endArgument());
    }
}

// (value, current) of each instance of a capability class.
std::vector<std::pair<std::string, bool> > instances(const Common::shared_ptr<Core::Capability>& cls,
                                                     const char* attribute) {
    std::vector<std::pair<std::string, bool> > out;
    // The pairs keep the order of the children, which the tests below compare.
    for (Core::Capability::ChildIterator i = cls->beginChild(); i != cls->endChild(); ++i)
        out.push_back(std::make_pair((*i)->getValueFor(attribute),
                                     (*i)->hasAttributeAndIs(CAP::ATTR_NAME_CURRENT_VALUE, CAP::ATTR_VALUE_CURRENT_VALUE_TRUE)));
    return out;
}

TEST_F(AllowedControllers, CapabilityOffersEachModelOnceInOrder) {
    // One name from the older controllers' map alone, one found in both sources, and one from the
    // table alone.
    const std::string olderOnly = MDL + "006", both = MDL + "080", tableOnly = MDL + "118";
    perform({type(MR::ATTR_VALUE_MASK_TYPE_ENABLED), model(olderOnly), model(both), model(tableOnly)});

    Common::shared_ptr<Core::Capability> caps = op->getCapabilityPtr(root);
    ASSERT_EQ(2u, caps->size());
    Core::Capability::ChildIterator cls = caps->beginChild();
    // The two variables are initialized from left to right, so maskType takes the first child
    // before the iterator moves on to the second. The size check above guarantees that both exist.
    Common::shared_ptr<Core::Capability> maskType = *cls, models = *++cls;
    EXPECT_EQ(MR::ATTR_NAME_MASK_TYPE, maskType->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME));
    EXPECT_EQ(CAP::ATTR_VALUE_CARDINALITY_SINGLE, maskType->getValueFor(CAP::ATTR_NAME_CARDINALITY));
    EXPECT_EQ(AC::ATTR_NAME_CONTROLLER_NAME, models->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME));
    EXPECT_EQ(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE, models->getValueFor(CAP::ATTR_NAME_CARDINALITY));
    EXPECT_EQ(CAP::ATTR_VALUE_ACTION_ABSOLUTE, models->getValueFor(CAP::ATTR_NAME_ACTION));

    std::vector<std::pair<std::string, bool> > types = instances(maskType, MR::ATTR_NAME_MASK_TYPE);
    ASSERT_EQ(2u, types.size());
    EXPECT_EQ(std::make_pair(std::string(MR::ATTR_VALUE_MASK_TYPE_DISABLED), false), types[0]);
    EXPECT_EQ(std::make_pair(std::string(MR::ATTR_VALUE_MASK_TYPE_ENABLED), true), types[1]);
    // Default and current are separate marks: DISABLED remains the default although ENABLED is the
    // current type after the perform above.
    EXPECT_EQ(CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE, (*maskType->beginChild())->getValueFor(CAP::ATTR_NAME_DEFAULT_VALUE));

    // The older controllers' names in id-map order, then the table's names,
    // each where its last row stands; 110 + 214 names, 26 of them in both.
    std::vector<std::pair<std::string, bool> > names = instances(models, AC::ATTR_NAME_CONTROLLER_NAME);
    // Names found in both sources count once: 110 + 214 - 26 = 298.
    ASSERT_EQ(298u, names.size());
    std::set<std::string> distinct;
    for (const std::pair<std::string, bool>& n : names)
        distinct.insert(n.first);
    // A set drops repeats, so equal sizes prove that no model is offered twice.
    EXPECT_EQ(names.size(), distinct.size());
    EXPECT_EQ(Operations::WriteAllowedControllerDiscovery::s_ControllerIDToName.begin()->second, names.front().first);
    // Rows 0 to 219 are 220 rows for 214 names, so some names repeat; the last row supplies the
    // last name offered.
    EXPECT_EQ(Operations::WriteAllowedControllerDiscovery::staticControllerMap[219].controllerName, names.back().first);
    // All three names were set above, yet olderOnly is the one expected to be marked as current.
    for (const std::pair<std::string, bool>& n : names)
        EXPECT_EQ(n.first == olderOnly, n.second) << n.first;
    // Picks four marker names out of the 298 to compare their relative order without spelling out
    // the full list.
    std::vector<std::string> order;
    for (const std::pair<std::string, bool>& n : names)
        if (n.first == olderOnly || n.first == both || n.first == tableOnly || n.first == MDL + "120")
            order.push_back(n.first);
    // The doubled model stands at its second row, after the boards of the first rows.
    EXPECT_EQ((std::vector<std::string>{olderOnly, MDL + "120", both, tableOnly}), order);

    // Without a mask type argument the mask type is empty: the capability reports DISABLED current.
    perform({model(olderOnly)});
    // The capability is fetched again to reflect the latest perform; instances() copies the texts,
    // so the temporary capability may go afterwards. Reporting DISABLED as current does not mean
    // that names are let through: the first test shows that without a mask type all names asked
    // about are refused.
    types = instances(*op->getCapabilityPtr(root)->beginChild(), MR::ATTR_NAME_MASK_TYPE);
    EXPECT_TRUE(types[0].second);
    EXPECT_FALSE(types[1].second);
}

} // namespace
