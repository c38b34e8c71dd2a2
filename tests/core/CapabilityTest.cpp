#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/CapabilityFinder.h"

namespace Caps = Interface::ZELTMod::Capability;
using Core::AttributeValue;
using Core::Capability;
using Common::shared_ptr;

namespace {

shared_ptr<Capability> makeClass(const char* argument, const char* action = Caps::ATTR_VALUE_ACTION_ABSOLUTE) {
    return shared_ptr<Capability>(new CapabilityClass(argument, Caps::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                      Caps::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                                      Caps::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

shared_ptr<Capability> makeInstance(const AttributeValue& value, bool isDefault = false, bool isCurrent = false) {
    return shared_ptr<Capability>(new CapabilityInstance(value, isDefault, isCurrent));
}

std::string children(const Capability& node, const std::string& name) {
    std::string out;
    for (Capability::ChildIterator it = node.beginChild(); it != node.endChild(); ++it)
        out += "[" + (*it)->getValueFor(name) + "]";
    return out;
}

// Root, class X with a default instance 0 and an instance 1.
struct SmallTree {
    shared_ptr<Capability> root{new Capability()};
    shared_ptr<Capability> cls = makeClass("X");
    shared_ptr<Capability> zero = makeInstance("0", true, false);
    shared_ptr<Capability> one = makeInstance("1", false, true);
    SmallTree() {
        root->Subscribe(cls);
        cls->Subscribe(zero);
        cls->Subscribe(one);
    }
};

} // namespace

TEST(Capability, NodesCarryTheirKindAndDescriptors) {
    Capability plain;
    EXPECT_EQ(plain.type(), "ATTR_NAME_CAPABILITY");
    EXPECT_EQ(plain.size(), 0u);

    shared_ptr<Capability> cls = makeClass("X");
    EXPECT_EQ(cls->type(), "ATTR_NAME_CAPABILITY_CLASS");
    EXPECT_EQ(cls->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"), "X");
    EXPECT_EQ(cls->getValueFor("ATTR_NAME_ACTION"), "ATTR_VALUE_ACTION_ABSOLUTE");
    EXPECT_EQ(cls->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_CLOSED");

    shared_ptr<Capability> inst = makeInstance("v", true, false);
    EXPECT_EQ(inst->type(), "ATTR_NAME_CAPABILITY_INSTANCE");
    EXPECT_EQ(inst->getValueFor("ATTR_NAME_CAPABILITY_INSTANCE"), "v");
    EXPECT_EQ(inst->getValueFor("ATTR_NAME_DEFAULT_VALUE"), "ATTR_VALUE_DEFAULT_VALUE_TRUE");
    EXPECT_FALSE(inst->hasAttribute("ATTR_NAME_CURRENT_VALUE"));

    const char* descriptors[] = {"ATTR_NAME_ACTION", "ATTR_NAME_CURRENT_VALUE", "ATTR_NAME_DEFAULT_VALUE",
                                 "ATTR_NAME_MAXIMUM_VALUE", "ATTR_NAME_MINIMUM_VALUE", "ATTR_NAME_CARDINALITY",
                                 "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT", "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM",
                                 "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "ATTR_NAME_INSTANCE_TYPE",
                                 "ATTR_NAME_INSTANCE_RANGE"};
    for (const char* d : descriptors) EXPECT_TRUE(Capability::reject(d)) << d;
    EXPECT_FALSE(Capability::reject("ATTR_NAME_ATTRIBUTE_NAME"));
    EXPECT_FALSE(Capability::reject("ATTR_NAME_CAPABILITY_INSTANCE"));
    EXPECT_FALSE(Capability::reject("attr_name_action"));
}

TEST(Capability, SubscribingAnInstanceToAClassNamesItsValue) {
    SmallTree t;
    EXPECT_EQ(t.zero->getValueFor("X"), "0");
    EXPECT_FALSE(t.zero->hasAttribute("ATTR_NAME_CAPABILITY_INSTANCE"));
    EXPECT_EQ(children(*t.cls, "X"), "[0][1]");

    // Same value text again: the older instance goes, the new one stands last.
    shared_ptr<Capability> again = makeInstance("0");
    t.cls->Subscribe(again);
    EXPECT_EQ(children(*t.cls, "X"), "[1][0]");
    EXPECT_EQ(t.cls->beginChild()->get(), t.one.get());

    // The first subscription used up the value: a second one empties it.
    t.cls->Subscribe(t.one);
    EXPECT_EQ(t.one->getValueFor("X"), "");
    EXPECT_EQ(children(*t.cls, "X"), "[0][]");

    // Under a root nothing is consumed, and a node may stand twice.
    Capability root;
    shared_ptr<Capability> inst = makeInstance(5u);
    root.Subscribe(inst);
    root.Subscribe(inst);
    EXPECT_EQ(root.size(), 2u);
    EXPECT_TRUE(inst->hasAttribute("ATTR_NAME_CAPABILITY_INSTANCE"));
}

TEST(Capability, ValueTypesUnderClassAndElsewhere) {
    // A number under a class is stored as its text.
    shared_ptr<Capability> cls = makeClass("N");
    cls->Subscribe(makeInstance(7u));
    EXPECT_TRUE(cls->hasInstanceAttribute("7"));

    // Under a plain root it keeps its type, so a text lookup misses it.
    Capability root;
    root.Subscribe(makeInstance(7u));
    EXPECT_FALSE(root.hasInstanceAttribute("7"));

    // A class without an argument name names its instances with the empty name.
    shared_ptr<Capability> bare(new CapabilityClass(AttributeValue((const char*)nullptr), "t", "c", "a", "r"));
    shared_ptr<Capability> inst = makeInstance("z");
    bare->Subscribe(inst);
    EXPECT_EQ(inst->getValueFor(""), "z");

    // An instance with empty value text removes every child lacking the name.
    shared_ptr<Capability> cls2 = makeClass("Y");
    cls2->Subscribe(shared_ptr<Capability>(new Capability()));
    cls2->Subscribe(makeInstance("a"));
    cls2->Subscribe(makeInstance(""));
    EXPECT_EQ(children(*cls2, "Y"), "[a][]");
}

TEST(Capability, UnsubscribeUsesIdentity) {
    SmallTree t;
    shared_ptr<Capability> lookalike(new Capability(*t.zero));
    t.cls->Unsubscribe(lookalike);
    t.cls->Unsubscribe(makeInstance("9"));
    EXPECT_EQ(t.cls->size(), 2u);
    t.cls->Unsubscribe(t.zero);
    EXPECT_EQ(children(*t.cls, "X"), "[1]");
}

TEST(Capability, SearchHelpers) {
    SmallTree t;
    shared_ptr<Capability> second = makeClass("X");
    second->Subscribe(makeInstance("2"));
    t.root->Subscribe(second);

    EXPECT_EQ(t.root->findChildCapabilityClass("X", false).get(), second.get());
    EXPECT_FALSE(t.root->findChildCapabilityClass("x", false));

    t.root->Unsubscribe(second);
    shared_ptr<Capability> found = t.root->findClassWithThisInstanceValue("X", "1", false);
    EXPECT_EQ(found.get(), t.one.get());
    EXPECT_FALSE(t.root->findClassWithThisInstanceValue("X", "7", false));
    EXPECT_FALSE(t.root->findClassWithThisInstanceValue("Y", "1", false));

    EXPECT_EQ(t.cls->getDefaultInstanceChild("X"), "0");
    EXPECT_EQ(t.cls->getDefaultInstanceChild("Y"), "");
    EXPECT_EQ(t.root->getDefaultInstanceChild("X"), "");
}

TEST(Capability, CapsTreeText) {
    SmallTree t;
    EXPECT_EQ(t.root->getCapsTree(0), "Class: X \n   Instance:\t 0 (default)\n   Instance: 1\n");
    // Depth 2: first level two steps in, the next three more.
    EXPECT_EQ(t.root->getCapsTree(2),
              "      Class: X \n               Instance:\t 0 (default)\n               Instance: 1\n");
    // The level is back where it was.
    EXPECT_EQ(t.root->getCapsTree(0), "Class: X \n   Instance:\t 0 (default)\n   Instance: 1\n");

    Capability leaf;
    EXPECT_EQ(leaf.getCapsTree(0), "");

    // Each further shown attribute of a node is indented one level more than the last.
    shared_ptr<Capability> top(new Capability());
    shared_ptr<Capability> two = makeClass("X");
    two->Receive(Core::Attribute("ATTR_NAME_EXTRA", AttributeValue("e")));
    top->Subscribe(two);
    EXPECT_EQ(top->getCapsTree(1), "   Class: X " + std::string(6, ' ') + "Class: e \n");
}

TEST(Capability, AttrsTextCases) {
    // Blanks in a default value: the tab goes before the last blank.
    shared_ptr<Capability> spaced = makeInstance("a b", true);
    EXPECT_EQ(Capability::getAttrs(spaced), "Instance: a\t b (default)");

    // A default node with nothing shown.
    shared_ptr<Capability> onlyDefault(new Capability());
    onlyDefault->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", AttributeValue("ATTR_VALUE_DEFAULT_VALUE_TRUE")));
    EXPECT_EQ(Capability::getAttrs(onlyDefault), "default, not text");

    // Only a maximum: two blanks where the minimum would be.
    shared_ptr<Capability> cls = makeClass("Size");
    cls->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", AttributeValue("10")));
    EXPECT_EQ(Capability::getAttrs(cls), "Class: Size  [MIN:  MAX: 10]");
    cls->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", AttributeValue("1")));
    EXPECT_EQ(Capability::getAttrs(cls), "Class: Size  [MIN: 1 MAX: 10]");
}

TEST(Capability, CloneIsDeepCopyIsShallow) {
    SmallTree t;
    shared_ptr<Capability> copy = t.root->clone();
    EXPECT_EQ(copy->getCapsTree(0), t.root->getCapsTree(0));
    Capability::ChildIterator cc = copy->beginChild();
    EXPECT_NE(cc->get(), t.cls.get());
    EXPECT_EQ((*cc)->type(), "ATTR_NAME_CAPABILITY_CLASS");
    t.cls->Unsubscribe(t.one);
    EXPECT_EQ((*cc)->size(), 2u);

    Capability shallow(*t.root);
    EXPECT_EQ(shallow.beginChild()->get(), t.cls.get());
    Capability assigned;
    assigned = *t.cls;
    assigned = assigned;
    EXPECT_EQ(assigned.type(), "ATTR_NAME_CAPABILITY_CLASS");
    EXPECT_EQ(assigned.beginChild()->get(), t.zero.get());
}

TEST(CapabilityFinder, ImmediateChildrenOnly) {
    SmallTree t;
    Core::CapabilityFinder::CapabilityList result;
    Core::CapabilityFinder all(t.root);
    all.find(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.begin()->get(), t.cls.get());

    Core::CapabilityFinder byValue(t.root);
    byValue.Add(Core::Attribute("X", AttributeValue("1")));
    result.clear();
    byValue.find(result);
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(byValue.find());

    // One level widening: the class does not match, so all its children come.
    byValue.findRecursive(result);
    EXPECT_EQ(result.size(), 2u);

    // Numbers and texts compare by text.
    Core::CapabilityFinder numeric(t.cls);
    numeric.Add(Core::Attribute("X", AttributeValue(1u)));
    EXPECT_EQ(numeric.find().get(), t.one.get());
}

TEST(CapabilityFinder, FindAttributeNameKeepsOneCriterionPerName) {
    SmallTree t;
    shared_ptr<Capability> y = makeClass("Y");
    t.root->Subscribe(y);
    Core::CapabilityFinder f(t.root);
    EXPECT_EQ(f.findAttributeName("X").get(), t.cls.get());
    EXPECT_EQ(f.findAttributeName("Y").get(), y.get());
    EXPECT_FALSE(f.findAttributeName("Z"));
}

TEST(CapabilityFinder, PathSearch) {
    SmallTree t;
    Core::CapabilityFinder::CapabilityList result;
    Common::list<std::string> names;

    Core::CapabilityFinder byValue(t.root);
    byValue.Add(Core::Attribute("X", AttributeValue("1")));
    byValue.findRecursive(result, names);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.begin()->get(), t.one.get());
    EXPECT_EQ(*names.begin(), "ROOT|X|1");

    // A matching class is returned without its instances.
    result.clear();
    names.clear();
    Core::CapabilityFinder byName(t.root);
    byName.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", AttributeValue("X")));
    byName.findRecursive(result, names);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(*names.begin(), "ROOT|X");

    // A node of no known kind leaves an empty segment; lists are appended to.
    struct OddNode : Capability {
        OddNode() : Capability("ODD_KIND") {}
    };
    shared_ptr<Capability> top(new Capability());
    shared_ptr<Capability> odd(new OddNode());
    top->Subscribe(odd);
    odd->Subscribe(makeInstance("q"));
    Core::CapabilityFinder::CapabilityList found;
    Common::list<std::string> paths;
    paths.push_back("kept");
    Core::CapabilityFinder q(top);
    q.Add(Core::Attribute("ATTR_NAME_CAPABILITY_INSTANCE", AttributeValue("q")));
    q.findRecursive(found, paths);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths.front(), "kept");
    EXPECT_EQ(paths.back(), "ROOT||q");

    // No children: nothing found, lists unchanged.
    Core::CapabilityFinder empty(shared_ptr<Capability>(new Capability()));
    empty.findRecursive(found, paths);
    empty.find(found);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(paths.size(), 2u);
}

namespace {

// The values a class shows, read without touching its children.
std::string shown(const Capability& node) {
    std::string out;
    const std::string tree = node.getCapsTree(0);
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = tree.substr(start, end - start);
        if (line.compare(0, 10, "Instance: ") == 0) line.erase(0, 10);
        out += "[" + line + "]";
    }
    return out;
}

// A class X of instances "0" .. "n-1", enough to be looked up by value.
shared_ptr<Capability> wideClass(int n, std::vector<shared_ptr<Capability> >& made) {
    shared_ptr<Capability> cls = makeClass("X");
    for (int i = 0; i < n; ++i) {
        made.push_back(makeInstance(std::to_string(i)));
        cls->Subscribe(made.back());
    }
    return cls;
}

const char* const kTen = "[0][1][2][3][4][5][6][7][8][9]";

} // namespace

TEST(Capability, WideClassReplacesBySameValueText) {
    std::vector<shared_ptr<Capability> > made;
    shared_ptr<Capability> cls = wideClass(10, made);
    EXPECT_EQ(shown(*cls), kTen);
    cls->Subscribe(makeInstance("4"));
    cls->Subscribe(makeInstance("0"));
    cls->Subscribe(makeInstance("4"));
    cls->Subscribe(makeInstance("10"));
    EXPECT_EQ(shown(*cls), "[1][2][3][5][6][7][8][9][0][4][10]");
    EXPECT_EQ(cls->size(), 11u);

    // A number is compared by its text.
    cls->Subscribe(makeInstance(7u));
    EXPECT_EQ(shown(*cls), "[1][2][3][5][6][8][9][0][4][10][7]");

    // The empty text takes every child without the name, nodes of other kinds too.
    cls->Subscribe(shared_ptr<Capability>(new Capability()));
    for (int i = 0; i < 3; ++i) cls->Subscribe(makeInstance("e"));
    cls->Subscribe(makeInstance(""));
    EXPECT_EQ(shown(*cls), "[1][2][3][5][6][8][9][0][4][10][7][e][]");

    // Subscribing a member again empties its value and takes it out of its place.
    cls->Subscribe(made[2]);
    EXPECT_EQ(shown(*cls), "[1][3][5][6][8][9][0][4][10][7][e][]");
    EXPECT_EQ(made[2]->getValueFor("X"), "");
}

TEST(Capability, WideClassSeesChangesMadeAfterSubscribing) {
    // Each case changes the class or its children, then subscribes "7" and "".
    struct Case {
        const char* what;
        std::function<void(Capability&, std::vector<shared_ptr<Capability> >&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", [](Capability&, std::vector<shared_ptr<Capability> >&) {}, "[0][1][2][3][4][5][6][8][9][7][]"},
        {"a child takes the value",
         [](Capability&, std::vector<shared_ptr<Capability> >& m) {
             m[2]->Receive(Core::Attribute("X", AttributeValue("7")));
         },
         "[0][1][3][4][5][6][8][9][7][]"},
        {"a child loses the value",
         [](Capability&, std::vector<shared_ptr<Capability> >& m) {
             m[7]->Receive(Core::Attribute("X", AttributeValue("q")));
             m[3]->Clear("X");
         },
         "[0][1][2][4][5][6][q][8][9][7][]"},
        {"a child is emptied of its attributes",
         [](Capability&, std::vector<shared_ptr<Capability> >& m) { m[5]->Clear(); },
         "[0][1][2][3][4][6][8][9][7][]"},
        {"a child is assigned another's attributes",
         [](Capability&, std::vector<shared_ptr<Capability> >& m) { *m[1] = *m[7]; },
         "[0][2][3][4][5][6][8][9][7][]"},
        {"a child is replaced in its place",
         [](Capability& cls, std::vector<shared_ptr<Capability> >&) {
             Capability::ChildIterator it = cls.beginChild();
             ++it;
             shared_ptr<Capability> other = makeInstance("x");
             other->Receive(Core::Attribute("X", AttributeValue("7")));
             *it = other;
         },
         "[0][2][3][4][5][6][8][9][7][]"},
        {"a child is unsubscribed",
         [](Capability& cls, std::vector<shared_ptr<Capability> >& m) { cls.Unsubscribe(m[0]); },
         "[1][2][3][4][5][6][8][9][7][]"},
        {"the class is renamed",
         [](Capability& cls, std::vector<shared_ptr<Capability> >&) {
             cls.Receive(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", AttributeValue("Y")));
         },
         "[7][]"},
    };
    for (const Case& c : cases) {
        std::vector<shared_ptr<Capability> > made;
        shared_ptr<Capability> cls = wideClass(10, made);
        c.change(*cls, made);
        cls->Subscribe(makeInstance("7"));
        cls->Subscribe(makeInstance(""));
        EXPECT_EQ(shown(*cls), c.expected) << c.what;
    }
}

TEST(Capability, WideClassesSharingChildren) {
    std::vector<shared_ptr<Capability> > made;
    shared_ptr<Capability> cls = wideClass(10, made);
    shared_ptr<Capability> other = makeClass("X");
    for (int i = 0; i < 9; ++i) other->Subscribe(makeInstance("o" + std::to_string(i)));
    // The same node under a second class of the same name.
    other->Subscribe(made[4]);
    EXPECT_EQ(made[4]->getValueFor("X"), "");
    cls->Subscribe(makeInstance(""));
    EXPECT_EQ(shown(*cls), "[0][1][2][3][5][6][7][8][9][]");
    EXPECT_EQ(other->size(), 10u);

    // A copy shares the children but not what is later subscribed.
    Capability copy(*cls);
    copy.Subscribe(makeInstance("1"));
    made[8]->Receive(Core::Attribute("X", AttributeValue("1")));
    cls->Subscribe(makeInstance("3"));
    EXPECT_EQ(shown(*cls), "[0][1][2][5][6][7][1][9][][3]");
    copy.Subscribe(makeInstance("1"));
    EXPECT_EQ(shown(copy), "[0][2][3][5][6][7][9][][1]");

    // Children outlive a class they were looked up in.
    cls.reset();
    made[9]->Receive(Core::Attribute("X", AttributeValue("z")));
    copy.Subscribe(makeInstance("z"));
    EXPECT_EQ(shown(copy), "[0][2][3][5][6][7][][1][z]");
}
