/*
 * Checks what clone() carries over and what it leaves behind. Attributes, identity text and child
 * devices are copied, while operations, associations and the link to the parent are not, and the
 * copy gets a lock of its own. The tests build trees under Root::make(), clone a leaf or a whole
 * tree, then compare ids, pointers and tree mutexes. They lean on KindsTest, which empties the
 * static operation lists before a test and releases the roots after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixtures.h"

using namespace Fixture;
using Core::Attribute;
using Core::AttributeValue;
using Core::Device;

namespace {

typedef KindsTest Cloning;

} // namespace

TEST_F(Cloning, ALeafCopiesItsAttributesOnly) {
    attach<Drive>("R_DRIVE", Core::DeviceOperation::TYPE_READ, 7);
    DevicePtr root = Root::make();
    DevicePtr d(new Drive("D"));
    d->Receive(Attribute("ATTR_NAME_SIZE", AttributeValue(300u)));
    root->receive(d);
    d->Refresh();
    // Guards the check on the copy below: if the source had never offered R_DRIVE, its absence
    // from the copy would prove nothing.
    ASSERT_TRUE(d->hasOperation("R_DRIVE"));
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ATTR_NAME_LINK"));
    link->receive(DevicePtr(new Drive("other")));
    d->receive(link);

    DevicePtr copy = d->clone();
    ASSERT_NE(copy.get(), d.get());
    EXPECT_TRUE(copy->getPublicValueFor("ATTR_NAME_SIZE") == AttributeValue(300u));
    EXPECT_EQ(copy->toString(), "D");
    EXPECT_FALSE(copy->hasParent());
    EXPECT_FALSE(copy->hasOperation("R_DRIVE"));
    EXPECT_FALSE(copy->hasAssociation("ATTR_NAME_LINK"));
    EXPECT_TRUE(copy->isValid());
    EXPECT_NE(copy->treeMutex(), d->treeMutex());
}

TEST_F(Cloning, ATreeCopiesInShapeWithOneLockOfItsOwn) {
    DevicePtr root = Root::make();
    DevicePtr c1(new Controller("C1")), c2(new Controller("C2"));
    root->receive(c1);
    root->receive(c2);
    c1->receive(DevicePtr(new Drive("d1")));
    c2->receive(DevicePtr(new Drive("d2")));
    // The first child of C2 is d2, so v lands three levels below the root and the lock check at
    // the end reaches a deep node.
    DevicePtr(*c2->beginChild())->receive(DevicePtr(new Volume("v")));

    DevicePtr copy = root->clone();
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(childIds(copy), (std::vector<std::string>{"C1", "C2"}));
    DevicePtr copyC1 = *copy->beginChild();
    DevicePtr copyC2 = *(++copy->beginChild());
    EXPECT_NE(copyC1.get(), c1.get());
    EXPECT_EQ(childIds(copyC1), (std::vector<std::string>{"d1"}));
    EXPECT_EQ(childIds(copyC2), (std::vector<std::string>{"d2"}));
    DevicePtr copyD2 = *copyC2->beginChild();
    DevicePtr copyV = *copyD2->beginChild();
    EXPECT_EQ(copyC1->pParent().get(), copy.get());
    EXPECT_EQ(copyD2->pParent().get(), copyC2.get());
    EXPECT_EQ(copyV->pParent().get(), copyD2.get());
    EXPECT_EQ(copy->getDevicePtr().get(), copy.get());

    // Every copied device, at any depth, shares the copy's lock.
    EXPECT_NE(copy->treeMutex(), root->treeMutex());
    for (DevicePtr d : {copyC1, copyC2, copyD2, copyV})
        EXPECT_EQ(d->treeMutex(), copy->treeMutex()) << d->toString();
}

TEST_F(Cloning, CopyAndSourceAreIndependent) {
    // The list belongs to the Root kind, so source and copy share this one operation. The action
    // works on the device it is handed, which keeps a discovery inside the tree that started it.
    attach<Root>("OPERATION_DISCOVER_CONTROLLERS", Core::DeviceOperation::TYPE_DISCOVER, 7,
                 [](ScriptedOperation& self, Core::Device& device) {
                     self.publish(*device.getDevicePtr(), DevicePtr(new Controller("found")));
                     return Core::OperationReturn();
                 });
    DevicePtr root = Root::make();
    root->receive(DevicePtr(new Controller("C1")));
    DevicePtr copy = root->clone();

    root->receive(DevicePtr(new Controller("C2")));
    EXPECT_EQ(childIds(copy), (std::vector<std::string>{"C1"}));

    // Re-enumerating the copy discovers into the copy only.
    copy->Reenumerate(Device::ReenumeratePredicate());
    // C1 came over with the clone but is gone now: re-enumeration replaced the old children with
    // what the operation published.
    EXPECT_EQ(childIds(copy), (std::vector<std::string>{"found"}));
    EXPECT_EQ(childIds(root), (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ((*copy->beginChild())->treeMutex(), copy->treeMutex());

    // Dropping the source leaves the copy whole.
    root = DevicePtr();
    // A root holds a shared pointer to itself, so dropping the local pointer does not free it.
    // This call clears that pointer in each live root, the copy included, and the copy then lives
    // on through the local variable.
    Root::releaseAll();
    EXPECT_EQ(childIds(copy), (std::vector<std::string>{"found"}));
}
