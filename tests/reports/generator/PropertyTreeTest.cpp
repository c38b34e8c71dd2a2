/*
 * Exercises the report's property tree: attribute storage, child lists, shared ownership and the
 * factory's current root. Small subclasses stand in where the normal composite would hide
 * something: one records its destruction, one keeps the base child operations, one accepts a child
 * without storing it. Many checks compare exact use counts, so an extra local pointer in a test
 * changes the expected number. The factory keeps its root between tests, which is why the test for
 * an empty start runs in a separate process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/OutputStream.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyFactory.h"
#include "reports/generator/PropertyNames.h"

namespace {

using VEKSDL_PRIVATE::ChildPosition;
using VEKSDL_PRIVATE::Property;
using VEKSDL_PRIVATE::PropertyComposite;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

// Names of the nodes destroyed, in order.
std::vector<std::string>& destroyed() {
    // Shared by the tests for the whole process, so a test clears it before the releases it wants
    // to observe.
    static std::vector<std::string> names;
    return names;
}

// The destructor body runs before the base class lets go of its children, so a parent's name is
// recorded ahead of theirs.
class TracedComposite : public PropertyComposite {
public:
    explicit TracedComposite(const std::string& name) : PropertyComposite(name) {}
    ~TracedComposite() override { destroyed().push_back(name()); }
};

// A node that keeps the base child operations.
class Leaf : public Property {
public:
    Leaf() : Property("Leaf") {}
    void getTextContent(Common::OutputStream&, VEKSDL::EDiagOutputType, bool, unsigned int) const override {}
    void getContent(Common::OutputStream&, int, unsigned int) const override {}
    void getMetaPropertyContent(Common::OutputStream&, unsigned int) const override {}
    void getMetaStructureContent(Common::OutputStream&, int, unsigned int, const std::string&) const override {}
    void getDeviceContent(Common::OutputStream&, int, unsigned int) const override {}
    void getOpenListContent(Common::OutputStream&, const std::string&) const override {}
};

// Accepts a child without listing it.
class Forgetful : public PropertyComposite {
public:
    Forgetful() : PropertyComposite("Forgetful") {}
    // Reporting success without storing the pointer leaves a child that knows its parent but is
    // missing from the parent's list.
    bool AddChildImp(PropertyPtr) override { return true; }
};

PropertyPtr node(const std::string& name) { return PropertyPtr(new PropertyComposite(name)); }

std::vector<std::string> attributeNames(const Property& p) {
    std::vector<std::string> names;
    for (const auto& entry : p.attributes())
        names.push_back(entry.first);
    return names;
}

// Collects raw pointers so that nodes can be compared by identity without raising their use
// counts.
std::vector<Property*> children(const Property& p) {
    std::vector<Property*> nodes;
    for (ChildPosition child = p.beginChild(); child != p.endChild(); ++child)
        nodes.push_back(child->get());
    return nodes;
}

// Names compare as unsigned bytes: "Zulu" comes before the lowercase names, "id" before its
// extension "idx", and the name starting with byte C3 last. Seven calls leave six names, since the
// second "value" replaces the first.
TEST(PropertyAttributes, WalkInByteOrderAndReplaceInPlace) {
    PropertyComposite p("Device");
    p.AddAttribute("value", "1");
    p.AddAttribute("id", "c0");
    p.AddAttribute("marketingName", "Array Controller");
    p.AddAttribute("Zulu", "z");
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" and
    // "e" would be read as part of it.
    p.AddAttribute("\xc3" "bersicht", "high byte");
    p.AddAttribute("idx", "prefix after");
    p.AddAttribute("value", "2");
    EXPECT_EQ(attributeNames(p),
              (std::vector<std::string>{"Zulu", "id", "idx", "marketingName", "value", "\xc3" "bersicht"}));
    EXPECT_EQ(p.getAttribute("value"), "2");
    EXPECT_EQ(p.name(), "Device");
}

TEST(PropertyAttributes, LookupMemoryNeverHidesANewerValue) {
    PropertyComposite p("MetaProperty");
    EXPECT_EQ(p.getAttribute("id"), "");
    // A second miss on the same name, so that a remembered "not found" would show up once the
    // attribute is added.
    EXPECT_EQ(p.getAttribute("id"), "");
    p.AddAttribute("id", "Serial Number");
    EXPECT_EQ(p.getAttribute("id"), "Serial Number");
    p.AddAttribute("id", "Model");
    EXPECT_EQ(p.getAttribute("id"), "Model");
    // Another name in between, then back, and a value that is empty.
    p.AddAttribute("value", "");
    EXPECT_EQ(p.getAttribute("value"), "");
    EXPECT_EQ(p.getAttribute("id"), "Model");
    EXPECT_EQ(p.getAttribute("size"), "");
}

// The same node may be listed twice in one parent and again in another. Its parent is then
// whichever took it last, here second, while the entries in first remain.
TEST(PropertyChildren, CompositeTakesChildrenInOrderDuplicatesIncluded) {
    PropertyPtr first = node("First");
    PropertyPtr second = node("Second");
    PropertyPtr child = node("Child");
    EXPECT_EQ(first->beginChild(), first->endChild());
    EXPECT_FALSE(child->hasParent());

    EXPECT_TRUE(first->AddChild(child));
    EXPECT_TRUE(child->hasParent());
    EXPECT_TRUE(first->AddChild(node("Other")));
    EXPECT_TRUE(first->AddChild(child));
    EXPECT_TRUE(second->AddChild(child));
    // The local pointer, two entries in first and one in second.
    EXPECT_EQ(child.use_count(), 4u);

    std::vector<Property*> listed = children(*first);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], child.get());
    EXPECT_EQ(listed[1]->name(), "Other");
    EXPECT_EQ(listed[2], child.get());
    EXPECT_EQ(child->parent(), second.get());
    EXPECT_EQ(children(*second), std::vector<Property*>{child.get()});
}

// A refused child must come back untouched: no parent set and no reference kept.
TEST(PropertyChildren, PlainPropertyRefusesChildren) {
    Leaf leaf;
    PropertyPtr child = node("Child");
    EXPECT_FALSE(leaf.AddChild(child));
    EXPECT_FALSE(child->hasParent());
    EXPECT_EQ(child.use_count(), 1u);
    EXPECT_EQ(leaf.beginChild(), leaf.endChild());
    EXPECT_TRUE(children(leaf).empty());
}

// Children added as c, a, b still read "cab" after a sort by id, so report order is the order of
// insertion.
TEST(PropertyChildren, SortingKeepsInsertionOrderAndContentWritesNothing) {
    PropertyPtr parent = node("Device");
    for (const char* id : {"c", "a", "b"}) {
        PropertyPtr child = node("MetaProperty");
        child->AddAttribute(VEKSDL_PRIVATE::ReportAttribute::Id, id);
        parent->AddChild(child);
    }
    parent->SortChildren(VEKSDL_PRIVATE::IDSorter);
    std::string ids;
    for (Property* child : children(*parent))
        ids += child->getAttribute("id");
    EXPECT_EQ(ids, "cab");

    Common::OutputStreamToBuffer out;
    parent->getContent(out, 0, 0);
    EXPECT_TRUE(out.empty());
}

// Equal ids, two empty ones included, give true, so the result means "not after" rather than
// "strictly before". With signed characters, byte FF would wrongly sort ahead of "a".
TEST(PropertyIDSorter, OrdersIdsAsUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    const Case cases[] = {
        {"a", "b", true},   {"b", "a", false},      {"same", "same", true}, {"ab", "abc", true},
        {"abc", "ab", false}, {"Z", "a", true},     {"\xff", "a", false},   {"", "", true},
    };
    for (const Case& c : cases) {
        PropertyPtr a = node("A");
        PropertyPtr b = node("B");
        a->AddAttribute("id", c.a);
        b->AddAttribute("id", c.b);
        EXPECT_EQ(VEKSDL_PRIVATE::IDSorter(a, b), c.before) << c.a << " / " << c.b;
    }
}

// The pointer a child returns for itself is a further share of the parent's entry, making three
// holders with the local one. Once both locals are disposed, the entry alone keeps the node alive.
TEST(PropertyOwnership, ChildPointerSharesTheParentsEntry) {
    PropertyPtr parent = node("Device");
    PropertyPtr child(new TracedComposite("Kept"));
    parent->AddChild(child);
    PropertyPtr found = child->getPropertyPtr();
    EXPECT_EQ(found.get(), child.get());
    EXPECT_EQ(found.use_count(), 3u);

    destroyed().clear();
    child.dispose();
    found.dispose();
    EXPECT_TRUE(destroyed().empty());
    EXPECT_EQ(children(*parent).size(), 1u);
    EXPECT_EQ(children(*parent)[0]->name(), "Kept");

}

// getPropertyPtr depends on the parent's list: hasParent is true here, yet the pointer is null
// because no entry holds the node.
TEST(PropertyOwnership, NodeItsParentDoesNotListHasNoOwner) {
    Forgetful parent;
    PropertyPtr child = node("Unlisted");
    EXPECT_TRUE(parent.AddChild(child));
    EXPECT_TRUE(child->hasParent());
    EXPECT_FALSE(child->getPropertyPtr());
    EXPECT_EQ(child.use_count(), 1u);
}

// Release goes depth first, each node before its children, so Leaf is recorded before its parent's
// sibling Second.
TEST(PropertyOwnership, ReleasingTheRootReleasesTheTreeFirstToLast) {
    destroyed().clear();
    {
        PropertyPtr root(new TracedComposite("Root"));
        PropertyPtr device(new TracedComposite("Device"));
        device->AddChild(PropertyPtr(new TracedComposite("Leaf")));
        root->AddChild(device);
        root->AddChild(PropertyPtr(new TracedComposite("Second")));
        // Gives up the local share, leaving the tree as the only owner of Device when the scope
        // ends.
        device.dispose();
        EXPECT_TRUE(destroyed().empty());
    }
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"Root", "Device", "Leaf", "Second"}));
}

TEST(PropertyFactoryRoot, EmptyNameBeforeAnyReportMakesAnUnnamedRoot) {
    // The threadsafe style starts the test program afresh for the child process, whereas a plain
    // fork would inherit a root made by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own, so no earlier root exists.
    EXPECT_EXIT(
        {
            PropertyPtr root = PropertyFactory::pRoot("");
            bool fresh = root && root->name().empty() && root->beginChild() == root->endChild() &&
                         PropertyFactory::pRoot("") == root;
            std::exit(fresh ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A named call replaces the factory's current root, and an empty name returns the current one. The
// factory drops its share of the old tree, which survives only through pointers held elsewhere.
TEST(PropertyFactoryRoot, NamedCallStartsANewTree) {
    PropertyPtr first = PropertyFactory::pRoot(VEKSDL_PRIVATE::ReportElement::KDXReport);
    first->AddChild(node("Device"));
    PropertyPtr second = PropertyFactory::pRoot(VEKSDL_PRIVATE::ReportElement::KDXReport);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(PropertyFactory::pRoot("").get(), second.get());
    EXPECT_EQ(second->beginChild(), second->endChild());
    // The first tree lives on with its one remaining holder.
    EXPECT_EQ(first.use_count(), 1u);
    EXPECT_EQ(children(*first).size(), 1u);

    PropertyPtr wear = PropertyFactory::pRoot(VEKSDL_PRIVATE::ReportElement::SSDWearGaugeReport);
    EXPECT_EQ(PropertyFactory::pRoot("")->name(), "SSDWearGaugeReport");
    EXPECT_EQ(second.use_count(), 1u);
}

// The factory and the local pointer make two holders. A pointer obtained from the node itself must
// join that count, because a separate count would delete the node twice.
TEST(PropertyFactoryRoot, RootAndParentPointersShareTheOwnersCount) {
    PropertyPtr root = PropertyFactory::pRoot(VEKSDL_PRIVATE::ReportElement::KDXReport);
    EXPECT_EQ(root.use_count(), 2u);
    PropertyPtr self = root->getPropertyPtr();
    EXPECT_EQ(self.get(), root.get());
    EXPECT_EQ(root.use_count(), 3u);

    PropertyPtr device = node("Device");
    PropertyPtr member = node("MetaProperty");
    root->AddChild(device);
    device->AddChild(member);
    // The pointers made in these two checks are temporaries, gone at the end of each statement, so
    // they do not add to the counts below.
    EXPECT_EQ(device->pParent().get(), root.get());
    EXPECT_EQ(member->pParent().get(), device.get());
    // The parent's pointer shares the root's list entry: the local, the entry, this one.
    PropertyPtr parent = member->pParent();
    EXPECT_EQ(parent.use_count(), 3u);
    parent.dispose();
    EXPECT_EQ(device.use_count(), 2u);
}

} // namespace
