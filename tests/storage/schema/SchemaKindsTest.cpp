#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "storage/schema/DiskExtent.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/Expander.h"
#include "storage/schema/ExternalArrayController.h"
#include "storage/schema/FailedArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/ParityGroup.h"
#include "storage/schema/Phy.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/Port.h"
#include "storage/schema/RemoteVolume.h"
#include "storage/schema/Sensor.h"
#include "storage/schema/SEP.h"
#include "storage/schema/Server.h"
#include "storage/schema/Slot.h"
#include "storage/schema/StorageEnclosure.h"
#include "storage/schema/StorageVolume.h"
#include "storage/schema/TapeDrive.h"
#include "storage/schema/Tasks.h"
#include "tests/storage/schema/SchemaHandles.h"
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

DevicePtr adapter(const char* name, const char* value) {
    Schema::HostBusAdapter* hba = new Schema::HostBusAdapter("h");
    hba->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    return DevicePtr(hba);
}

using SchemaHandles::handle;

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
        {"PhysicalDrive", SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
         [] { return DevicePtr(new Schema::PhysicalDrive(handle("b", 4, "a"), 4, Schema::PhysicalDrive::DRIVE_TYPE_DATA)); },
         [] { return DevicePtr(new Schema::PhysicalDrive(handle("c", 9, "d"), 4, Schema::PhysicalDrive::DRIVE_TYPE_SPARE)); },
         [] { return DevicePtr(new Schema::PhysicalDrive(handle("b", 4, "a"), 5, Schema::PhysicalDrive::DRIVE_TYPE_DATA)); }},
        {"NonDravinPhysicalDrive", SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE,
         [] { return DevicePtr(new Schema::NonDravinPhysicalDrive(handle("b", 1, "a"), handle("b", 1, "a"))); },
         [] { return DevicePtr(new Schema::NonDravinPhysicalDrive(handle("b", 1, "a"), handle("b", 1, "a"))); },
         [] { return DevicePtr(new Schema::NonDravinPhysicalDrive(handle("b", 1, "a"), handle("b", 2, "a"))); }},
        {"Port", SM::Port::ATTR_VALUE_TYPE_PORT, [] { return DevicePtr(new Schema::Port("1I", 0)); },
         [] { return DevicePtr(new Schema::Port("2E", 0)); }, [] { return DevicePtr(new Schema::Port("1I", 1)); }},
        {"Phy", SM::Phy::ATTR_VALUE_TYPE_PHY, [] { return DevicePtr(new Schema::Phy(3)); },
         [] { return DevicePtr(new Schema::Phy(3)); }, [] { return DevicePtr(new Schema::Phy(4)); }},
        {"StorageEnclosure", SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
         [] { return DevicePtr(new Schema::StorageEnclosure(1, "SN1", "5FE57AC0A1B2C3D4")); },
         [] { return DevicePtr(new Schema::StorageEnclosure(2, "SN2", "5FE57AC0A1B2C3D4")); },
         [] { return DevicePtr(new Schema::StorageEnclosure(1, "SN1", "5fe57ac0a1b2c3d4")); }},
        {"DriveCage", SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE,
         [] { return DevicePtr(new Schema::DriveCage(1, 23, "1I", SchemaTrees::driveMap({0, 1}))); },
         [] { return DevicePtr(new Schema::DriveCage(1, 23, "1I", SchemaTrees::driveMap({5}))); },
         [] { return DevicePtr(new Schema::DriveCage(12, 3, "1I", SchemaTrees::driveMap({0, 1}))); }},
        {"SEP", SM::SEP::ATTR_VALUE_TYPE_SEP, [] { return DevicePtr(new Schema::SEP(handle("b", 7, "a"), false, "")); },
         [] { return DevicePtr(new Schema::SEP(handle("b", 8, "a"), true, "5000")); },
         [] { return DevicePtr(new Schema::SEP(handle("b", 7, "z"), false, "")); }},
        {"Expander", SM::Expander::ATTR_VALUE_TYPE_EXPANDER, [] { return DevicePtr(new Schema::Expander(handle("b", 7, "a"))); },
         [] { return DevicePtr(new Schema::Expander(handle("b", 9, "a"))); },
         [] { return DevicePtr(new Schema::Expander(handle("c", 7, "a"))); }},
        {"TapeDrive", SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE,
         [] { return DevicePtr(new Schema::TapeDrive(handle("b", 1, "a"), 0)); },
         [] { return DevicePtr(new Schema::TapeDrive(handle("c", 2, "d"), 0)); },
         [] { return DevicePtr(new Schema::TapeDrive(handle("b", 1, "a"), 1)); }},
        {"Tasks", SM::Tasks::ATTR_VALUE_TYPE_TASK, [] { return DevicePtr(new Schema::Tasks("h", "SurfaceScan")); },
         [] { return DevicePtr(new Schema::Tasks("other", "SurfaceScan")); },
         [] { return DevicePtr(new Schema::Tasks("h", "surfacescan")); }},
        {"HostBusAdapter", SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
         [] { return adapter(SM::HostBusAdapter::ATTR_NAME_WWN_PORT, "5FE57A40"); },
         [] { return adapter(SM::HostBusAdapter::ATTR_NAME_WWN_PORT, "5FE57A40"); },
         [] { return adapter(SM::HostBusAdapter::ATTR_NAME_WWN_PORT, "5FE57A41"); }},
        {"ExternalArrayController", SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
         [] { return DevicePtr(new Schema::ExternalArrayController(handle("b", 3, "a"))); },
         [] { return DevicePtr(new Schema::ExternalArrayController(handle("b", 4, "a"))); },
         [] { return DevicePtr(new Schema::ExternalArrayController(handle("b", 3, "q"))); }},
        {"StorageVolume", SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME,
         [] { return DevicePtr(new Schema::StorageVolume("h1", "naa.6001", "M", "S", "vmhba1:C0:T0:L0")); },
         [] { return DevicePtr(new Schema::StorageVolume("h2", "naa.6001", "M2", "S2", " vmhba1:C0:T0:L0\t")); },
         [] { return DevicePtr(new Schema::StorageVolume("h1", "naa.6001", "M", "S", "vmhba1:C0:T0:L1")); }},
        {"Slot", SM::Slot::ATTR_VALUE_TYPE_SLOT, [] { return DevicePtr(new Schema::Slot("PCI-E Slot 1")); },
         [] { return DevicePtr(new Schema::Slot("PCI-E Slot 1")); }, [] { return DevicePtr(new Schema::Slot("PCI-E Slot 2")); }},
        {"Sensor", SM::Sensor::ATTR_VALUE_TYPE_SENSOR, [] { return DevicePtr(new Schema::Sensor("h", 3)); },
         [] { return DevicePtr(new Schema::Sensor("other", 3)); }, [] { return DevicePtr(new Schema::Sensor("h", 4)); }},
    };
}

