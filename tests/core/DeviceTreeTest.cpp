/*
 * Pins down how a device tree grows, merges, is walked and is taken apart. The tests hang
 * controllers, drives and volumes under a root with receive and take them off with clear, then
 * check child order, parent links, validity and the lock shared by the tree. For a child, receive
 * answers true when it is new and false when it was merged into a held one or refused. The owning
 * pointer of a device exists just as long as a parent holds it. Associations are named links
 * between devices, kept apart from the parent and child structure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixtures.h"

using namespace Fixture;
using Core::Attribute;
using Core::AttributeValue;
namespace DeviceNames = Interface::ZELTMod::Device;

namespace {

// TEST_F takes its first argument as both fixture class and suite name, so the alias makes the
// suite appear as DeviceTree.
typedef KindsTest DeviceTree;

// Each call makes a separate object without a parent. Two drives with the same id still count as
// the same device for receive and hasChild, which several tests below rely on.
DevicePtr drive(const std::string& id) { return DevicePtr(new Drive(id)); }

// Records the order of visits.
class RecordingVisitor : public Core::VisitorDevice {
public:
    Core::OperationReturn visit(Core::Device& device) override {
        // Text is stored instead of pointers, so the order can be compared directly with a list of
        // ids.
        order.push_back(device.toString());
        return Core::OperationReturn();
    }
    std::vector<std::string> order;
};

// A device that cannot hold children.
class Leaf : public Core::Device {
public:
    // None of these overrides deals with children, so the refusal seen in
    // APlainDeviceRefusesChildren comes from Core::Device itself.
    std::string toStringImpl() const override { return "leaf"; }
    DevicePtr cloneImpl() const override { return DevicePtr(new Leaf(*this)); }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }
};

} // namespace

TEST_F(DeviceTree, PublishingANewChildJoinsTheTree) {
    DevicePtr root = Root::make();
    DevicePtr a = drive("A");
    // Outside the tree the drive does not share the root's mutex; receive switches it over. A
    // mutex taken from a device before it is published is therefore not the one that guards it
    // afterwards.
    EXPECT_NE(a->treeMutex(), root->treeMutex());
    EXPECT_TRUE(root->receive(a));
    EXPECT_TRUE(root->receive(drive("B")));

    EXPECT_EQ(childIds(root), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->treeMutex(), root->treeMutex());
    EXPECT_TRUE(a->hasParent());
    EXPECT_EQ(a->pParent().get(), root.get());
    EXPECT_EQ(a->getDevicePtr().get(), a.get());
    EXPECT_EQ(a->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), "A");
    EXPECT_TRUE(a->isValid());
    // The argument is a new object, so the match goes by kind and id and not by address.
    EXPECT_TRUE(root->hasChild(drive("A")));
    EXPECT_FALSE(root->hasChild(drive("C")));
    // Another kind with the same id is another device.
    EXPECT_FALSE(root->hasChild(DevicePtr(new Volume("A"))));
}

TEST_F(DeviceTree, RepublishingMergesIntoTheExistingChild) {
    DevicePtr root = Root::make();
    DevicePtr first = drive("A");
    // Receive with a capital takes an attribute, while receive takes a child device or an
    // association.
    first->Receive(Attribute("kept", AttributeValue("old")));
    first->Receive(Attribute("changed", AttributeValue("old")));
    root->receive(first);
    // The volume is added only to the held drive. The drive published next has no children, so a
    // merge that replaced the child list would lose V.
    first->receive(DevicePtr(new Volume("V")));

    DevicePtr again = drive("A");
    again->Receive(Attribute("changed", AttributeValue("new")));
    again->Receive(Attribute("added", AttributeValue("x")));
    // False tells the caller that no child was added: the attributes of this object went into the
    // held one.
    EXPECT_FALSE(root->receive(again));

    ASSERT_EQ(childIds(root), (std::vector<std::string>{"A"}));
    DevicePtr held = *root->beginChild();
    // The merge keeps the object already in the tree, so pointers to it remain good. "kept" is
    // missing from the newer drive and survives, "changed" is overwritten and "added" is new.
    EXPECT_EQ(held.get(), first.get());
    EXPECT_EQ(held->getValueFor("kept"), "old");
    EXPECT_EQ(held->getValueFor("changed"), "new");
    EXPECT_EQ(held->getValueFor("added"), "x");
    // The root received a drive A twice, yet the count ends at 1: only the merge counts as an
    // update.
    EXPECT_EQ(static_cast<Drive&>(*held).updates, 1);
    EXPECT_EQ(childIds(held), (std::vector<std::string>{"V"}));
    // The fresh object stays outside the tree.
    EXPECT_FALSE(again->hasParent());
}

TEST_F(DeviceTree, AChildPublishedWithItsSubtreeBringsItIntoTheTreeLock) {
    DevicePtr root = Root::make();
    DevicePtr controller(new Controller("C"));
    DevicePtr d = drive("D");
    controller->receive(d);
    EXPECT_NE(d->treeMutex(), root->treeMutex());
    // The drive was hung under the controller before the controller had a root, so receive has to
    // pass the lock down the subtree and not just to the direct child.
    root->receive(controller);
    EXPECT_EQ(controller->treeMutex(), root->treeMutex());
    EXPECT_EQ(d->treeMutex(), root->treeMutex());
}

TEST_F(DeviceTree, AcceptVisitsChildrenFirst) {
    DevicePtr root = Root::make();
    DevicePtr c(new Controller("C"));
    root->receive(c);
    c->receive(drive("D1"));
    c->receive(drive("D2"));
    root->receive(drive("E"));
    RecordingVisitor visitor;
    root->Accept(visitor);
    // Siblings go in the order they were received and a parent follows its children: D1 and D2
    // before C, then E, and the root last.
    EXPECT_EQ(visitor.order, (std::vector<std::string>{"D1", "D2", "C", "E", "root"}));
}

TEST_F(DeviceTree, RemovingAChildDetachesItsWholeSubtree) {
    DevicePtr root = Root::make();
    DevicePtr c(new Controller("C"));
    root->receive(c);
    DevicePtr d = drive("D");
    c->receive(d);
    DevicePtr v(new Volume("V"));
    d->receive(v);

    // The result is the position after the removed child. C was the only child, so that is the
    // end; a loop that removes children can go on from it.
    Core::DeviceList::iterator next = root->clear(c);
    EXPECT_TRUE(next == root->endChild());
    EXPECT_TRUE(childIds(root).empty());
    EXPECT_FALSE(c->hasParent());
    EXPECT_TRUE(c->isValid());  // the caller marks it
    // Everything below the removed device is marked invalid and cut from its own parent, so D no
    // longer hangs under C, nor V under D.
    EXPECT_FALSE(d->isValid());
    EXPECT_FALSE(d->hasParent());
    EXPECT_FALSE(v->isValid());
    EXPECT_FALSE(v->hasParent());
    EXPECT_TRUE(childIds(c).empty());
    EXPECT_EQ(c->getDevicePtr().get(), nullptr);
    // A removed device keeps the tree's lock.
    EXPECT_EQ(d->treeMutex(), root->treeMutex());

    // Removing what is not held changes nothing.
    root->receive(drive("X"));
    // This X equals the held one by kind and id but is another object. Unlike hasChild, clear goes
    // by the object, so the held X stays.
    root->clear(drive("X"));
    EXPECT_EQ(childIds(root), (std::vector<std::string>{"X"}));
}

TEST_F(DeviceTree, ChildrenOutlivingTheirParentKeepNoDanglingPointerToItSoNoneIsUsedAfterFree) {
    DevicePtr d = drive("D");
    {
        DevicePtr c(new Controller("C"));
        c->receive(d);
        EXPECT_TRUE(d->hasParent());
    }
    // The controller's last pointer ended with the block while the test still holds the drive, so
    // the parent's destruction has to reset the link in its child.
    EXPECT_FALSE(d->hasParent());
    EXPECT_EQ(d->pParent().get(), nullptr);
    EXPECT_EQ(d->getDevicePtr().get(), nullptr);
}

// The owning pointer comes from the parent's entry that holds the device,
// found once: it must follow the device when it is removed, put back after
// its siblings or moved to another parent.
TEST_F(DeviceTree, OwningPointerFollowsRemovalsAndMoves) {
    DevicePtr root = Root::make();
    DevicePtr other(new Controller("O"));
    std::vector<DevicePtr> drives;
    for (int i = 0; i < 6; ++i) {
        drives.push_back(drive("D" + std::to_string(i)));
        root->receive(drives.back());
    }
    for (const DevicePtr& d : drives)
        EXPECT_EQ(d->getDevicePtr().get(), d.get());

    root->clear(drives[2]);
    EXPECT_EQ(drives[2]->getDevicePtr().get(), nullptr);
    // With D2 gone, D3 to D5 each stand one place earlier among the children. A remembered
    // position that was not adjusted would now lead to a sibling or past the end.
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(drives[i]->getDevicePtr().get(), drives[i].get());

    root->receive(drives[2]);  // back, now last
    EXPECT_EQ(childIds(root), (std::vector<std::string>{"D0", "D1", "D3", "D4", "D5", "D2"}));
    EXPECT_EQ(drives[2]->getDevicePtr().get(), drives[2].get());

    // The move is two steps: the drive leaves the root before the other parent receives it, and
    // its owning pointer then comes from the new parent's entry.
    root->clear(drives[4]);
    other->receive(drives[4]);
    EXPECT_EQ(drives[4]->getDevicePtr().get(), drives[4].get());
    EXPECT_TRUE(other->hasChild(drives[4]));
    // Drops the only pointer to the second parent, so the drive loses its owning pointer although
    // it lives on in the vector.
    other = DevicePtr();
    EXPECT_EQ(drives[4]->getDevicePtr().get(), nullptr);

    // The children of a clone must find the entries in the clone's own list, not those of the
    // drives they were copied from.
    DevicePtr copy = root->clone();
    for (Core::DeviceList::iterator c = copy->beginChild(); c != copy->endChild(); ++c)
        EXPECT_EQ((*c)->getDevicePtr().get(), c->get());
}

TEST_F(DeviceTree, APlainDeviceRefusesChildren) {
    DevicePtr leaf(new Leaf());
    DevicePtr child = drive("D");
    EXPECT_FALSE(leaf->receive(child));
    EXPECT_TRUE(leaf->beginChild() == leaf->endChild());
    // Even a refused child has its unique id, but as no parent entry holds it there is no owning
    // pointer.
    EXPECT_EQ(child->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), "D");
    EXPECT_EQ(child->getDevicePtr().get(), nullptr);
}

TEST_F(DeviceTree, DetachedDeviceHasNoOwningPointer) {
    DevicePtr loose = drive("D");
    EXPECT_EQ(loose->getDevicePtr().get(), nullptr);
    EXPECT_EQ(loose->pParent().get(), nullptr);
}

namespace {

// Counts at namespace scope because the creator is handed over as a plain function, which cannot
// capture a local as the refresh lambda does.
int rootsMade = 0;
DevicePtr makeProcessRoot() {
    ++rootsMade;
    return Root::make("process");
}

} // namespace

TEST_F(DeviceTree, ProcessRootIsBuiltAndRefreshedOnce) {
    int refreshes = 0;
    // Attached before the first pRoot call, since that call runs the refresh which this operation
    // counts.
    attach<Root>("OPERATION_READ_ROOT", Core::DeviceOperation::TYPE_READ, 7,
                 [&refreshes](ScriptedOperation&, Core::Device&) {
                     ++refreshes;
                     return Core::OperationReturn();
                 });
    Core::DeviceFactory::SetRootCreator(&makeProcessRoot);
    Core::DeviceFactory factory;
    DevicePtr first = factory.pRoot();
    // A second factory object gives the same root: the root is shared between factories, and
    // neither creation nor refresh is repeated.
    DevicePtr second = Core::DeviceFactory().pRoot();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(rootsMade, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(first->beginChild() == first->endChild());
    EXPECT_TRUE(first->hasOperation("OPERATION_READ_ROOT"));
}

TEST_F(DeviceTree, AssociationsByExactNameReplacedOrRemoved) {
    DevicePtr root = Root::make();
    DevicePtr a = drive("A"), b = drive("B");
    root->receive(a);
    root->receive(b);

    Common::shared_ptr<Core::DeviceAssociation> first(new Core::DeviceAssociation("ATTR_NAME_DRIVES"));
    first->receive(a);
    EXPECT_TRUE(root->receive(first));
    EXPECT_TRUE(root->hasAssociation("ATTR_NAME_DRIVES"));
    EXPECT_FALSE(root->hasAssociation("attr_name_drives"));
    // An unknown name gives a null pointer, and a name in other letter case counts as unknown.
    EXPECT_EQ(root->getAssociation("Attr_Name_Drives").get(), nullptr);

    Common::shared_ptr<Core::DeviceAssociation> second(new Core::DeviceAssociation("ATTR_NAME_DRIVES"));
    second->receive(a);
    second->receive(b);
    EXPECT_TRUE(root->receive(second));
    EXPECT_EQ(root->getAssociation("ATTR_NAME_DRIVES").get(), second.get());
    EXPECT_EQ(root->getAssociation("ATTR_NAME_DRIVES")->size(), 2u);
    int count = 0;
    for (Core::AssociationList::iterator i = root->beginAssociation(); i != root->endAssociation(); ++i)
        ++count;
    // Two associations of this name were received and one is left, so the second took the place of
    // the first instead of joining it.
    EXPECT_EQ(count, 1);

    Common::shared_ptr<Core::DeviceAssociation> empty(new Core::DeviceAssociation("ATTR_NAME_DRIVES"));
    // Receiving an association without devices removes the held one of that name and answers
    // false.
    EXPECT_FALSE(root->receive(empty));
    EXPECT_FALSE(root->hasAssociation("ATTR_NAME_DRIVES"));

    // Associated devices stay alive while held.
    Common::shared_ptr<Core::DeviceAssociation> held(new Core::DeviceAssociation("ATTR_NAME_HELD"));
    held->receive(a);
    held->receive(a);
    // Duplicates are kept: A is in twice. Each clear takes out one entry, so 2 becomes 1, and
    // clearing B, which is not in it, changes nothing.
    EXPECT_EQ(held->size(), 2u);
    held->clear(a);
    EXPECT_EQ(held->size(), 1u);
    held->clear(b);
    EXPECT_EQ(held->size(), 1u);
}

TEST_F(DeviceTree, DeleteAssociationsRecursiveOrNot) {
    DevicePtr root = Root::make();
    DevicePtr c(new Controller("C"));
    root->receive(c);
    DevicePtr d = drive("D");
    c->receive(d);
    for (DevicePtr holder : {root, c}) {
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ATTR_NAME_LINK"));
        // The link needs a device, because receiving an empty association would remove instead of
        // add.
        link->receive(d);
        holder->receive(link);
    }
    Core::OperationReturnList returns;
    // With false only the root's own associations go; with true the call also reaches the
    // controller below it. The list of returns stays empty in both cases.
    root->DeleteAssociations(returns, false);
    EXPECT_FALSE(root->hasAssociation("ATTR_NAME_LINK"));
    EXPECT_TRUE(c->hasAssociation("ATTR_NAME_LINK"));
    root->DeleteAssociations(returns, true);
    EXPECT_FALSE(c->hasAssociation("ATTR_NAME_LINK"));
    EXPECT_TRUE(returns.empty());

    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ATTR_NAME_LINK"));
    link->receive(d);
    c->receive(link);
    c->removeAssociation("ATTR_NAME_LINK");
    EXPECT_FALSE(c->hasAssociation("ATTR_NAME_LINK"));
}
