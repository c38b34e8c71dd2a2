/*
 * Exercises a tree node that holds a name, a value and an ordered list of shared child pointers.
 * Children go in through Receive, come out through clear, and are read by walking the iterators,
 * which is also what the counting and naming helpers do. Copies share the child nodes with their
 * source. A node may instead be given an object that supplies its children later, and then the
 * first reading, change or copy must run it exactly once, even with two threads reading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AttributeComposite.h"

using Core::AttributeComposite;
using Core::AttributeValue;
typedef Common::shared_ptr<AttributeComposite> NodePtr;

namespace {

// Counts by walking the iterators, so calling this is itself a reading and makes a node with
// deferred children fill them in.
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
    // The same node may be a child twice: the list is now a, b, a, and no duplicate is dropped.
    ASSERT_EQ(childCount(parent), 3u);
    EXPECT_EQ((*parent.beginChild())->first, "a");

    // One call removes one occurrence, the first. The list becomes b, a, which the count of 2 and
    // the new first child show together.
    parent.clear(a);
    ASSERT_EQ(childCount(parent), 2u);
    EXPECT_EQ((*parent.beginChild())->first, "b");

    // Clearing a node that is not a child changes nothing, both for a parent with children and for
    // a leaf that never had one.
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
    // The copy has its own list but the same child nodes, so the new value written through the
    // copy below is seen through the parent as well.
    AttributeComposite copy(parent);
    (*copy.beginChild())->second = std::string("new");
    EXPECT_TRUE((*parent.beginChild())->second == AttributeValue("new"));
    EXPECT_EQ(copy.first, "p");
    EXPECT_EQ(parent.toString(), "");

    AttributeComposite assigned;
    assigned.Receive(NodePtr(new AttributeComposite()));
    // Assignment replaces the children instead of appending them: the one received just before is
    // gone, and the count is 1, not 2.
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
    // The child goes to the other node first, so the following count on the leaf would show 1 if a
    // Receive had written into the shared empty list.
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

namespace {

// Appends the named children when asked, counting how often it was asked.
class Later : public AttributeComposite::DeferredChildren {
public:
    // The names are kept by value, but the counter is a reference, so the caller's int must
    // outlive the node that owns this object.
    Later(std::vector<std::string> names, int& fills) : m_names(std::move(names)), m_fills(fills) {}
    // Receive is a change, and a change is one of the things that starts a fill. The node must
    // therefore not ask again while this runs, or the count would go above 1.
    void fill(AttributeComposite& node) const override {
        ++m_fills;
        for (const std::string& name : m_names)
            node.Receive(NodePtr(new AttributeComposite(name, AttributeValue(0))));
    }

private:
    std::vector<std::string> m_names;
    int& m_fills;
};

std::string names(const AttributeComposite& node) {
    std::string text;
    for (AttributeComposite::ChildList::const_iterator i = node.beginChild(); i != node.endChild(); ++i)
        text += (*i)->first + " ";
    return text;
}

std::unique_ptr<AttributeComposite::DeferredChildren> later(std::vector<std::string> children, int& fills) {
    return std::unique_ptr<AttributeComposite::DeferredChildren>(new Later(std::move(children), fills));
}

} // namespace

// Deferred children are filled in once, on the first reading, change or
// copy, behind the children the node had, and before any added later.
TEST(AttributeComposite, DeferredChildrenAreFilledOnceWhenFirstNeeded) {
    int fills = 0;
    {
        AttributeComposite unread("unread", AttributeValue(1));
        // The node is destroyed at the end of this block without being read, and the count is
        // checked only afterwards, so a fill from the destructor would show too.
        unread.deferChildren(later({"x"}, fills));
    }
    EXPECT_EQ(0, fills) << "a node never read never fills";

    AttributeComposite node("n", AttributeValue(1));
    node.Receive(NodePtr(new AttributeComposite("before", AttributeValue(0))));
    node.deferChildren(later({"a", "b"}, fills));
    EXPECT_EQ(0, fills);
    EXPECT_EQ("before a b ", names(node));
    EXPECT_EQ("before a b ", names(node));
    EXPECT_EQ(1, fills);

    // Each use gets a new node with a and b deferred and returns the names it sees. The clear
    // passes a node that is not a child: it removes nothing but must still count as a change and
    // fill.
    const struct {
        const char* what;
        std::function<std::string(AttributeComposite&)> use;
    } uses[] = {
        {"added after", [](AttributeComposite& n) {
             n.Receive(NodePtr(new AttributeComposite("after", AttributeValue(0))));
             return names(n);
         }},
        {"copied", [](AttributeComposite& n) { return names(AttributeComposite(n)); }},
        {"assigned", [](AttributeComposite& n) {
             AttributeComposite other;
             other = n;
             return names(other);
         }},
        {"cleared", [](AttributeComposite& n) {
             n.clear(NodePtr(new AttributeComposite()));
             return names(n);
         }},
    };
    // Matched to the uses by position, so a new use needs its text at the same index and a larger
    // loop bound.
    const char* const expected[] = {"a b after ", "a b ", "a b ", "a b "};
    for (std::size_t u = 0; u < 4; ++u) {
        int count = 0;
        AttributeComposite fresh("f", AttributeValue(1));
        fresh.deferChildren(later({"a", "b"}, count));
        EXPECT_EQ(expected[u], uses[u].use(fresh)) << uses[u].what;
        EXPECT_EQ(1, count) << uses[u].what;
        // The source is read again after the use. It must still have its children after being
        // copied or assigned, and the count of 1 shows that the copy took the filled children and
        // did not run the fill a second time.
        EXPECT_EQ(expected[u], names(fresh)) << uses[u].what;
        EXPECT_EQ(1, count) << uses[u].what;
    }

    // Readers on two threads: one fill, and neither sees it half done.
    for (int round = 0; round < 20; ++round) {
        int count = 0;
        AttributeComposite shared("s", AttributeValue(1));
        std::vector<std::string> many;
        for (int i = 0; i < 200; ++i)
            many.push_back("c");
        shared.deferChildren(later(many, count));
        // Each thread writes its own element, and both elements and the plain int counter are read
        // only after the join, so the test adds no race of its own.
        std::size_t seen[2] = {0, 0};
        std::thread other([&] { seen[1] = childCount(shared); });
        seen[0] = childCount(shared);
        other.join();
        EXPECT_EQ(1, count);
        EXPECT_EQ(200u, seen[0]);
        EXPECT_EQ(200u, seen[1]);
    }
}
