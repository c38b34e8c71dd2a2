/*
 * Checks a physical drive device from construction to the identify command: the attributes its
 * constructor publishes, the text it builds from its place in the tree, what an update from a
 * rediscovered copy replaces, and the request sent for a given drive number. Tree tests build
 * small device trees and read the drive back through a plain pointer or a shared one. Identify
 * tests use a fake controller that records the request in its fields and then fills the buffer
 * with a known pattern or fails. The fake also holds the answer size learned for the identify
 * opcode, which decides how many bytes the next request asks for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/BmicCommand.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/storage/schema/SchemaHandles.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using Schema::DevicePtr;
using Schema::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
const char* const STATUS = Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS;

// A controller that answers identify with a byte pattern, or fails.
class FakeController : public BMICDevice {
public:
    explicit FakeController(bool answers) : m_answers(answers) {}

    unsigned short maxLogicalUnits() const override { return 64; }
    unsigned short maxPhysicalUnits() const override { return 256; }
    // The override is const, so the recording fields are mutable. The request is recorded before
    // the answer is chosen, which keeps the fields usable for a failing command too.
    bool sendBMICCommand(BmicCommand& command) const override {
        Interface::SysMod::Command::BMICRequest* request = command.Request();
        ++sent;
        opcode = request->command;
        address = request->address;
        deviceIndex = request->deviceIndex;
        length = request->bufferSize;
        // The failing path leaves the buffer as it came, so zeros found there afterwards were not
        // written by this fake.
        if (!m_answers) {
            request->lowLevelStatus = 5;
            return false;
        }
        // Byte i is i * 7 + 1 modulo 256, so byte 0 is 1 and byte 3071 is 21498 modulo 256 = 250.
        // As 7 is odd, the pattern runs through all 256 values before it repeats, and a shifted or
        // cut copy shows up.
        for (unsigned int i = 0; i < request->bufferSize; ++i)
            request->buffer[i] = static_cast<unsigned char>(i * 7 + 1);
        return true;
    }
    // The parameter hides the recording field of the same name. A size is remembered for opcode
    // 0x15 alone; other opcodes read 0, the same value as for a size not learned yet.
    unsigned int readSizeFromCacheFor(const unsigned char& opcode) override { return opcode == 0x15 ? cached : 0; }
    // The size is handed back even for an opcode whose size is not stored.
    unsigned int WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) override {
        if (opcode == 0x15)
            cached = size;
        return size;
    }

    mutable int sent = 0;
    mutable unsigned char opcode = 0;
    mutable unsigned int address = 0;
    mutable unsigned short deviceIndex = 0;
    mutable unsigned int length = 0;
    unsigned int cached = 0;

private:
    bool m_answers;
};

// The drive-type text is many to one: kinds 0 and 5 both read as data, 1 and 6 both as spare. That
// is why the test also compares driveType(), which must keep the exact kind. Kind 8 has no text,
// and then the attribute must be absent rather than empty. The numbers 0 and 65535 are the two
// ends of the unsigned short range.
TEST(SchemaPhysicalDrive, PublishesNumberAndKind) {
    const struct {
        unsigned short number;
        int kind;
        const char* numberText;
        const char* driveType; // null: no drive-type attribute
    } cases[] = {
        {0, 0, "0", PD::ATTR_VALUE_DRIVE_TYPE_DATA},
        {65535, 1, "65535", PD::ATTR_VALUE_DRIVE_TYPE_SPARE},
        {12, 2, "12", PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
        {12, 3, "12", PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {12, 4, "12", PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
        {12, 5, "12", PD::ATTR_VALUE_DRIVE_TYPE_DATA},
        {12, 6, "12", PD::ATTR_VALUE_DRIVE_TYPE_SPARE},
        {12, 7, "12", PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID},
        {12, 8, "12", nullptr},
    };
    for (const auto& c : cases) {
        PhysicalDrive drive("h", c.number, static_cast<PhysicalDrive::EnDriveType>(c.kind));
        EXPECT_EQ(c.numberText, drive.getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
        EXPECT_EQ(c.number, drive.physicalDriveNumber());
        EXPECT_EQ(c.kind, static_cast<int>(drive.driveType()));
        if (c.driveType)
            EXPECT_EQ(c.driveType, drive.getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << c.kind;
        else
            EXPECT_FALSE(drive.hasAttribute(PD::ATTR_NAME_DRIVE_TYPE)) << c.kind;
    }
    // The handle serves SCSI and ATA alike.
    const std::string handle = SchemaHandles::handle("base", 4, "addr");
    // A handle made by the helper replaces the plain "h" here, and both accessors must return it
    // unchanged.
    PhysicalDrive drive(handle, 4, PhysicalDrive::DRIVE_TYPE_DATA);
    EXPECT_EQ(handle, drive.handle());
    EXPECT_EQ(handle, drive.Handle());
}

// The drive's text is the text of the storage system above it, then ",PD:" and the number
// attribute. It is worked out when asked for, so it needs the drive to be in the tree first and
// follows later changes to the attribute.
TEST(SchemaPhysicalDrive, TextComesFromTheStorageSystemAndTheNumberAttribute) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:PDNLH0BRH6V28F");
    // The cage sits between controller and drive, yet its text must not appear in the drive's: the
    // search upwards passes over it.
    DevicePtr cage = tree.add(Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, "cage", controller);
    DevicePtr drive(new PhysicalDrive("h", 12, PhysicalDrive::DRIVE_TYPE_DATA));
    cage->receive(drive);
    EXPECT_EQ("AC:PDNLH0BRH6V28F,PD:12", drive->toString());
    EXPECT_EQ("AC:PDNLH0BRH6V28F,PD:12", drive->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    // With the attribute gone the text ends in a bare "PD:", although the constructor was given
    // 12. The text therefore reads the attribute and not a stored number.
    drive->Clear(PD::ATTR_NAME_DEVICE_NUMBER);
    EXPECT_EQ("AC:PDNLH0BRH6V28F,PD:", drive->toString());

    // A host bus adapter counts as the storage system as well, so its own text becomes the prefix.
    DevicePtr adapter = tree.add(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    DevicePtr behind(new PhysicalDrive("h", 0, PhysicalDrive::DRIVE_TYPE_DATA));
    adapter->receive(behind);
    EXPECT_EQ("HBA:1,PD:0", behind->toString());
}

TEST(SchemaPhysicalDrive, RediscoveryReplacesKindAndAttributes) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    // The plain pointer is kept for reading the drive after the shared pointer built from it has
    // gone to the controller. The tree owns the object from then on, so it must not be deleted
    // here.
    PhysicalDrive* held = new PhysicalDrive("h", 3, PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    controller->receive(DevicePtr(held));
    held->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(PD::ATTR_VALUE_INTERFACE_SAS)));

    DevicePtr fresh(new PhysicalDrive("other", 3, PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE));
    // The update takes over the kind and drops the old attributes. The fresh drive published
    // attributes in its own constructor, but the empty range below shows that UpdateWith does not
    // copy them.
    held->UpdateWith(fresh);
    EXPECT_EQ(PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE, held->driveType());
    EXPECT_TRUE(held->beginAttribute() == held->endAttribute());

    // Another kind clears the attributes all the same and leaves the kind.
    held->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(PD::ATTR_VALUE_INTERFACE_SAS)));
    held->UpdateWith(tree.add("ATTR_VALUE_TYPE_OTHER", "x"));
    EXPECT_EQ(PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE, held->driveType());
    EXPECT_FALSE(held->hasAttribute(PD::ATTR_NAME_INTERFACE));

    // Through the tree the three constructor attributes come back.
    controller->receive(DevicePtr(new PhysicalDrive("h", 3, PhysicalDrive::DRIVE_TYPE_SPARE)));
    // The controller was given a new object, but the checks read the old one: a drive with the
    // same number already exists below it, so that drive is updated in place and the plain pointer
    // stays good.
    EXPECT_EQ(PhysicalDrive::DRIVE_TYPE_SPARE, held->driveType());
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_SPARE, held->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
    EXPECT_EQ("3", held->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:X,PD:3", held->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
}

// The drive number is split over two request fields. Its low byte goes to the top byte of the
// address and its high byte to the upper half of the device index. For 258 = 0x0102 that gives
// address 0x02000000 and high byte 1; for 65535 it gives 0xFF000000 and 0xFF.
TEST(SchemaPhysicalDrive, IdentifyAddressesTheDriveNumber) {
    const struct {
        unsigned short number;
        unsigned int address;
        unsigned char high;
    } cases[] = {{5, 0x05000000u, 0}, {258, 0x02000000u, 1}, {0, 0, 0}, {65535, 0xFF000000u, 0xFF}};
    for (const auto& c : cases) {
        // A new controller for each case starts with no learned size, so the 3072 bytes asked for
        // below are the length used when the cache is empty.
        FakeController controller(true);
        PhysicalDrive::StatusBuffer status;
        // The controller is passed directly as the command access, so an empty device pointer is
        // enough for the first argument.
        Core::OperationReturn r = PhysicalDrive::identifyPhysicalDrive(DevicePtr(), controller, c.number, status);
        EXPECT_TRUE(static_cast<bool>(r)) << c.number;
        EXPECT_EQ(0x15, controller.opcode);
        EXPECT_EQ(c.address, controller.address) << c.number;
        EXPECT_EQ(c.high, controller.deviceIndex >> 8) << c.number;
        EXPECT_EQ(3072u, controller.length);
        // The size learned for the opcode is kept.
        EXPECT_EQ(3072u, controller.cached);
        // This has to stop the test on a mismatch, because the last check reads index 3071.
        ASSERT_EQ(3072u, status.getSize());
        EXPECT_EQ(1, status.bytes()[0]);
        EXPECT_EQ(static_cast<unsigned char>(3071 * 7 + 1), status.bytes()[3071]);
    }
}

// A learned size larger than the default must win: with 4096 cached, the request asks for 4096
// bytes and the status buffer grows to hold them. Checking byte 4095 shows that the enlarged part
// was filled too.
TEST(SchemaPhysicalDrive, IdentifyReadsTheCachedLengthIntoALargerBuffer) {
    FakeController controller(true);
    controller.cached = 4096;
    PhysicalDrive::StatusBuffer status;
    Core::OperationReturn r = PhysicalDrive::identifyPhysicalDrive(DevicePtr(), controller, 1, status);
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(4096u, controller.length);
    ASSERT_EQ(4096u, status.getSize());
    EXPECT_EQ(static_cast<unsigned char>(4095 * 7 + 1), status.bytes()[4095]);
    // The decoders read the enlarged answer like any other.
    EXPECT_FALSE(PhysicalDrive::interfaceTypeEx(status).empty());
}

TEST(SchemaPhysicalDrive, IdentifyFailureLeavesZerosAndAFailedReturn) {
    FakeController controller(false);
    PhysicalDrive::StatusBuffer status;
    // The buffer is filled with a nonzero value first. Without this, the zeros checked below could
    // simply be what the buffer held from the start.
    std::memset(status.bytes(), 0xAA, status.getSize());
    Core::OperationReturn r = PhysicalDrive::identifyPhysicalDrive(DevicePtr(), controller, 7, status);
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_NE(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS, r.getValueFor(STATUS));
    ASSERT_EQ(3072u, status.getSize());
    for (unsigned int i = 0; i < status.getSize(); ++i)
        ASSERT_EQ(0, status.bytes()[i]) << i;
}

TEST(SchemaPhysicalDrive, IdentifyGoesUpTheTreeToTheController) {
    // A drive forwards controller commands to its parent's access.
    class Controller : public TestKinds::Plain, public FakeController {
    public:
        // This one object is both a tree node and a command target, so it can be the drive's
        // parent and record what reaches it.
        Controller() : TestKinds::Plain(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:F"),
                       FakeController(true) {}
    };
    SchemaTrees::Tree tree;
    Controller* controller = new Controller();
    tree.root->receive(DevicePtr(controller));
    PhysicalDrive* drive = new PhysicalDrive("h", 9, PhysicalDrive::DRIVE_TYPE_DATA);
    DevicePtr held(drive);
    controller->receive(held);
    PhysicalDrive::StatusBuffer status;
    // The drive is passed as the device and also as the command access, so the request can reach
    // the recording controller only by being forwarded to the parent. A count of 1 shows that it
    // arrived once and was not repeated on the way.
    Core::OperationReturn r = PhysicalDrive::identifyPhysicalDrive(held, *drive, drive->physicalDriveNumber(), status);
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(1, controller->sent);
    EXPECT_EQ(0x09000000u, controller->address);
}

} // namespace
