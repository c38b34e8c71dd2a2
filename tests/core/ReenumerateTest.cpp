/*
 * Drives Reenumerate, Refresh, Reset and RefreshOperations over a small scripted tree. topology()
 * says which children a discovery finds, and the scripted operations note their runs in a shared
 * journal, which the tests compare along with the tree, the offered operations and the refusal
 * reasons. A re-enumeration discovers and reads from the top down, builds associations, reads
 * again from the bottom up, and last registers the write operations. A predicate can switch parts
 * off per device or defer the registration until an operation is first looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CoreFixtures.h"
#include "core/AssociationPass.h"
#include "core/DeviceFinder.h"

using namespace Fixture;
using Core::Device;
using Core::DeviceOperation;
using Core::OperationReturn;
namespace Names = Interface::ZELTMod::OperationReturn;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;

namespace {

typedef std::vector<std::string> Strings;

// Which children each device's discovery finds, by id.
std::map<std::string, Strings>& topology() {
    // One map for the whole process, read at the moment a discovery runs. A test can therefore
    // reshape the tree between two runs by changing an entry; SetUp clears it.
    static std::map<std::string, Strings> children;
    return children;
}

template <class ChildKind>
ScriptedOperation::Action discovers() {
    return [](ScriptedOperation& self, Core::Device& device) {
        DevicePtr me = device.getDevicePtr();
        // An id without an entry gets an empty list, so its discovery finds nothing. New device
        // objects are published on every run, even for ids already in the tree; it is up to the
        // tree to keep the objects it has.
        for (const std::string& id : topology()[device.toString()])
            self.publish(*me, DevicePtr(new ChildKind(id)));
        return OperationReturn();
    };
}

// Links the device to each of its children under ATTR_NAME_CHILDREN.
OperationReturn associateChildren(ScriptedOperation&, Core::Device& device) {
    for (Core::DeviceList::iterator c = device.beginChild(); c != device.endChild(); ++c) {
        // The first child finds no association yet, so one is made, given that child and filed on
        // the device; later children join it. For C1 with d1 and d2 this gives one association of
        // size 2. A device without children gets none.
        Common::shared_ptr<Core::DeviceAssociation> link = device.getAssociation("ATTR_NAME_CHILDREN");
        if (!link.get()) {
            link = Common::shared_ptr<Core::DeviceAssociation>(new Core::DeviceAssociation("ATTR_NAME_CHILDREN"));
            link->receive(*c);
            device.receive(link);
        } else {
            link->receive(*c);
        }
    }
    return OperationReturn();
}

// The id is captured by value because the rule runs long after this call has returned. A verdict
// left as constructed allows the operation; assigning it a reason text turns it into a refusal.
ScriptedFilter::Rule refuseOn(const std::string& id) {
    return [id](DevicePtr device) {
        Core::FilterReturn verdict;
        if (device->toString() == id) {
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Advice("Do something else.");
        }
        return verdict;
    };
}

Strings offered(const DevicePtr& device) {
    Strings out;
    // beginOperation() counts as a lookup: on a device whose write operations are still pending,
    // it registers them and runs their filters. So calling this helper can change the device under
    // test.
    for (Core::OperationList::iterator i = device->beginOperation(); i != device->endOperation(); ++i)
        out.push_back((*i)->name());
    return out;
}

Strings reasons(const DevicePtr& device) {
    Strings out;
    for (Core::ReasonList::iterator i = device->beginUnavailableOperationReason();
         i != device->endUnavailableOperationReason(); ++i)
        out.push_back((*i)->getValueFor(Names::ATTR_NAME_OPERATION_NAME));
    return out;
}

// Looks at direct children only, so d1 has to be reached through C1. Gives an empty pointer when
// no child has the id.
DevicePtr child(const DevicePtr& device, const std::string& id) {
    for (Core::DeviceList::iterator i = device->beginChild(); i != device->endChild(); ++i)
        if ((*i)->toString() == id)
            return *i;
    return DevicePtr();
}

Strings takeJournal() {
    Strings out;
    // Swapping also empties the shared journal, so the next comparison sees just the runs made
    // since.
    out.swap(journal());
    return out;
}

Strings withPrefix(const Strings& lines, const std::string& prefix) {
    Strings out;
    // rfind with start position 0 can match only at the beginning of the line, which makes it a
    // prefix test.
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

class DeferringPredicate : public Device::ReenumeratePredicate {
public:
    bool deferWriteOperationRegistration() const override { return true; }
};

// A tree: root -> C1 (d1, d2), C2 (d3).
class Reenumeration : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        topology().clear();
        topology()["root"] = {"C1", "C2"};
        topology()["C1"] = {"d1", "d2"};
        topology()["C2"] = {"d3"};
        // The root's discovery makes controllers and a controller's makes drives. Drives have no
        // discovery, which ends the descent. Together with the map above, a run starting at the
        // root yields two controllers and three drives.
        attach<Root>("OPERATION_DISCOVER_CONTROLLERS", DeviceOperation::TYPE_DISCOVER, 7, discovers<Controller>());
        attach<Controller>("OPERATION_DISCOVER_DRIVES", DeviceOperation::TYPE_DISCOVER, 7, discovers<Drive>());
        root = Root::make();
    }
    DevicePtr root;
};

} // namespace

TEST_F(Reenumeration, PassesRunInOrderWithTheirTypeModifiers) {
    // The number is a bit mask of the passes. As the expected journal shows, a read runs top-down
    // with 1 or 2 and bottom-up with 8, so 9 runs it twice and 0 not at all. An association runs
    // with 7 but not with 3, so it needs bit 4. A discovery with just 8 does not run: the
    // bottom-up pass performs reads only.
    attach<Root>("R_ROOT_TOP", DeviceOperation::TYPE_READ, 1);
    attach<Root>("R_ROOT_BOTTOM", DeviceOperation::TYPE_READ, 8);
    attach<Root>("R_ROOT_BOTH", DeviceOperation::TYPE_READ, 9);
    attach<Root>("R_ROOT_NONE", DeviceOperation::TYPE_READ, 0);
    attach<Root>("D_ROOT_LATE", DeviceOperation::TYPE_DISCOVER, 8);
    attach<Root>("A_ROOT", DeviceOperation::TYPE_ASSOCIATE, 7);
    attach<Root>("W_ROOT", DeviceOperation::TYPE_WRITE, 7);
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 15);
    attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7);
    attach<Controller>("A_CTRL_OFF", DeviceOperation::TYPE_ASSOCIATE, 3);
    attach<Drive>("R_DRIVE", DeviceOperation::TYPE_READ, 2);

    LogCapture log(4);
    Core::OperationReturnList returns = root->Reenumerate(Device::ReenumeratePredicate());

    EXPECT_EQ(takeJournal(), (Strings{
                                 // top-down, each device before its children
                                 "OPERATION_DISCOVER_CONTROLLERS@root", "R_ROOT_TOP@root", "R_ROOT_BOTH@root",
                                 "OPERATION_DISCOVER_DRIVES@C1", "R_CTRL@C1", "R_DRIVE@d1", "R_DRIVE@d2",
                                 "OPERATION_DISCOVER_DRIVES@C2", "R_CTRL@C2", "R_DRIVE@d3",
                                 // associations, parents first
                                 "A_ROOT@root", "A_CTRL@C1", "A_CTRL@C2",
                                 // bottom-up, children first
                                 "R_CTRL@C1", "R_CTRL@C2", "R_ROOT_BOTTOM@root", "R_ROOT_BOTH@root",
                             }));
    // The 17 runs in the journal give one return each, and the summary of the whole re-enumeration
    // comes last.
    ASSERT_EQ(returns.size(), 18u);
    const OperationReturn& summary = returns.back();
    EXPECT_TRUE(static_cast<bool>(summary));
    EXPECT_EQ(summary.getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_DEVICE_INTERFACE");
    EXPECT_EQ(summary.getValueFor(Names::ATTR_NAME_UNIQUE_ID), "root");
    EXPECT_EQ(returns.front().getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_DISCOVER_CONTROLLERS");

    // Being offered does not depend on having run: R_ROOT_NONE and D_ROOT_LATE are listed though
    // no pass performed them. The association operation ran but is not offered.
    EXPECT_EQ(offered(root), (Strings{"OPERATION_DISCOVER_CONTROLLERS", "R_ROOT_TOP", "R_ROOT_BOTTOM", "R_ROOT_BOTH",
                                      "R_ROOT_NONE", "D_ROOT_LATE", "W_ROOT"}));
    EXPECT_EQ(childIds(root), (Strings{"C1", "C2"}));
    EXPECT_EQ(childIds(child(root, "C1")), (Strings{"d1", "d2"}));

    Strings lines = log.lines();
    EXPECT_EQ(withPrefix(lines, "Processing device: "),
              (Strings{"Processing device: root", "Processing device: C1", "Processing device: d1",
                       "Processing device: d2", "Processing device: C2", "Processing device: d3"}));
    // Write registration logs at 4096 together with 4.
    EXPECT_EQ(withPrefix(lines, "Operation "), (Strings{"Operation W_ROOT allowed for device "}));
    Strings steps;
    // Leaves out the lines written per device or per operation, so that what remains is the order
    // of the passes. The first step carries variable text and is compared by its prefix alone.
    for (const std::string& l : lines)
        if (l.rfind("Processing device: ", 0) != 0 && l.rfind("Operation ", 0) != 0 && l.rfind("Applying ", 0) != 0)
            steps.push_back(l);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].rfind("Reenumerate Start: ", 0), 0u);
    EXPECT_EQ(Strings(steps.begin() + 1, steps.end()),
              (Strings{"Top-Down Reenumerate", "CreateAssociations", "Bottom-Up Reenumerate", "RegisterWriteOperations",
                       "Reenumerate Complete"}));
}

TEST_F(Reenumeration, OperationsSeeThePassContextAndGetTheDefaultBack) {
    ScriptedOperation* read = attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 15);
    ScriptedOperation* link = attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7);
    root->Reenumerate(Device::ReenumeratePredicate());
    // The last run was bottom-up; the re-enumerated device names the source.
    ASSERT_NE(read->lastContext.get(), nullptr);
    EXPECT_TRUE(read->lastContext->isBottomUpReenumerateContext());
    EXPECT_EQ(read->lastContext->getContextItemValue(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID),
              "");  // the root has no unique id of its own

    DevicePtr c1 = child(root, "C1");
    c1->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(read->lastContext->getContextItemValue(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID),
              "C1");
    // After the run the operation holds a default context again: still one for re-enumeration, but
    // not bottom-up and without a source device. Otherwise a later use of the operation would see
    // C1 as its source.
    ASSERT_NE(read->getOperationContext().get(), nullptr);
    EXPECT_FALSE(read->getOperationContext()->isBottomUpReenumerateContext());
    EXPECT_TRUE(read->getOperationContext()->isReenumerateContext());
    EXPECT_FALSE(read->getOperationContext()->hasContextItem("ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID"));
    // Association operations keep whatever context they had.
    EXPECT_EQ(link->getOperationContext().get(), nullptr);
}

TEST_F(Reenumeration, StaleChildrenAreRemovedWithTheirSubtree) {
    root->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr c1 = child(root, "C1");
    DevicePtr c2 = child(root, "C2");
    DevicePtr d1 = child(c1, "d1");
    DevicePtr d3 = child(c2, "d3");

    // C2 disappears, and under C1 d2 gives way to d9. The pointers taken above keep the removed
    // objects alive, so their state can still be checked after the tree has let go of them.
    topology()["root"] = {"C1"};
    topology()["C1"] = {"d1", "d9"};
    root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(childIds(root), (Strings{"C1"}));
    // Rediscovered devices stay the same objects.
    EXPECT_EQ(child(root, "C1").get(), c1.get());
    EXPECT_EQ(child(c1, "d1").get(), d1.get());
    EXPECT_EQ(childIds(c1), (Strings{"d1", "d9"}));
    EXPECT_FALSE(c2->isValid());
    EXPECT_FALSE(c2->hasParent());
    // d3 was not missing from its own parent's list; it goes because C2 above it went.
    EXPECT_FALSE(d3->isValid());
    EXPECT_TRUE(d1->isValid());
    // The second discovery published a new C1 object, which the existing one took in as an update
    // instead of being replaced by it.
    EXPECT_EQ(static_cast<Controller&>(*c1).updates, 1);

    // A discovery that finds nothing removes what it found before.
    topology()["C1"] = {};
    c1->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_TRUE(childIds(c1).empty());
    EXPECT_FALSE(d1->isValid());
    OperationReturn r = d1->perform(OperationPtr(new ScriptedOperation("OPERATION_READ_X", 0, 7)));
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_DEVICE_DELETED");
}

TEST_F(Reenumeration, RefreshReadsOnlyTheDeviceItself) {
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 15);
    attach<Drive>("R_DRIVE", DeviceOperation::TYPE_READ, 7);
    root->Reenumerate(Device::ReenumeratePredicate());
    takeJournal();

    DevicePtr c1 = child(root, "C1");
    // If Refresh ran the discovery, this empty list would remove d1 and d2. That they stay shows
    // that it does not.
    topology()["C1"] = {};
    Core::OperationReturnList returns = c1->Refresh();
    // Modifier 15 selects both read passes, so the one read runs twice, and with the summary that
    // makes three returns.
    EXPECT_EQ(takeJournal(), (Strings{"R_CTRL@C1", "R_CTRL@C1"}));
    EXPECT_EQ(childIds(c1), (Strings{"d1", "d2"}));
    EXPECT_TRUE(child(c1, "d1")->isValid());
    EXPECT_EQ(returns.size(), 3u);
    // The children were not re-read, so they still offer their operations.
    EXPECT_EQ(offered(child(c1, "d1")), (Strings{"R_DRIVE"}));
}

TEST_F(Reenumeration, PredicatesSwitchWorkOffPerDevice) {
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 7);
    attach<Drive>("R_DRIVE", DeviceOperation::TYPE_READ, 7);

    // Skips C2's subtree and every read on C1; C1 keeps no stale children.
    class Selective : public Device::ReenumeratePredicate {
    public:
        // Covers reads only: the discovery on C1 still runs and finds d1 and d2, which are then
        // read as usual.
        bool canPerformReadFor(DevicePtr device, const std::string&) const override {
            return device->toString() != "C1";
        }
        // C2 itself is processed and its discovery finds d3, but the walk does not go down to d3,
        // which is therefore neither read nor given its operations.
        bool canReenumerateChildrenFor(DevicePtr device, bool) const override { return device->toString() != "C2"; }
        bool canRemoveStaleChildrenFor(DevicePtr device) const override { return device->toString() != "C1"; }
    };
    root->Reenumerate(Selective());
    EXPECT_EQ(takeJournal(), (Strings{"OPERATION_DISCOVER_CONTROLLERS@root", "OPERATION_DISCOVER_DRIVES@C1",
                                      "R_DRIVE@d1", "R_DRIVE@d2", "OPERATION_DISCOVER_DRIVES@C2", "R_CTRL@C2"}));
    DevicePtr c2 = child(root, "C2");
    EXPECT_EQ(childIds(c2), (Strings{"d3"}));
    EXPECT_TRUE(offered(child(c2, "d3")).empty());
    // Skipped reads are still offered.
    EXPECT_EQ(offered(child(root, "C1")), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL"}));

    // d2 is no longer found. With the removal of stale children switched off for C1, it stays in
    // the tree all the same.
    topology()["C1"] = {"d1"};
    root->Reenumerate(Selective());
    EXPECT_EQ(childIds(child(root, "C1")), (Strings{"d1", "d2"}));
}

TEST_F(Reenumeration, RefusedOperationsLeaveOneReasonEach) {
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 15, ScriptedOperation::Action(), refuseOn("C1"));
    attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7, associateChildren, refuseOn("C1"));
    attach<Controller>("W_CTRL", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(), refuseOn("C1"));
    root->Reenumerate(Device::ReenumeratePredicate());
    Strings ran = takeJournal();
    // Only C1's discovery, which its filter allows, ran on C1.
    for (const std::string& entry : ran)
        if (entry.size() > 3 && entry.compare(entry.size() - 3, 3, "@C1") == 0) {
            EXPECT_EQ(entry, "OPERATION_DISCOVER_DRIVES@C1");
        }

    DevicePtr c1 = child(root, "C1");
    // The reasons come in the order of the passes: read, association, write. R_CTRL has modifier
    // 15 and is up for both read passes, yet it leaves a single reason.
    EXPECT_EQ(reasons(c1), (Strings{"R_CTRL", "A_CTRL", "W_CTRL"}));
    EXPECT_EQ(offered(c1), (Strings{"OPERATION_DISCOVER_DRIVES"}));
    Common::shared_ptr<Core::AttributeSource> why = c1->getUnavailableOperationReason("W_CTRL");
    ASSERT_NE(why.get(), nullptr);
    EXPECT_EQ(why->getValueFor(Reasons::ATTR_NAME_UNAVAILABLE_REASON), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_EQ(why->getValueFor("ATTR_NAME_FIX_ADVICE"), "Do something else.");
    EXPECT_EQ(c1->getOperation("W_CTRL").get(), nullptr);
    // Reasons are looked up by exact name, so a different case finds nothing.
    EXPECT_EQ(c1->getUnavailableOperationReason("w_ctrl").get(), nullptr);

    DevicePtr c2 = child(root, "C2");
    EXPECT_EQ(offered(c2), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL", "W_CTRL"}));
    EXPECT_TRUE(reasons(c2).empty());
    EXPECT_TRUE(c2->hasAssociation("ATTR_NAME_CHILDREN"));
    EXPECT_FALSE(c1->hasAssociation("ATTR_NAME_CHILDREN"));
}

// The association pass searches a root's devices of a type once; the next
// pass must search again and find the drive discovery added in between,
// and a search outside a pass always sees the tree as it is.
TEST_F(Reenumeration, AssociationPassSearchesAreNotKeptPastThePass) {
    const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
    // The read sets the type during the top-down pass. It has to be there before the association
    // pass, because the search below goes by type.
    attach<Drive>("R_TYPE", DeviceOperation::TYPE_READ, 1, [TYPE](ScriptedOperation&, Core::Device& drive) {
        drive.Receive(Core::Attribute(TYPE, Core::AttributeValue(std::string("DRIVE"))));
        return OperationReturn();
    });
    std::vector<std::size_t> inPass;
    DevicePtr top = root;
    attach<Controller>("A_COUNT", DeviceOperation::TYPE_ASSOCIATE, 7, [&](ScriptedOperation&, Core::Device&) {
        Core::DeviceList drives;
        Core::DevicesOfTypeBelow(top, "DRIVE", drives);
        inPass.push_back(drives.size());
        return OperationReturn();
    });
    root->Reenumerate(Device::ReenumeratePredicate());
    // C1 and C2 each search once from the root, and both see d1, d2 and d3.
    EXPECT_EQ((std::vector<std::size_t>{3, 3}), inPass);

    topology()["C2"] = {"d3", "d4"};
    inPass.clear();
    root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ((std::vector<std::size_t>{4, 4}), inPass);

    topology()["C2"] = {"d3"};
    // Only C2 is re-enumerated, which drops d4 again. The search below runs outside a pass and
    // must count 3, not the 4 found during the last one.
    child(root, "C2")->Reenumerate(Device::ReenumeratePredicate());
    Core::DeviceList outside;
    Core::DevicesOfTypeBelow(root, "DRIVE", outside);
    EXPECT_EQ(3u, outside.size());
}

TEST_F(Reenumeration, AssociationsAreClearedAndRebuilt) {
    attach<Root>("A_ROOT", DeviceOperation::TYPE_ASSOCIATE, 7, associateChildren);
    attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7, associateChildren);
    root->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr c1 = child(root, "C1");
    ASSERT_TRUE(c1->hasAssociation("ATTR_NAME_CHILDREN"));
    EXPECT_EQ(c1->getAssociation("ATTR_NAME_CHILDREN")->size(), 2u);
    EXPECT_EQ(root->getAssociation("ATTR_NAME_CHILDREN")->size(), 2u);

    // Rebuilt from the latest discovery, not added to the old ones.
    topology()["C1"] = {"d1"};
    root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(c1->getAssociation("ATTR_NAME_CHILDREN")->size(), 1u);
    EXPECT_EQ(root->getAssociation("ATTR_NAME_CHILDREN")->size(), 2u);

    // Refresh of the root removes and rebuilds only the root's own.
    Common::shared_ptr<Core::DeviceAssociation> before = c1->getAssociation("ATTR_NAME_CHILDREN");
    Common::shared_ptr<Core::DeviceAssociation> rootBefore = root->getAssociation("ATTR_NAME_CHILDREN");
    root->Refresh();
    EXPECT_EQ(c1->getAssociation("ATTR_NAME_CHILDREN").get(), before.get());
    EXPECT_NE(root->getAssociation("ATTR_NAME_CHILDREN").get(), rootBefore.get());

    // A predicate that skips an association operation leaves no reason.
    class NoAssociations : public Device::ReenumeratePredicate {
    public:
        bool canPerformAssociateFor(DevicePtr, const std::string&) const override { return false; }
    };
    // The old associations are cleared even though the predicate lets none be rebuilt, so none is
    // left. Being skipped by a predicate is not a refusal, hence no reason.
    root->Reenumerate(NoAssociations());
    EXPECT_FALSE(root->hasAssociation("ATTR_NAME_CHILDREN"));
    EXPECT_FALSE(c1->hasAssociation("ATTR_NAME_CHILDREN"));
    EXPECT_TRUE(reasons(c1).empty());
}

TEST_F(Reenumeration, ResetEmptiesTheDevice) {
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 15);
    attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7, associateChildren);
    attach<Controller>("W_CTRL", DeviceOperation::TYPE_WRITE, 7);
    root->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr c1 = child(root, "C1");
    DevicePtr d1 = child(c1, "d1");
    ASSERT_TRUE(c1->hasOperation("W_CTRL"));
    takeJournal();

    Core::OperationReturnList returns = c1->Reset();
    // Reset performs no operation, so nothing reaches the journal and the summary is the only
    // return.
    EXPECT_TRUE(takeJournal().empty());
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns.front().getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_DEVICE_INTERFACE");
    EXPECT_TRUE(childIds(c1).empty());
    EXPECT_FALSE(d1->isValid());
    EXPECT_FALSE(c1->hasAssociation("ATTR_NAME_CHILDREN"));
    EXPECT_EQ(c1->getOperation("W_CTRL").get(), nullptr);
    // The discovery and the read are offered again without having run; the write operation is gone
    // until it is registered anew.
    EXPECT_EQ(offered(c1), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL"}));
    EXPECT_TRUE(c1->isValid());
}

TEST_F(Reenumeration, WriteOperationsFollowReadsAndCanBeDeferred) {
    // Attached ahead of the read but offered after it, since write operations are registered last.
    // Modifier 0 does not keep it out: a write operation is not picked by pass.
    attach<Controller>("W_FIRST", DeviceOperation::TYPE_WRITE, 0);
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 7);
    attach<Controller>("W_SECOND", DeviceOperation::TYPE_WRITE, 7);

    {
        LogCapture log(4096);
        root->Reenumerate(DeferringPredicate());
        EXPECT_TRUE(log.lines().empty());
        DevicePtr c1 = child(root, "C1");
        // Asking for the end of the list does not start the registration. hasOperation() does, and
        // it registers both write operations at once, although only W_SECOND was asked for.
        c1->endOperation();
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(c1->hasOperation("W_SECOND"));
        EXPECT_EQ(log.lines(), (Strings{"Applying operation filter W_FIRST for device C1",
                                        "Operation W_FIRST allowed for device C1",
                                        "Applying operation filter W_SECOND for device C1",
                                        "Operation W_SECOND allowed for device C1"}));
        EXPECT_EQ(offered(c1), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL", "W_FIRST", "W_SECOND"}));
    }

    root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(offered(child(root, "C2")), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL", "W_FIRST", "W_SECOND"}));

    class NoFirst : public Device::ReenumeratePredicate {
    public:
        bool canRegisterWriteOperationsFor(DevicePtr, const std::string& name) const override {
            return name != "W_FIRST";
        }
    };
    // A write operation that the predicate holds back is neither offered nor given a reason,
    // unlike one that its own filter refuses.
    root->Reenumerate(NoFirst());
    DevicePtr c2 = child(root, "C2");
    EXPECT_EQ(offered(c2), (Strings{"OPERATION_DISCOVER_DRIVES", "R_CTRL", "W_SECOND"}));
    EXPECT_TRUE(reasons(c2).empty());
}

TEST_F(Reenumeration, RefreshOperationsRebuildsFromTheRegistry) {
    bool refuse = false;
    attach<Controller>("R_CTRL", DeviceOperation::TYPE_READ, 7, ScriptedOperation::Action(), refuseOn("C1"));
    // The filter reads the flag by reference, so the test can change its verdict between two calls
    // without attaching another operation.
    attach<Controller>("W_CTRL", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(),
                       [&refuse](DevicePtr) {
                           Core::FilterReturn verdict;
                           if (refuse)
                               verdict = false;
                           return verdict;
                       });
    root->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr c1 = child(root, "C1");
    ASSERT_TRUE(c1->hasOperation("W_CTRL"));
    ASSERT_TRUE(c1->hasUnavailableOperationReason("R_CTRL"));

    refuse = true;
    // Runs the filters again over the operations of the kind. W_CTRL moves from offered to
    // refused, and R_CTRL keeps one reason instead of gaining a second.
    c1->RefreshOperations();
    EXPECT_FALSE(c1->hasOperation("W_CTRL"));
    EXPECT_EQ(reasons(c1), (Strings{"R_CTRL", "W_CTRL"}));
    // The filter assigned false without naming a reason, so the refusal is filed as unknown.
    EXPECT_EQ(c1->getUnavailableOperationReason("W_CTRL")->getValueFor(Reasons::ATTR_NAME_UNAVAILABLE_REASON),
              "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");

    // A pending device is left alone.
    refuse = false;
    // With the registration deferred, RefreshOperations has nothing to rebuild. The lookup that
    // follows registers W_CTRL, and the filter now allows it.
    root->Reenumerate(DeferringPredicate());
    c1->RefreshOperations();
    EXPECT_TRUE(c1->hasOperation("W_CTRL"));
    EXPECT_EQ(reasons(c1), (Strings{"R_CTRL"}));
}

// Left pending, the device keeps every list as the re-enumeration left it
// (the refused association's reason too), and no write filter runs until
// the first lookup registers them.
TEST_F(Reenumeration, RefreshOperationsOnAPendingDeviceChangesNothing) {
    int writeFilterRuns = 0;
    attach<Controller>("A_CTRL", DeviceOperation::TYPE_ASSOCIATE, 7, associateChildren, refuseOn("C1"));
    attach<Controller>("W_CTRL", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(),
                       [&writeFilterRuns](DevicePtr) {
                           ++writeFilterRuns;
                           return Core::FilterReturn();
                       });
    root->Reenumerate(DeferringPredicate());
    DevicePtr c1 = child(root, "C1");
    ASSERT_EQ(writeFilterRuns, 0);

    LogCapture log(4096);
    c1->RefreshOperations();
    EXPECT_EQ(writeFilterRuns, 0);
    EXPECT_TRUE(log.lines().empty());

    // Reading the reasons does not register anything here; the association's refusal is still the
    // only entry.
    EXPECT_EQ(reasons(c1), (Strings{"A_CTRL"}));
    EXPECT_EQ(offered(c1), (Strings{"OPERATION_DISCOVER_DRIVES", "W_CTRL"}));
    // The count is 1 because only C1 was looked up. C2 has the same operation waiting, and its
    // filter has not run.
    EXPECT_EQ(writeFilterRuns, 1);
}

// Registering clears the pending mark before the filters run: a write
// filter that looks operations up on its own device would otherwise start
// the registration again from inside itself, without end.
TEST_F(Reenumeration, AWriteFilterLookingUpItsOwnDeviceDoesNotRestartTheRegistration) {
    // `depth` counts the filter calls now active and `deepest` keeps the highest count. A lookup
    // from inside the filter that started the registration again would enter the filter a second
    // time and raise `deepest` to 2.
    int depth = 0, deepest = 0;
    attach<Controller>("W_SELF", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(),
                       [&depth, &deepest](DevicePtr device) {
                           ++depth;
                           deepest = std::max(deepest, depth);
                           // Bounded here so that a restart shows as depth, not as a crash.
                           if (depth < 3)
                               device->hasOperation("W_SELF");
                           --depth;
                           return Core::FilterReturn();
                       });
    root->Reenumerate(DeferringPredicate());
    DevicePtr c1 = child(root, "C1");
    EXPECT_TRUE(c1->hasOperation("W_SELF"));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(offered(c1), (Strings{"OPERATION_DISCOVER_DRIVES", "W_SELF"}));

    deepest = 0;
    // The same check without deferring: here the registration runs inside the re-enumeration
    // itself, on both controllers.
    root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(offered(child(root, "C2")), (Strings{"OPERATION_DISCOVER_DRIVES", "W_SELF"}));
}

// A device taken out of its tree has no owning pointer to give the write
// filters: its registration waits, pending, until it is in a tree again,
// instead of handing the filters an empty device.
TEST_F(Reenumeration, APendingDetachedDeviceGivesItsWriteFiltersNoEmptyDevice) {
    bool sawEmptyDevice = false;
    attach<Controller>("W_CTRL", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(),
                       [&sawEmptyDevice](DevicePtr device) {
                           if (!device.get())
                               sawEmptyDevice = true;
                           return Core::FilterReturn();
                       });
    root->Reenumerate(DeferringPredicate());
    DevicePtr c1 = child(root, "C1");
    // The local pointer keeps C1 alive, but without a parent the device cannot produce an owning
    // pointer to itself.
    root->clear(c1);
    ASSERT_EQ(c1->getDevicePtr().get(), nullptr);

    // The lookup answers no without running the filter and leaves the registration pending. That
    // is why the same lookup succeeds once the root has received C1 again.
    EXPECT_FALSE(c1->hasOperation("W_CTRL"));
    EXPECT_FALSE(sawEmptyDevice);

    root->receive(c1);
    EXPECT_TRUE(c1->hasOperation("W_CTRL"));
    EXPECT_FALSE(sawEmptyDevice);
}

TEST_F(Reenumeration, RefreshDoesNotHoldTheTreeLockWhileWaitingForTheGlobalLock) {
    root->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr c1 = child(root, "C1");

    // Held by the test, this lock makes the refresh on the worker thread stop and wait for it.
    Core::Device::reenumMutex->Lock();
    std::thread worker([c1]() { c1->Refresh(); });
    // Gives the worker time to reach the lock. If it gets there later, the probe merely finds the
    // tree lock free, so a slow machine cannot make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // Another thread must get the tree lock while the refresh waits.
    Core::Device::TreeMutex* tree = const_cast<Core::Device::TreeMutex*>(root->treeMutex());
    // The lock is tried on a thread of its own, so that the test can stop waiting after five
    // seconds and go on to release the global lock.
    std::future<void> probe = std::async(std::launch::async, [tree]() {
        tree->Lock();
        tree->Unlock();
    });
    bool free = probe.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // This has to come before the join, because the worker cannot finish without the global lock.
    // Once the worker is done, the probe can take the tree lock even if it was blocked until then.
    // The result is checked last, after both threads are finished.
    Core::Device::reenumMutex->Unlock();
    worker.join();
    probe.wait();
    EXPECT_TRUE(free);
}

TEST_F(Reenumeration, AReenumerationStartedByAPassDoesNotHang) {
    // This read runs during the top-down pass and refreshes the drive's parent, so a second run
    // starts on the same thread while the first is still under way and its locks may be held.
    attach<Drive>("R_DRIVE_REFRESHES_PARENT", DeviceOperation::TYPE_READ, 1,
                  [](ScriptedOperation&, Core::Device& device) {
                      DevicePtr parent = device.pParent();
                      if (parent.get())
                          parent->Refresh();
                      return OperationReturn();
                  });
    DevicePtr tree = root;
    std::future<size_t> run = std::async(std::launch::async, [tree]() {
        return tree->Reenumerate(Device::ReenumeratePredicate()).size();
    });
    ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_GT(run.get(), 0u);
    // C1 was refreshed while its own children were being visited; the tree must come out with
    // nothing lost or doubled.
    EXPECT_EQ(childIds(root), (Strings{"C1", "C2"}));
    EXPECT_EQ(childIds(child(root, "C1")), (Strings{"d1", "d2"}));
}

// Devices refused an operation for the same reason hold one copy of it; a
// different verdict, another operation or another tree gets its own.
TEST_F(Reenumeration, EqualReasonsAreHeldOncePerTree) {
    topology()["root"] = {"C1", "C2", "C3"};
    topology()["C3"] = {};
    auto refuse = [](DevicePtr device) {
        Core::FilterReturn verdict;
        verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        // C1 and C2 get the same advice and C3 a different one, so for one operation two distinct
        // reasons are expected among three controllers.
        verdict.Advice(device->toString() == "C3" ? "Do another thing." : "Do something else.");
        return verdict;
    };
    attach<Controller>("W_ONE", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(), refuse);
    attach<Controller>("W_TWO", DeviceOperation::TYPE_WRITE, 7, ScriptedOperation::Action(), refuse);
    root->Reenumerate(Device::ReenumeratePredicate());

    DevicePtr c1 = child(root, "C1"), c2 = child(root, "C2"), c3 = child(root, "C3");
    EXPECT_EQ(c1->getUnavailableOperationReason("W_ONE").get(), c2->getUnavailableOperationReason("W_ONE").get());
    // The two reasons have the same verdict and advice but differ in the operation name they
    // carry, so they cannot be one object.
    EXPECT_NE(c1->getUnavailableOperationReason("W_ONE").get(), c1->getUnavailableOperationReason("W_TWO").get());
    // Checked first, because an empty pointer would also satisfy the comparison below.
    ASSERT_NE(c3->getUnavailableOperationReason("W_ONE").get(), nullptr);
    EXPECT_NE(c1->getUnavailableOperationReason("W_ONE").get(), c3->getUnavailableOperationReason("W_ONE").get());
    EXPECT_EQ(c3->getUnavailableOperationReason("W_ONE")->getValueFor("ATTR_NAME_FIX_ADVICE"), "Do another thing.");
    EXPECT_EQ(c2->getUnavailableOperationReason("W_TWO")->getValueFor(Names::ATTR_NAME_OPERATION_NAME), "W_TWO");

    // A copy of the tree, as the report library makes, shares nothing with it.
    DevicePtr copy = root->clone();
    // The copy is re-enumerated on its own, so its reasons come from its own run. C1 and C2 of the
    // copy share one reason between them, but not the one held in the first tree.
    copy->Reenumerate(Device::ReenumeratePredicate());
    DevicePtr copied = child(copy, "C1");
    ASSERT_NE(copied.get(), nullptr);
    ASSERT_NE(copied->getUnavailableOperationReason("W_ONE").get(), nullptr);
    EXPECT_NE(copied->getUnavailableOperationReason("W_ONE").get(), c1->getUnavailableOperationReason("W_ONE").get());
    EXPECT_EQ(copied->getUnavailableOperationReason("W_ONE").get(),
              child(copy, "C2")->getUnavailableOperationReason("W_ONE").get());
}
