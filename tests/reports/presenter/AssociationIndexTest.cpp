// The association index answers as a downward finder search from the same
// root, also after the tree changed between two questions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DeviceFinder.h"
#include "reports/presenter/AssociationIndex.h"
#include "tests/core/TreeFixture.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
using TreeFixture::attr;
using VEKSDL_PRIVATE::AssociationIndex;

// A node that can leave the walk without a change of its attributes, as a
// re-enumeration marks a stale child.
class Vanishing : public TreeFixture::Node {
public:
    // The tests hold such nodes by raw pointer as well, because the flag below cannot be reached
    // through a Core::Device pointer.
    explicit Vanishing(const std::string& id) : Node(id) {}
    // The flag changes without any notice to the tree or the index, so an index that relied on
    // attribute changes alone would go on returning a node that has left.
    bool isValid() const override { return !gone && Node::isValid(); }
    bool gone = false;
};

Core::AttributeValue text(const char* value) { return Core::AttributeValue(std::string(value)); }

// A name given twice would keep its last value, because the pairs are assigned into a map one
// after another.
Core::AttributeCriteria criteria(std::initializer_list<std::pair<const char*, Core::AttributeValue> > pairs) {
    Core::AttributeCriteria key;
    for (const auto& p : pairs)
        key[p.first] = p.second;
    return key;
}

// The keys asked after every change: texts, a number against a text and
// back, two names, no name, and a name no device carries.
std::vector<Core::AttributeCriteria> keys() {
    // Device a2 starts with the text "5" under this name and b with the number 7. The keys ask the
    // other way round, for a number 5 and a text "7", so that the comparison across types is
    // covered.
    const unsigned short five = 5;
    return {criteria({{"ATTR_NAME_KEY", text("1")}}),
            criteria({{"ATTR_NAME_KEY", text("2")}}),
            criteria({{"ATTR_NAME_KEY", text("3")}}),
            criteria({{"ATTR_NAME_KEY", text("1")}, {"ATTR_NAME_SIDE", text("L")}}),
            criteria({}),
            criteria({{"ATTR_NAME_NUMBER", Core::AttributeValue(five)}}),
            criteria({{"ATTR_NAME_NUMBER", text("7")}}),
            criteria({{"ATTR_NAME_ABSENT", text("1")}})};
}

// Builds a new finder for each question, so nothing is remembered between calls and the result can
// serve as the reference for the index.
DevicePtr searched(const DevicePtr& root, const Core::AttributeCriteria& key) {
    Core::DeviceFinder finder(root);
    for (Core::AttributeCriteria::const_iterator entry = key.begin(); entry != key.end(); ++entry)
        finder.AddAttribute(*entry);
    return finder.find(Core::DeviceFinder::DOWN);
}

// A null device is a normal outcome here, for instance for the name that no device carries.
std::string idOf(const DevicePtr& device) { return device ? device->toString() : "none"; }

// root - a - (a1, a2), root - b, root - c.
struct Tree {
    // The shared pointers keep the nodes alive while a step takes them out of the tree, and the
    // raw pointers beside them own nothing.
    DevicePtr root = TreeFixture::Root::make("root");
    Vanishing* a = nullptr;
    Vanishing* a1 = nullptr;
    Vanishing* a2 = nullptr;
    Vanishing* b = nullptr;
    Vanishing* c = nullptr;
    DevicePtr pa, pa1, pa2, pb, pc;

    Tree() {
        pa = add(root, "a", a);
        pa1 = add(pa, "a1", a1);
        pa2 = add(pa, "a2", a2);
        pb = add(root, "b", b);
        pc = add(root, "c", c);
        a1->Receive(attr("ATTR_NAME_KEY", text("1")));
        a1->Receive(attr("ATTR_NAME_SIDE", text("L")));
        a2->Receive(attr("ATTR_NAME_KEY", text("2")));
        a2->Receive(attr("ATTR_NAME_NUMBER", text("5")));
        const unsigned short seven = 7;
        b->Receive(attr("ATTR_NAME_NUMBER", Core::AttributeValue(seven)));
        // Both a2 and c now carry "2", so an index that finds some match rather than the finder's
        // first one can be told apart.
        c->Receive(attr("ATTR_NAME_KEY", text("2")));
    }

    // Hands the new node back twice, as the owning pointer returned and as the raw pointer set
    // through the reference.
    static DevicePtr add(const DevicePtr& parent, const std::string& id, Vanishing*& raw) {
        raw = new Vanishing(id);
        DevicePtr device(raw);
        parent->receive(device);
        return device;
    }
};

