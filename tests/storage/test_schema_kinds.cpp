#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "storage/schema/schemadiskextent.h"
#include "storage/schema/schemafailedarraycontroller.h"
#include "storage/schema/schemamirrorgroup.h"
#include "storage/schema/schemaparitygroup.h"
#include "storage/schema/schemaremotevolume.h"
#include "storage/schema/schemaserver.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using Schema::DevicePtr;
namespace SM = Interface::StorageMod;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const STATUS = Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS;

Schema::DriveNumberList drives(std::initializer_list<unsigned short> numbers) {
    Schema::DriveNumberList list;
    for (unsigned short n : numbers)
        list.push_back(n);
    return list;
}

DevicePtr remoteVolume(const std::string& id, const std::string& number) {
    Schema::RemoteVolume* volume = new Schema::RemoteVolume();
    volume->Receive(Core::Attribute(SM::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, Core::AttributeValue(id)));
    volume->Receive(Core::Attribute(SM::RemoteVolume::ATTR_NAME_VOLUME_NUMBER, Core::AttributeValue(number)));
    return DevicePtr(volume);
}

DevicePtr server(const std::string& id) {
    Schema::Server* s = new Schema::Server();
    s->SetUniqueID(id);
    return DevicePtr(s);
}

struct Kind {
    std::string name;
    std::string type;
    std::function<DevicePtr()> make;
    std::function<DevicePtr()> same;  // same identity, other details
    std::function<DevicePtr()> other; // another identity
};

std::vector<Kind> kinds() {
    return {
        {"FailedArrayController", SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
         [] { return DevicePtr(new Schema::FailedArrayController("P51")); },
         [] { return DevicePtr(new Schema::FailedArrayController("P51")); },
         [] { return DevicePtr(new Schema::FailedArrayController("p51")); }},
        {"DiskExtent", SM::DiskExtent::ATTR_VALUE_TYPE_DISK_EXTENT,
         [] { return DevicePtr(new Schema::DiskExtent(1, 2048, 4096, "/vmfs", "p1", false)); },
         [] { return DevicePtr(new Schema::DiskExtent(1, 0, 0, "", "", true)); },
         [] { return DevicePtr(new Schema::DiskExtent(2, 2048, 4096, "/vmfs", "p1", false)); }},
        {"RemoteVolume", SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, [] { return remoteVolume("600A0B", "3"); },
         [] { return remoteVolume("600A0B", "3"); }, [] { return remoteVolume("600A0B", "4"); }},
        {"MirrorGroup", SM::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP,
         [] { return DevicePtr(new Schema::MirrorGroup(0, drives({1, 2}))); },
         [] { return DevicePtr(new Schema::MirrorGroup(0, drives({7, 3}))); },
         [] { return DevicePtr(new Schema::MirrorGroup(1, drives({1, 2}))); }},
        {"ParityGroup", SM::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP,
         [] { return DevicePtr(new Schema::ParityGroup(0, drives({1, 2}))); },
         [] { return DevicePtr(new Schema::ParityGroup(0, drives({}))); },
         [] { return DevicePtr(new Schema::ParityGroup(255, drives({1, 2}))); }},
        {"Server", SM::Server::ATTR_VALUE_TYPE_SERVER, [] { return server("CZ1234"); }, [] { return server("CZ1234"); },
         [] { return server("CZ12345"); }},
    };
}

// Visits every kind of the table and names the one it met.
class EveryKind : public Core::DeviceOperation,
                  public Schema::VisitorFailedArrayController,
                  public Schema::VisitorDiskExtent,
                  public Schema::VisitorRemoteVolume,
                  public Schema::VisitorMirrorGroup,
                  public Schema::VisitorParityGroup,
                  public Schema::VisitorServer {
public:
    EveryKind() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::FailedArrayController&) override { return met("FailedArrayController"); }
    Core::OperationReturn visit(Schema::DiskExtent&) override { return met("DiskExtent"); }
    Core::OperationReturn visit(Schema::RemoteVolume&) override { return met("RemoteVolume"); }
    Core::OperationReturn visit(Schema::MirrorGroup&) override { return met("MirrorGroup"); }
    Core::OperationReturn visit(Schema::ParityGroup&) override { return met("ParityGroup"); }
    Core::OperationReturn visit(Schema::Server&) override { return met("Server"); }

protected:
    std::string nameImpl() const override { return "OPERATION_EVERY_KIND"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }

