#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TreeFixture.h"

using TreeFixture::attr;
using TreeFixture::node;
using TreeFixture::Root;
typedef Common::shared_ptr<Core::Device> DevicePtr;

namespace {

// root - a - b, root - c; every device noted with its own value.
struct NotedTree {
    DevicePtr root = Root::make("root");
    DevicePtr a = node("a");
    DevicePtr b = node("b");
    DevicePtr c = node("c");
    std::uint64_t key = Core::Device::newSubtreeNoteKey();

    NotedTree() {
        root->receive(a);
        a->receive(b);
        root->receive(c);
        b->writeSubtreeNote(key, 1);
        a->writeSubtreeNote(key, 2);
        c->writeSubtreeNote(key, 3);
        root->writeSubtreeNote(key, 4);
    }

    // The devices whose notes still read back, as "root a b c" in order.
    std::string kept() const {
        std::string names;
        for (const DevicePtr& d : {root, a, b, c}) {
            unsigned int value = 0;
            if (d->readSubtreeNote(key, value))
                names += (names.empty() ? "" : " ") + d->toString();
        }
        return names;
    }
};

class SubtreeNote : public TreeFixture::TreeTest {};

} // namespace

TEST_F(SubtreeNote, AChangeDropsTheNotesThatRestOnIt) {
    struct Case {
        const char* change;
        std::function<void(NotedTree&)> apply;
        const char* kept;
    };
    const Case cases[] = {
        {"nothing", [](NotedTree&) {}, "root a b c"},
        {"a leaf's attribute", [](NotedTree& t) { t.b->Receive(attr("ATTR_NAME_X", Core::AttributeValue("1"))); },
         "c"},
        {"a leaf's attribute cleared", [](NotedTree& t) { t.c->Clear(Interface::ZELTMod::Device::ATTR_NAME_TYPE); },
         "a b"},
        {"a new child", [](NotedTree& t) { t.c->receive(node("d")); }, "a b"},
        {"a child removed", [](NotedTree& t) { t.a->clear(t.b); }, "c"},
        // A child's note may rest on its parent's attributes.
        {"a parent's attribute", [](NotedTree& t) { t.a->Receive(attr("ATTR_NAME_X", Core::AttributeValue("1"))); },
         "c"},
        {"the root's attribute", [](NotedTree& t) { t.root->Receive(attr("ATTR_NAME_X", Core::AttributeValue("1"))); },
         "b"},
    };
    for (const Case& c : cases) {
        NotedTree tree;
        c.apply(tree);
        EXPECT_EQ(tree.kept(), c.kept) << c.change;
    }
}

TEST_F(SubtreeNote, ANoteReadsBackOnlyForItsKeyAndAfterANewOneIsWrittenAgain) {
    NotedTree tree;
    unsigned int value = 0;
    EXPECT_TRUE(tree.a->readSubtreeNote(tree.key, value));
    EXPECT_EQ(value, 2u);
    EXPECT_FALSE(tree.a->readSubtreeNote(Core::Device::newSubtreeNoteKey(), value));
    EXPECT_FALSE(tree.a->readSubtreeNote(0, value));

    // Dropped by a change below, then written again: a later change below
    // drops it again.
    tree.b->Receive(attr("ATTR_NAME_X", Core::AttributeValue("1")));
    EXPECT_FALSE(tree.a->readSubtreeNote(tree.key, value));
    tree.b->writeSubtreeNote(tree.key, 1);
    tree.a->writeSubtreeNote(tree.key, 5);
    tree.root->writeSubtreeNote(tree.key, 9);
    EXPECT_TRUE(tree.a->readSubtreeNote(tree.key, value));
    EXPECT_EQ(value, 5u);
    tree.b->Receive(attr("ATTR_NAME_X", Core::AttributeValue("2")));
    EXPECT_EQ(tree.kept(), "c");

    // A device moved under another parent keeps no note.
    tree.c->writeSubtreeNote(tree.key, 3);
    tree.root->clear(tree.c);
    tree.a->receive(tree.c);
    EXPECT_FALSE(tree.c->readSubtreeNote(tree.key, value));
}