void expectAsSearched(AssociationIndex& index, const DevicePtr& root, const std::string& after) {
    for (const Core::AttributeCriteria& key : keys()) {
        // The expected device is searched for anew after every change, so the test itself lays
        // down no visiting order and takes the finder's.
        const DevicePtr expected = searched(root, key);
        const DevicePtr found = index.find(root, key);
        // Pointers are compared rather than ids, so the index must return the very same node, or
        // null where the search finds nothing.
        EXPECT_EQ(found.get(), expected.get()) << "after " << after << ": " << idOf(found) << " instead of "
                                               << idOf(expected) << " for a key of " << key.size() << " names";
    }
}

class AssociationIndexTest : public TreeFixture::TreeTest {};

} // namespace

// Each step changes the tree and then asks all keys again, which makes the index answer from
// whatever it kept of the previous state. The order of the steps matters: "both back", for
// example, undoes the two before it, and the later removal of a1 needs it present again.
TEST_F(AssociationIndexTest, AnswersAsTheSearchAfterEveryChange) {
    struct Step {
        const char* change;
        std::function<void(Tree&)> apply;
    };
    // One tree and one index throughout: each step starts from the last.
    const Step steps[] = {
        {"nothing", [](Tree&) {}},
        {"a later device matching too", [](Tree& t) { t.c->Receive(attr("ATTR_NAME_KEY", text("1"))); }},
        {"the first match no longer matching", [](Tree& t) { t.a1->Receive(attr("ATTR_NAME_KEY", text("3"))); }},
        {"an earlier device matching", [](Tree& t) { t.a->Receive(attr("ATTR_NAME_KEY", text("2"))); }},
        {"an attribute cleared", [](Tree& t) { t.a->Clear("ATTR_NAME_KEY"); }},
        {"a number that now reads as another text",
         [](Tree& t) { t.a2->Receive(attr("ATTR_NAME_NUMBER", Core::AttributeValue(7u))); }},
        {"a new child in front of a later match",
         [](Tree& t) {
             Vanishing* d = nullptr;
             // The returned pointer is dropped, so from here on d is kept alive by its parent.
             Tree::add(t.pb, "d", d);
             d->Receive(attr("ATTR_NAME_KEY", text("1")));
         }},
        {"the first match leaving the walk", [](Tree& t) { t.a1->gone = true; }},
        {"its parent leaving the walk", [](Tree& t) { t.a->gone = true; }},
        {"both back", [](Tree& t) { t.a->gone = t.a1->gone = false; }},
        {"a child removed", [](Tree& t) { t.pa->clear(t.pa1); }},
        {"the root's attribute", [](Tree& t) { t.root->Receive(attr("ATTR_NAME_SIDE", text("R"))); }},
        {"a device moved under another",
         [](Tree& t) {
             // The device is taken from its old parent before the new one receives it, so it never
             // hangs in two places. The tree's own pointer keeps it alive in between.
             t.root->clear(t.pc);
             t.pa->receive(t.pc);
         }},
        {"the root matching", [](Tree& t) { t.root->Receive(attr("ATTR_NAME_KEY", text("2"))); }},
    };
    Tree tree;
    AssociationIndex index;
    for (const Step& step : steps) {
        // The change is applied before the questions, and its name goes into the failure message
        // to tell which step broke the index.
        step.apply(tree);
        expectAsSearched(index, tree.root, step.change);
    }
}

TEST_F(AssociationIndexTest, KeepsUpWithARootItWasNotAskedAboutMeanwhile) {
    Tree first;
    Tree second;
    // One index serves both trees, whose nodes have the same ids and attributes, so an answer
    // taken from the wrong tree shows up only through the pointer comparison.
    AssociationIndex index;
    expectAsSearched(index, first.root, "asking about the first tree");
    expectAsSearched(index, second.root, "asking about the second tree");
    // These changes happen while the index was last asked about the second tree. The key "1" was
    // answered by a1 and must now lead to b, since a1 has left the walk.
    first.b->Receive(attr("ATTR_NAME_KEY", text("1")));
    first.a1->gone = true;
    expectAsSearched(index, first.root, "changes to the first tree");
    // A child of the asked root asked as a root of its own.
    expectAsSearched(index, first.pa, "asking about a subtree");
    // The last question had pa as its root, yet the change must also reach the answers for the
    // whole tree: a2 gives up "2", which leaves c as the device carrying it.
    first.a2->Receive(attr("ATTR_NAME_KEY", text("1")));
    expectAsSearched(index, first.root, "a change in that subtree");
}