private:
    static Core::OperationReturn met(const char* kind) {
        Core::OperationReturn r(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        r.Receive(Core::Attribute("ATTR_NAME_MET", Core::AttributeValue(kind)));
        return r;
    }
};

// Visits no kind of the schema.
class NoKind : public Core::DeviceOperation {
public:
    NoKind() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

protected:
    std::string nameImpl() const override { return "OPERATION_NO_KIND"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
};

TEST(SchemaKinds, PublishTheirTypeAndKnowTheirIdentity) {
    for (const Kind& k : kinds()) {
        DevicePtr device = k.make();
        EXPECT_EQ(k.type, device->getValueFor(TYPE)) << k.name;
        EXPECT_TRUE(*device == *k.same()) << k.name;
        EXPECT_TRUE(*k.same() == *device) << k.name;
        EXPECT_FALSE(*device == *k.other()) << k.name;
        EXPECT_FALSE(*k.other() == *device) << k.name;
    }
}

TEST(SchemaKinds, NeverEqualAnotherKind) {
    const std::vector<Kind> all = kinds();
    for (const Kind& a : all)
        for (const Kind& b : all) {
            if (a.name == b.name)
                continue;
            EXPECT_FALSE(*a.make() == *b.make()) << a.name << " vs " << b.name;
        }
    // Nor a device of another class that carries the same texts.
    DevicePtr impostor = TestKinds::plain(SM::Server::ATTR_VALUE_TYPE_SERVER, "SERVER:CZ1234");
    EXPECT_FALSE(*server("CZ1234") == *impostor);
}

TEST(SchemaKinds, ClonesKeepAttributesAndIdentityButNoTree) {
    for (const Kind& k : kinds()) {
        SchemaTrees::Tree tree;
        DevicePtr parent = tree.controller();
        DevicePtr device = k.make();
        ASSERT_TRUE(parent->receive(device)) << k.name;
        device->receive(TestKinds::plain("ATTR_VALUE_TYPE_CHILD", "child"));
        ASSERT_TRUE(device->hasParent()) << k.name;

        DevicePtr copy = device->cloneImpl();
        ASSERT_TRUE(copy.get()) << k.name;
        EXPECT_NE(device.get(), copy.get());
        EXPECT_FALSE(copy->hasParent()) << k.name;
        EXPECT_TRUE(copy->beginChild() == copy->endChild()) << k.name;
        EXPECT_TRUE(*copy == *device) << k.name;
        EXPECT_EQ(typeid(*device), typeid(*copy)) << k.name;
        Core::AttributeSource::const_iterator a = device->beginAttribute(), b = copy->beginAttribute();
        for (; a != device->endAttribute() && b != copy->endAttribute(); ++a, ++b) {
            EXPECT_EQ(a->first, b->first) << k.name;
            EXPECT_EQ(a->second.text(), b->second.text()) << k.name << " " << a->first;
        }
        EXPECT_TRUE(a == device->endAttribute() && b == copy->endAttribute()) << k.name;
    }
}

TEST(SchemaKinds, VisitorReachesEachKindAndOnlyItsOwn) {
    Common::shared_ptr<Core::DeviceOperation> every(new EveryKind());
    Common::shared_ptr<Core::DeviceOperation> none(new NoKind());
    for (const Kind& k : kinds()) {
        DevicePtr device = k.make();
        Core::OperationReturn r = device->perform(every);
        EXPECT_EQ(k.name, r.getValueFor("ATTR_NAME_MET"));
        // The visitor's whole return, status included.
        EXPECT_EQ(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE, r.getValueFor(STATUS)) << k.name;

        Core::OperationReturn n = device->perform(none);
        EXPECT_EQ(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, n.getValueFor(STATUS))
            << k.name;
        EXPECT_FALSE(n.hasAttribute("ATTR_NAME_MET"));
    }
}

TEST(SchemaKinds, RediscoveryUpdatesTheChildInPlace) {
    for (const Kind& k : kinds()) {
        SchemaTrees::Tree tree;
        DevicePtr parent = tree.add(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:X,LD:1", tree.controller());
        DevicePtr device = k.make();
        ASSERT_TRUE(parent->receive(device));
        parent->receive(k.same());
        parent->receive(k.other());
        int children = 0;
        for (Core::DeviceList::iterator i = parent->beginChild(); i != parent->endChild(); ++i)
            ++children;
        EXPECT_EQ(2, children) << k.name;
        EXPECT_TRUE(parent->beginChild()->get() == device.get()) << k.name;
        EXPECT_EQ(device->toString(), device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)) << k.name;
    }
}

} // namespace
