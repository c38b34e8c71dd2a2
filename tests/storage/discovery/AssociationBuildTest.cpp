// The association base on a small tree: the scope, the directions, the
// count of links requested and the names predicates share.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/DeviceAssociation.h"
#include "storage/discovery/DeviceAssociationOperation.h"
#include "storage/discovery/DiscoveryNames.h"
#include "tests/storage/SchemaTrees.h"

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
using Schema::DevicePtr;
typedef Core::DeviceAssociationOperation::AssociationPredicate Predicate;

// Accepts the candidates whose text it names.
class Named : public Predicate {
public:
    Named(const std::string& name, int direction, std::set<std::string> texts)
        : Predicate(name, direction), m_texts(std::move(texts)) {}
    // The visited device plays no part in the decision, so whether a named drive is linked depends
    // only on whether the scope offers it as a candidate.
    bool operator()(DevicePtr, DevicePtr candidate) const override { return m_texts.count(candidate->toString()) != 0; }

private:
    std::set<std::string> m_texts;
};

// Makes the association base usable on its own: the visit does nothing, and the tests call the
// building methods directly.
class Links : public Core::DeviceAssociationOperation {
public:
    Links() : Core::DeviceAssociationOperation(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}
    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

protected:
    std::string nameImpl() const override { return "LINKS"; }
};

// A missing association gives an empty vector, the same as one without devices, so a test that
// must tell them apart asks the device itself.
std::vector<std::string> linked(const DevicePtr& device, const std::string& name) {
    std::vector<std::string> out;
    if (Common::shared_ptr<Core::DeviceAssociation> a = device->getAssociation(name))
        for (Core::DeviceList::iterator d = a->beginDevice(); d != a->endDevice(); ++d)
            out.push_back((*d)->toString());
    return out;
}

// Two controllers with drives D1, D2 and D3; the visited device V sits
// below the first.
struct Scope {
    // Members are initialised in the order they are declared, and the ones below call the tree and
    // use the controllers, so the tree has to stay first and each parent before its children.
    SchemaTrees::Tree tree;
    DevicePtr first = tree.controller("AC1");
    DevicePtr second = tree.controller("AC2");
    DevicePtr d1 = tree.add(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "D1", first);
    DevicePtr d2 = tree.add(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "D2", first);
    DevicePtr d3 = tree.add(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "D3", second);
    DevicePtr visited = tree.add("ATTR_VALUE_TYPE_ARRAY", "V", first);
    Links op;
};

TEST(AssociationBuild, TheScopeAndTheDirectionsDecideWhatIsLinked) {
    const struct {
        bool wholeTree;
        int direction;
        std::vector<std::string> forward;
        bool backLink;
        // The expected return value counts links, not devices: two candidates linked both ways
        // give 4, one way 2, and the three of the whole tree both ways 6.
        int count;
    } cases[] = {
        {false, Predicate::BOTH, {"D1", "D2"}, true, 4},
        {false, Predicate::TO_CANDIDATE, {"D1", "D2"}, false, 2},
        // An empty root is the whole tree.
        {true, Predicate::BOTH, {"D1", "D2", "D3"}, true, 6},
    };
    for (const auto& c : cases) {
        // A new tree for every case, so links made by one cannot satisfy the next.
        Scope s;
        // The candidates in the tree's order, whatever the order of the names.
        Named predicate("A", c.direction, {"D3", "D2", "D1"});
        Named nothing("B", c.direction, {});
        // The predicate names D3 in every case, but D3 hangs below the second controller and is
        // reached only when the root is empty.
        EXPECT_EQ(c.count, s.op.buildAssociation(s.visited, &predicate, c.wholeTree ? DevicePtr() : s.first))
            << c.wholeTree << c.direction;
        EXPECT_EQ(c.forward, linked(s.visited, "A")) << c.wholeTree << c.direction;
        EXPECT_EQ(c.backLink ? std::vector<std::string>{"V"} : std::vector<std::string>(), linked(s.d1, "A"));
        EXPECT_EQ(0, s.op.buildAssociation(s.visited, &nothing, s.first));
        EXPECT_FALSE(s.visited->hasAssociation("B")) << "no empty association is stored";
    }
}

TEST(AssociationBuild, ARepeatCountsTheLinksAgainWithoutDuplicatingThem) {
    Scope s;
    Named predicate("A", Predicate::BOTH, {"D1", "D2"});
    EXPECT_EQ(4, s.op.buildAssociation(s.visited, &predicate, s.first));
    EXPECT_EQ(4, s.op.buildAssociation(s.visited, &predicate, s.first)) << "the links requested, not the new ones";
    // The second call asked for the same four links, and the visited device still lists two
    // drives.
    EXPECT_EQ(2u, linked(s.visited, "A").size());
    EXPECT_EQ(std::vector<std::string>{"V"}, linked(s.d2, "A"));
}

TEST(AssociationBuild, PredicatesOfOneNameFillOneAssociationInTheirOrder) {
    Scope s;
    Named onlySecond("A", Predicate::TO_CANDIDATE, {"D2"});
    Named both("A", Predicate::TO_CANDIDATE, {"D1", "D2"});
    Core::DeviceAssociationOperation::PredicateList predicates;
    predicates.push_back(&onlySecond);
    predicates.push_back(&both);
    // The first predicate requests one link and the second two, so the sum is 3 although D2 is
    // requested twice.
    EXPECT_EQ(3, s.op.buildAssociations(s.visited, predicates, s.first));
    // D2 comes first because its predicate ran first; the second predicate then adds only D1,
    // behind it, despite the tree's order.
    EXPECT_EQ((std::vector<std::string>{"D2", "D1"}), linked(s.visited, "A"));
}

} // namespace
