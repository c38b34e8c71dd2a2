/*
 * Exercises the registry that ties a kind name to an operation list, and a pair of kind and
 * operation names to a creator. RegisterSchema files a list under a kind. RegisterOperation
 * declares a creator for a pair and, when its last argument is true, attaches the operation at
 * once; Core::Device::RegisterOperation attaches a declared one later by name. The tests read the
 * outcome from the static lists through listed(). Entries stay filed for the life of the process,
 * so the tests use kind names of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CoreFixtures.h"

using namespace Fixture;

namespace {

// The alias gives these tests their own suite name while they keep the set-up and tear-down of
// KindsTest, which they count on for empty operation lists at the start.
typedef KindsTest OperationRegistryTest;

// A creator of operation `name` whose instances carry `modifier`, counting
// the instances it makes.
Common::shared_ptr<DeviceOperationCreatorBase> make(const std::string& name, unsigned int type,
                                                    unsigned int modifier, int* made = nullptr) {
    // Captures by value, because the registry calls the creator after make() has returned. The
    // pointer is copied, not the counter, so the int behind `made` must live as long as the
    // creator stays registered.
    return creator([=]() {
        if (made)
            ++*made;
        return OperationPtr(new ScriptedOperation(name, type, modifier));
    });
}

template <class K>
std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (Core::OperationList::iterator i = K::sm_operations.begin(); i != K::sm_operations.end(); ++i)
        out.push_back((*i)->name());
    return out;
}

} // namespace

TEST_F(OperationRegistryTest, AttachAndEnableKeepOrderWithoutDuplicates) {
    RegisterSchema("ORDER_CTRL", &Controller::sm_operations);
    RegisterOperation("ORDER_CTRL", make("OPERATION_DISCOVER_A", 2, 7), true);
    RegisterOperation("ORDER_CTRL", make("OPERATION_WRITE_B", 1, 7), false);
    RegisterOperation("ORDER_CTRL", make("OPERATION_READ_C", 0, 7), true);
    EXPECT_EQ(listed<Controller>(), (std::vector<std::string>{"OPERATION_DISCOVER_A", "OPERATION_READ_C"}));

    // Attaching by name appends: OPERATION_WRITE_B was declared second but ends up third, behind
    // OPERATION_READ_C. Its second attach, and that of OPERATION_READ_C, already listed since its
    // declaration, add nothing.
    Core::Device::RegisterOperation("ORDER_CTRL", "OPERATION_WRITE_B");
    Core::Device::RegisterOperation("ORDER_CTRL", "OPERATION_WRITE_B");
    Core::Device::RegisterOperation("ORDER_CTRL", "OPERATION_READ_C");
    EXPECT_EQ(listed<Controller>(),
              (std::vector<std::string>{"OPERATION_DISCOVER_A", "OPERATION_READ_C", "OPERATION_WRITE_B"}));

    // Never declared, or an unknown kind, or a name differing in case: nothing.
    Core::Device::RegisterOperation("ORDER_CTRL", "OPERATION_NEVER");
    Core::Device::RegisterOperation("ORDER_UNKNOWN", "OPERATION_WRITE_B");
    Core::Device::RegisterOperation("order_ctrl", "OPERATION_WRITE_B");
    EXPECT_EQ(listed<Controller>().size(), 3u);
}

TEST_F(OperationRegistryTest, ASecondDeclarationIsIgnoredEvenWithAttach) {
    RegisterSchema("TWICE_CTRL", &Controller::sm_operations);
    RegisterOperation("TWICE_CTRL", make("OPERATION_WRITE_TWICE", 1, 7), false);
    RegisterOperation("TWICE_CTRL", make("OPERATION_WRITE_TWICE", 1, 7), true);
    // The second declaration of the pair is dropped whole, its attach flag included, so the list
    // stays empty until the operation is attached by name.
    EXPECT_TRUE(listed<Controller>().empty());
    Core::Device::RegisterOperation("TWICE_CTRL", "OPERATION_WRITE_TWICE");
    EXPECT_EQ(listed<Controller>(), (std::vector<std::string>{"OPERATION_WRITE_TWICE"}));
}

TEST_F(OperationRegistryTest, OneCreatorPerOperationNameTheFirstWins) {
    RegisterSchema("FIRST_CTRL", &Controller::sm_operations);
    RegisterSchema("FIRST_DRIVE", &Drive::sm_operations);
    // The creators stay registered after the test: their counters outlive it.
    static int firstMade, secondMade;
    firstMade = secondMade = 0;
    RegisterOperation("FIRST_CTRL", make("OPERATION_SHARED", 1, 1, &firstMade), false);
    RegisterOperation("FIRST_DRIVE", make("OPERATION_SHARED", 1, 2, &secondMade), false);
    Core::Device::RegisterOperation("FIRST_DRIVE", "OPERATION_SHARED");
    ASSERT_EQ(listed<Drive>(), (std::vector<std::string>{"OPERATION_SHARED"}));
    // The drive's declaration passed the creator with modifier 2, yet its list holds an instance
    // with modifier 1: the operation name alone picks the creator, across kinds.
    EXPECT_EQ(Drive::sm_operations.front()->typeModifier(), 1u);
    // The second creator only named its operation once.
    EXPECT_EQ(secondMade, 1);
    EXPECT_GE(firstMade, 2);
}

TEST_F(OperationRegistryTest, AttachBeforeTheKindIsFiled) {
    RegisterOperation("LATE_CTRL", make("OPERATION_READ_LATE", 0, 7), true);
    EXPECT_TRUE(listed<Controller>().empty());
    // While no list is filed for the kind, neither the attach flag nor an attach by name reaches a
    // list. The declaration itself is kept, so once the kind is filed, attaching by name works
    // without declaring again.
    Core::Device::RegisterOperation("LATE_CTRL", "OPERATION_READ_LATE");
    EXPECT_TRUE(listed<Controller>().empty());
    EXPECT_GT(RegisterSchema("LATE_CTRL", &Controller::sm_operations), 0);
    Core::Device::RegisterOperation("LATE_CTRL", "OPERATION_READ_LATE");
    EXPECT_EQ(listed<Controller>(), (std::vector<std::string>{"OPERATION_READ_LATE"}));
}

TEST_F(OperationRegistryTest, TheFirstListFiledForAKindStays) {
    EXPECT_GT(RegisterSchema("KEEP_KIND", &Controller::sm_operations), 0);
    EXPECT_EQ(RegisterSchema("KEEP_KIND", &Drive::sm_operations), 0);
    RegisterOperation("KEEP_KIND", make("OPERATION_READ_KEEP", 0, 7), true);
    EXPECT_EQ(listed<Controller>(), (std::vector<std::string>{"OPERATION_READ_KEEP"}));
    EXPECT_TRUE(listed<Drive>().empty());
}

TEST_F(OperationRegistryTest, FullTablesRefuseRatherThanOverrun) {
    // The block runs in a child process, so the filled tables do not affect other tests, and its
    // exit code carries both results back. Kind 35 has been refused, so attaching to it leaves the
    // list empty. Of 1100 pairs, number 10 fits the table and number 1050 does not, so attaching
    // both by name yields a list of one.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 40; ++i)
                RegisterSchema("FULL_KIND_" + std::to_string(i), &Controller::sm_operations);
            // The 31st kind and later are refused.
            RegisterOperation("FULL_KIND_35", make("OPERATION_READ_FULL", 0, 7), true);
            bool kindsOk = Controller::sm_operations.empty();
            for (int i = 0; i < 1100; ++i)
                RegisterOperation("FULL_KIND_0", make("OPERATION_READ_" + std::to_string(i), 0, 7), false);
            Core::Device::RegisterOperation("FULL_KIND_0", "OPERATION_READ_10");
            Core::Device::RegisterOperation("FULL_KIND_0", "OPERATION_READ_1050");
            bool pairsOk = Controller::sm_operations.size() == 1;
            std::exit(kindsOk && pairsOk ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The bounded copy into a 100-character field clears the field for a longer
// name: such a kind or pair is filed under the empty name.
TEST_F(OperationRegistryTest, OverlongNamesAreFiledUnderTheEmptyNameTheBoundedCopyLeaves) {
    const std::string longName(150, 'X');
    EXPECT_GT(RegisterSchema(longName, &Drive::sm_operations), 0);
    EXPECT_EQ(Core::Registry::operationsFor(""), &Drive::sm_operations);
    EXPECT_EQ(Core::Registry::operationsFor(longName), nullptr);

    RegisterSchema("LONG_OP_CTRL", &Controller::sm_operations);
    RegisterOperation("LONG_OP_CTRL", make("OPERATION_" + longName, 0, 7), false);
    EXPECT_TRUE(Core::Registry::isDeclared("LONG_OP_CTRL", ""));
    EXPECT_FALSE(Core::Registry::isDeclared("LONG_OP_CTRL", "OPERATION_" + longName));
}
