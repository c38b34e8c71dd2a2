/*
 * Tests DeviceFinder, which walks a device tree from a start device, down or up, and yields the
 * devices that meet the criteria added to it. Tree supplies a fixed six-device tree whose
 * attributes the criteria match against, and ids() turns a result list into text so that
 * membership and order are checked together. One form of find() appends the matches to a list, the
 * other returns the first match or null. The last test covers devices marked as deleted, which the
 * ordinary finder passes over.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "TreeFixture.h"

using Common::shared_ptr;
using Core::AttributeValue;
using Core::Device;
using Core::DeviceFinder;
using TreeFixture::attr;
using TreeFixture::node;

namespace {

std::string ids(const Core::DeviceList& list) {
    std::string out;
    for (Core::DeviceList::const_iterator it = list.begin(); it != list.end(); ++it) {
        if (!out.empty()) out += ",";
        out += (*it)->toString();
    }
    return out;
}

// r -> (a -> (a1, a2), b -> (b1))
struct Tree {
    // The members keep a shared pointer to every device, so a test can still use a node after it
    // has been taken out of the tree.
    shared_ptr<Device> r = TreeFixture::Root::make("r"), a = node("a"), a1 = node("a1"), a2 = node("a2"), b = node("b"), b1 = node("b1");
    Tree() {
        r->receive(a);
        r->receive(b);
        a->receive(a1);
        a->receive(a2);
        b->receive(b1);
        a1->Receive(attr("ATTR_NAME_KIND", "drive"));
        a2->Receive(attr("ATTR_NAME_KIND", "drive"));
        b1->Receive(attr("ATTR_NAME_KIND", "drive"));
        b->Receive(attr("ATTR_NAME_KIND", "cage"));
        a2->Receive(attr("ATTR_NAME_SLOT", 7u));
        // An attribute that is present with empty text; the other devices lack it altogether,
        // which lets a test tell the two cases apart.
        a1->Receive(attr("ATTR_NAME_NOTE", ""));
    }
};

// Lets devices through by id and counts its runs.
class IdFilter : public Core::Filter {
public:
    IdFilter(const std::string& refused, int* runs) : m_refused(refused), m_runs(runs) {}

protected:
    Core::FilterReturn applyImpl(shared_ptr<Device> device) const override {
        // applyImpl() is const and the finder holds the filter, so the count lives in a variable
        // of the test and is reached through a pointer.
        ++*m_runs;
        Core::FilterReturn ret;
        // A default FilterReturn lets the device through; assigning a reason text turns it into a
        // refusal.
        if (device->toString() == m_refused) ret = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return ret;
    }

private:
    std::string m_refused;
    int* m_runs;
};

class DeviceFinderTest : public TreeFixture::TreeTest {};

} // namespace

TEST_F(DeviceFinderTest, WithoutCriteriaVisitsDownDepthFirstAndUpToTheRoot) {
    Tree t;
    Core::DeviceList found;
    DeviceFinder(t.r).find(found, DeviceFinder::DOWN);
    EXPECT_EQ(ids(found), "r,a,a1,a2,b,b1");

    // The list form appends to what the caller holds.
    DeviceFinder(t.a2).find(found, DeviceFinder::UP);
    // Going up follows the parents only: a2, a, r. The sibling a1 is not visited.
    EXPECT_EQ(ids(found), "r,a,a1,a2,b,b1,a2,a,r");

    // Any other direction tests the start device alone.
    Core::DeviceList alone;
    DeviceFinder(t.a).find(alone, static_cast<DeviceFinder::EnDirection>(0));
    EXPECT_EQ(ids(alone), "a");
}

TEST_F(DeviceFinderTest, AttributeCriteriaCompareTexts) {
    Tree t;
    DeviceFinder drives(t.r);
    drives.AddAttribute(attr("ATTR_NAME_KIND", "drive"));
    Core::DeviceList found;
    drives.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(ids(found), "a1,a2,b1");

    // First match going down; nearest going up.
    EXPECT_EQ(drives.find(DeviceFinder::DOWN).get(), t.a1.get());
    DeviceFinder cage(t.b1);
    cage.AddAttribute(attr("ATTR_NAME_KIND", "cage"));
    EXPECT_EQ(cage.find(DeviceFinder::UP).get(), t.b.get());
    // The start device given here replaces t.b1 for this call. The path up from a1 is a1, a, r,
    // and none of them is a cage.
    EXPECT_FALSE(cage.find(t.a1, DeviceFinder::UP));

    // A second value for a name replaces the first.
    drives.AddAttribute(attr("ATTR_NAME_KIND", "cage"));
    // If both values were kept nothing could match, since a device has a single ATTR_NAME_KIND.
    // The walk passes r, a, a1 and a2 before it reaches b.
    EXPECT_EQ(drives.find(DeviceFinder::DOWN).get(), t.b.get());

    // A number criterion holds against the text that spells it.
    DeviceFinder slot(t.r);
    // The device holds the number 7 and the criterion the text "7"; they match because both are
    // compared as text.
    slot.AddAttribute(attr("ATTR_NAME_SLOT", "7"));
    EXPECT_EQ(slot.find(DeviceFinder::DOWN).get(), t.a2.get());

    // Empty text needs the attribute to be present.
    DeviceFinder note(t.r);
    note.AddAttribute(attr("ATTR_NAME_NOTE", ""));
    found.clear();
    note.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(ids(found), "a1");

    // Names and texts are case-sensitive.
    DeviceFinder upper(t.r);
    upper.AddAttribute(attr("ATTR_NAME_KIND", "DRIVE"));
    EXPECT_FALSE(upper.find(DeviceFinder::DOWN));
}

TEST_F(DeviceFinderTest, SingleFormDownStopsAtAMatchingStart) {
    Tree t;
    DeviceFinder all(t.r);
    // With no criteria every device matches, so the first match going down is the start device
    // itself.
    EXPECT_EQ(all.find(DeviceFinder::DOWN).get(), t.r.get());
    EXPECT_EQ(all.find(t.b, DeviceFinder::DOWN).get(), t.b.get());
    // A null start device gives a null result; the finder does not fall back on the device it was
    // built with.
    EXPECT_FALSE(all.find(shared_ptr<Device>(), DeviceFinder::DOWN));
}

TEST_F(DeviceFinderTest, AssociationsAndFilters) {
    Tree t;
    shared_ptr<Core::DeviceAssociation> drives(new Core::DeviceAssociation("ATTR_NAME_ASSOCIATION_DRIVES"));
    drives->receive(t.a1);
    t.a->receive(drives);

    DeviceFinder assoc(t.r);
    assoc.AddAssociation("ATTR_NAME_ASSOCIATION_DRIVES");
    Core::DeviceList found;
    assoc.find(found, DeviceFinder::DOWN);
    // The match is a, the device that holds the association, and not a1, the device it points to.
    EXPECT_EQ(ids(found), "a");
    DeviceFinder lower(t.r);
    lower.AddAssociation("attr_name_association_drives");
    EXPECT_FALSE(lower.find(DeviceFinder::DOWN));

    // Every filter runs on every device that got that far, also after a refusal.
    int runsA = 0, runsB = 0;
    DeviceFinder filtered(t.r);
    filtered.AddFilter(shared_ptr<Core::Filter>(new IdFilter("a", &runsA)));
    filtered.AddFilter(shared_ptr<Core::Filter>(new IdFilter("b1", &runsB)));
    found.clear();
    filtered.find(found, DeviceFinder::DOWN);
    // A device must pass both filters: the first refuses a, the second b1. Refusing a does not cut
    // off its children, so a1 and a2 are still found.
    EXPECT_EQ(ids(found), "r,a1,a2,b");
    EXPECT_EQ(runsA, 6);
    EXPECT_EQ(runsB, 6);

    // Attributes are tested first: a failed attribute skips the filters.
    runsA = 0;
    DeviceFinder both(t.r);
    both.AddAttribute(attr("ATTR_NAME_KIND", "cage"));
    both.AddFilter(shared_ptr<Core::Filter>(new IdFilter("none", &runsA)));
    EXPECT_EQ(both.find(DeviceFinder::DOWN).get(), t.b.get());
    // The walk meets r, a, a1, a2 and b. Only b passes the attribute test, so the filter runs
    // once, and the single form stops there.
    EXPECT_EQ(runsA, 1);

    // No such operation anywhere.
    DeviceFinder op(t.r);
    op.AddOperation("OPERATION_NONE");
    EXPECT_FALSE(op.find(DeviceFinder::DOWN));
}

namespace {

class NoopRead : public Core::DeviceOperation {
public:
    NoopRead() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}
    ~NoopRead() override {}
    Core::OperationReturn visit(Device&) override { return Core::OperationReturn(); }

protected:
    std::string nameImpl() const override { return "OPERATION_TEST_NOOP_READ"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
};

} // namespace

TEST_F(DeviceFinderTest, OperationCriteria) {
    Core::OperationList registry;
    registry.push_back(shared_ptr<Core::DeviceOperation>(new NoopRead()));
    shared_ptr<Device> root = TreeFixture::Root::make("r", &registry);
    shared_ptr<Device> leaf = node("leaf");
    root->receive(leaf);
    // The registered operation becomes visible to the finder through this refresh, so it has to
    // come before the search.
    root->Refresh();

    DeviceFinder offered(root);
    offered.AddOperation("OPERATION_TEST_NOOP_READ");
    Core::DeviceList found;
    offered.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(ids(found), "r");
    // Offered, but another criterion fails.
    offered.AddOperation("OPERATION_TEST_OTHER");
    EXPECT_FALSE(offered.find(DeviceFinder::DOWN));
}

TEST_F(DeviceFinderTest, DeletedDevicesStopTheWalkUnlessAskedFor) {
    Tree t;
    // Removing a's children marks them deleted and detaches them.
    Device::ClearChildrenFor(t.a);
    ASSERT_FALSE(t.a1->isValid());

    Core::DeviceList found;
    DeviceFinder(t.a1).find(found, DeviceFinder::DOWN);
    // The start device itself is deleted, so the walk ends before anything is tested or added.
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(DeviceFinder(t.a1).find(DeviceFinder::DOWN));

    Core::DeletedDeviceFinder deleted(t.a1);
    deleted.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(ids(found), "a1");
    // Its single form is the ordinary one.
    EXPECT_FALSE(deleted.find(DeviceFinder::DOWN));

    found.clear();
    DeviceFinder(t.r).find(found, DeviceFinder::DOWN);
    // The node a stays valid when its children are cleared; only a1 and a2 disappear from the
    // walk.
    EXPECT_EQ(ids(found), "r,a,b,b1");
}
