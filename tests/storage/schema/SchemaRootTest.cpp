/*
 * Checks the root device of the tree: its running number and published identity, cloning, the
 * shared count behind its self handles, visitor dispatch and its creation through the device
 * factory. Two small operations serve the dispatch test, one that implements the root's visitor
 * interface and one that does not. A root subclass that reports its destruction shows when the
 * last handle lets go.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DeviceOperation.h"
#include "core/TreeDeltaEventSource.h"
#include "core/ZELTMod.h"
#include "foundation/Conversion.h"
#include "storage/schema/ModRoot.h"

namespace {

using Schema::DevicePtr;

const char* const NOT_REACHABLE = Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;

// Visits roots only.
class RootVisitor : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    RootVisitor() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}
    // The answer carries a failure status and the root's own text. The test looks for both, which
    // shows that this visit was reached with the right root and that its return value came back
    // unchanged.
    Core::OperationReturn visit(Schema::ModRoot& root) override {
        Core::OperationReturn r(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        r.Receive(Core::Attribute("ATTR_NAME_SEEN", Core::AttributeValue(root.toString())));
        return r;
    }
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override { return "OPERATION_ROOT_VISITOR"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
};

// Visits nothing of the schema.
class NoVisitor : public Core::DeviceOperation {
public:
    NoVisitor() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

protected:
    std::string nameImpl() const override { return "OPERATION_NONE"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
};

class Watched : public Schema::ModRoot {
public:
    explicit Watched(bool* gone) : m_gone(gone) {}
    // The flag is written through a pointer, so the bool must outlive the object.
    ~Watched() override { *m_gone = true; }

private:
    bool* m_gone;
};

// Roots take consecutive numbers, so "MR:4" would be followed by "MR:5". The comparison relies on
// no other root being created between the two calls.
TEST(SchemaRoot, NumbersRootsAndPublishesItsIdentity) {
    DevicePtr first = Schema::ModRoot::Create();
    DevicePtr second = Schema::ModRoot::Create();
    const std::string a = first->toString();
    const std::string b = second->toString();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It must hold before substr(3) cuts the number out.
    ASSERT_EQ(0u, a.rfind("MR:", 0));
    EXPECT_EQ(Common::toDWord(a.substr(3)) + 1, Common::toDWord(b.substr(3)));
    EXPECT_EQ(a, first->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("ATTR_VALUE_TYPE_MOD_ROOT", first->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));

    const std::string version = first->getValueFor(Interface::ZELTMod::ModRoot::ATTR_NAME_ZELTMOD_VERSION);
    // Each version part is cut to its low byte before printing, so a part of 258 would show as 2.
    // The parts are joined by dots, and a blank and the build date follow.
    const std::string expected = std::to_string(Interface::ZELTMod::VersionMajor() & 0xFF) + "." +
                                 std::to_string(Interface::ZELTMod::VersionMinor() & 0xFF) + "." +
                                 std::to_string(Interface::ZELTMod::VersionBuild() & 0xFF) + "." +
                                 std::to_string(Interface::ZELTMod::VersionInternal() & 0xFF) + " " +
                                 Interface::ZELTMod::BuildDate();
    EXPECT_EQ(expected, version);
    EXPECT_FALSE(*first == *second);
}

TEST(SchemaRoot, CloneIsEqualWithTheSameAttributes) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr copy = root->clone();
    ASSERT_TRUE(copy.get());
    EXPECT_NE(root.get(), copy.get());
    // A count of 1 shows that the clone has an owner count of its own and that nothing else holds
    // on to it.
    EXPECT_EQ(1u, copy.use_count());
    EXPECT_TRUE(*root == *copy);
    EXPECT_TRUE(*copy == *root);
    EXPECT_EQ(root->toString(), copy->toString());
    for (const char* name : {Interface::ZELTMod::Device::ATTR_NAME_TYPE, Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID,
                             Interface::ZELTMod::ModRoot::ATTR_NAME_ZELTMOD_VERSION})
        EXPECT_EQ(root->getValueFor(name), copy->getValueFor(name)) << name;
}

TEST(SchemaRoot, SelfHandleSharesOneCount) {
    bool gone = false;
    // No shared pointer owns the object yet; the first getDevicePtr() call below creates the
    // ownership.
    Watched* raw = new Watched(&gone);
    DevicePtr one = raw->getDevicePtr();
    DevicePtr two = raw->getDevicePtr();
    EXPECT_EQ(2u, one.use_count());
    // Giving up one handle must leave the object alive, because the second shares its count. With
    // separate counts, the first dispose would destroy the object and the second would destroy it
    // again.
    one.dispose();
    EXPECT_FALSE(gone);
    EXPECT_EQ(1u, two.use_count());
    two.dispose();
    EXPECT_TRUE(gone);
}

TEST(SchemaRoot, TheTreeDeltaSourceWatchesRootsOfThisKind) {
    DevicePtr root = Schema::ModRoot::Create();
    EventSourceZELTModTreeDelta source;
    EXPECT_TRUE(source.supportsEventsFor(root));
    // An empty pointer must be answered with false and not be followed.
    EXPECT_FALSE(source.supportsEventsFor(DevicePtr()));
}

TEST(SchemaRoot, DispatchesOnlyToItsVisitor) {
    DevicePtr root = Schema::ModRoot::Create();
    Common::shared_ptr<Core::DeviceOperation> visitor(new RootVisitor());
    Core::OperationReturn r = root->perform(visitor);
    EXPECT_EQ(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE,
              r.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
    EXPECT_EQ(root->toString(), r.getValueFor("ATTR_NAME_SEEN"));

    Common::shared_ptr<Core::DeviceOperation> other(new NoVisitor());
    // This operation lacks the root's visitor interface, so perform() reports the root as not
    // reachable instead of calling any visit.
    Core::OperationReturn n = root->perform(other);
    EXPECT_EQ(NOT_REACHABLE, n.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS));
}

} // namespace

namespace {

TEST(SchemaRootFactory, ProcessRootIsMadeOnceThroughItsSelfHandle) {
    // The creator is registered on the class, before the factory is asked for a root, because the
    // factory makes its root through this function.
    Core::DeviceFactory::SetRootCreator(&Schema::ModRoot::Create);
    Core::DeviceFactory factory;
    Schema::DevicePtr first = factory.pRoot();
    Schema::DevicePtr second = factory.pRoot();
    ASSERT_TRUE(first.get());
    // The second call must return the root made by the first. Two different roots would split the
    // process into two trees.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(dynamic_cast<Schema::ModRoot*>(first.get()) != nullptr);
    // The factory's pointer and every one handed out share one count.
    Schema::DevicePtr third = first->getDevicePtr();
    // Both counts are read while the same handles are alive, so they must agree however many
    // handles the factory keeps itself.
    EXPECT_EQ(first.use_count(), third.use_count());
}

} // namespace
