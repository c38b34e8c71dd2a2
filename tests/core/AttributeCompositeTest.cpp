#include <gtest/gtest.h>

#include "core/AttributeComposite.h"

using Core::AttributeComposite;
using Core::AttributeValue;
typedef Common::shared_ptr<AttributeComposite> NodePtr;

namespace {

std::size_t childCount(const AttributeComposite& node) {
    std::size_t n = 0;
    for (AttributeComposite::ChildList::const_iterator i = node.beginChild(); i != node.endChild(); ++i)
        ++n;
    return n;
}

} // namespace

TEST(AttributeComposite, ChildrenInOrderDuplicatesAndClear) {
    AttributeComposite parent("controller", AttributeValue("P420"));
    EXPECT_EQ(childCount(parent), 0u);
    NodePtr a(new AttributeComposite("a", AttributeValue(1)));
    NodePtr b(new AttributeComposite("b", AttributeValue(2)));
    Core::AttributeCompositePublisher::PublishAttributeComposite(parent, a);
    parent.Receive(b);
    parent.Receive(a);
    ASSERT_EQ(childCount(parent), 3u);
    EXPECT_EQ((*parent.beginChild())->first, "a");

    parent.clear(a);
    ASSERT_EQ(childCount(parent), 2u);
    EXPECT_EQ((*parent.beginChild())->first, "b");

    NodePtr stranger(new AttributeComposite());
    parent.clear(stranger);
    EXPECT_EQ(childCount(parent), 2u);
    AttributeComposite leaf;
    leaf.clear(stranger);
    EXPECT_EQ(childCount(leaf), 0u);
    EXPECT_EQ(leaf.first, "");
    EXPECT_TRUE(leaf.second == AttributeValue(""));
}

TEST(AttributeComposite, CopiesShareSubtrees) {
    AttributeComposite parent("p", AttributeValue("v"));
    NodePtr child(new AttributeComposite("c", AttributeValue("old")));
    parent.Receive(child);
    AttributeComposite copy(parent);
    (*copy.beginChild())->second = std::string("new");
    EXPECT_TRUE((*parent.beginChild())->second == AttributeValue("new"));
    EXPECT_EQ(copy.first, "p");
    EXPECT_EQ(parent.toString(), "");

    AttributeComposite assigned;
    assigned.Receive(NodePtr(new AttributeComposite()));
    assigned = parent;
    EXPECT_EQ(childCount(assigned), 1u);
    EXPECT_EQ(assigned.second.text(), "v");
}

// Leaves read a shared empty list: a node must walk its own children again
// once it has some, also after losing and regaining them.
TEST(AttributeComposite, LeavesAndEmptiedNodesWalkOnlyTheirOwnChildren) {
    AttributeComposite leaf("leaf", AttributeValue(1)), other("other", AttributeValue(2));
    EXPECT_TRUE(leaf.beginChild() == leaf.endChild());
    NodePtr child(new AttributeComposite("c", AttributeValue(3)));
    other.Receive(child);
    EXPECT_EQ(childCount(leaf), 0u);
    leaf.Receive(child);
    ASSERT_EQ(childCount(leaf), 1u);
    EXPECT_EQ((*leaf.beginChild())->first, "c");
    leaf.clear(child);
    EXPECT_EQ(childCount(leaf), 0u);
    EXPECT_TRUE(leaf.beginChild() == leaf.endChild());
    EXPECT_EQ(childCount(other), 1u);
    leaf.Receive(NodePtr(new AttributeComposite("d", AttributeValue(4))));
    ASSERT_EQ(childCount(leaf), 1u);
    EXPECT_EQ((*leaf.beginChild())->first, "d");
}