// Visits every kind of the table and names the one it met.
class EveryKind : public Core::DeviceOperation,
                  public Schema::VisitorFailedArrayController,
                  public Schema::VisitorDiskExtent,
                  public Schema::VisitorRemoteVolume,
                  public Schema::VisitorMirrorGroup,
                  public Schema::VisitorParityGroup,
                  public Schema::VisitorServer,
                  public Schema::VisitorPhysicalDrive,
                  public Schema::VisitorNonDravinPhysicalDrive,
                  public Schema::VisitorPort,
                  public Schema::VisitorPhy,
                  public Schema::VisitorStorageEnclosure,
                  public Schema::VisitorDriveCage,
                  public Schema::VisitorSEP,
                  public Schema::VisitorExpander,
                  public Schema::VisitorTapeDrive,
                  public Schema::VisitorTasks,
                  public Schema::VisitorHostBusAdapter,
                  public Schema::VisitorExternalArrayController,
                  public Schema::VisitorStorageVolume,
                  public Schema::VisitorSlot,
                  public Schema::VisitorSensor {
public:
    EveryKind() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::FailedArrayController&) override { return met("FailedArrayController"); }
    Core::OperationReturn visit(Schema::DiskExtent&) override { return met("DiskExtent"); }
    Core::OperationReturn visit(Schema::RemoteVolume&) override { return met("RemoteVolume"); }
    Core::OperationReturn visit(Schema::MirrorGroup&) override { return met("MirrorGroup"); }
    Core::OperationReturn visit(Schema::ParityGroup&) override { return met("ParityGroup"); }
    Core::OperationReturn visit(Schema::Server&) override { return met("Server"); }
    Core::OperationReturn visit(Schema::PhysicalDrive&) override { return met("PhysicalDrive"); }
    Core::OperationReturn visit(Schema::NonDravinPhysicalDrive&) override { return met("NonDravinPhysicalDrive"); }
    Core::OperationReturn visit(Schema::Port&) override { return met("Port"); }
    Core::OperationReturn visit(Schema::Phy&) override { return met("Phy"); }
    Core::OperationReturn visit(Schema::StorageEnclosure&) override { return met("StorageEnclosure"); }
    Core::OperationReturn visit(Schema::DriveCage&) override { return met("DriveCage"); }
    Core::OperationReturn visit(Schema::SEP&) override { return met("SEP"); }
    Core::OperationReturn visit(Schema::Expander&) override { return met("Expander"); }
    Core::OperationReturn visit(Schema::TapeDrive&) override { return met("TapeDrive"); }
    Core::OperationReturn visit(Schema::Tasks&) override { return met("Tasks"); }
    Core::OperationReturn visit(Schema::HostBusAdapter&) override { return met("HostBusAdapter"); }
    Core::OperationReturn visit(Schema::ExternalArrayController&) override { return met("ExternalArrayController"); }
    Core::OperationReturn visit(Schema::StorageVolume&) override { return met("StorageVolume"); }
    Core::OperationReturn visit(Schema::Slot&) override { return met("Slot"); }
    Core::OperationReturn visit(Schema::Sensor&) override { return met("Sensor"); }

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
    // Each device below a controller of the same text in a tree of its own,
    // so kinds named after their controller compare as in one tree.
    std::vector<std::unique_ptr<SchemaTrees::Tree> > trees;
    auto placed = [&trees](DevicePtr device) {
        trees.emplace_back(new SchemaTrees::Tree());
        trees.back()->controller()->receive(device);
        return device;
    };
    for (const Kind& k : kinds()) {
        DevicePtr device = placed(k.make());
        DevicePtr same = placed(k.same());
        DevicePtr other = placed(k.other());
        EXPECT_EQ(k.type, device->getValueFor(TYPE)) << k.name;
        EXPECT_TRUE(*device == *same) << k.name;
        EXPECT_TRUE(*same == *device) << k.name;
        EXPECT_FALSE(*device == *other) << k.name;
        EXPECT_FALSE(*other == *device) << k.name;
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

        // The device alone: no parent, no children, the same class.
        DevicePtr alone = device->cloneImpl();
        ASSERT_TRUE(alone.get()) << k.name;
        EXPECT_NE(device.get(), alone.get());
        EXPECT_FALSE(alone->hasParent()) << k.name;
        EXPECT_TRUE(alone->beginChild() == alone->endChild()) << k.name;
        EXPECT_EQ(typeid(*device), typeid(*alone)) << k.name;

        // Within a cloned tree it is the same device with the same attributes.
        DevicePtr copyRoot = tree.root->clone();
        ASSERT_TRUE(copyRoot.get() && copyRoot->beginChild() != copyRoot->endChild()) << k.name;
        DevicePtr copyParent = *copyRoot->beginChild();
        ASSERT_TRUE(copyParent->beginChild() != copyParent->endChild()) << k.name;
        DevicePtr copy = *copyParent->beginChild();
        EXPECT_NE(device.get(), copy.get());
        EXPECT_TRUE(*copy == *device) << k.name;
        EXPECT_EQ(device->toString(), copy->toString()) << k.name;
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
        // A task outside a tree is named "xxx", so a rediscovered task is
        // never found among the children.
        if (k.name == "Tasks")
            continue;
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
