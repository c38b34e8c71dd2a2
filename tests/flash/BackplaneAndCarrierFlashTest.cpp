// Backplane PIC and drive carrier firmware: one controller write each with
// the image's whole length, the box index or device number in the frame,
// sizes the 16-bit length cannot carry refused before sending, the filters'
// refusals, and the versions the simulated backplane and carrier keep.

#include <gtest/gtest.h>

#include "core/Filter.h"
#include "flash/WriteFlashBackplanePIC.h"
#include "flash/WriteFlashDriveTrivexCarrier.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/PublishedNames.h"
#include "tests/flash/FlashFixture.h"

namespace {

using namespace FlashTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
const char* const kReason = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
const char* const kComment = Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT;

// Four boxes, the last (box index 3) with a PIC that answers its first image
// with a fault; one drive in it.
const std::string kHost = HostWith(
    R"("enclosures": [{"port": "1I", "box": 1}, {"port": "2I", "box": 2}, {"port": "3I", "box": 3},)"
    R"( {"port": "4I", "box": 4, "bays": 4, "options": {"picProduct": "VK-PIC", "picApplication": 3},)"
    R"(  "firmwareFaults": [{"opcode": 108, "times": 1}]}],)"
    R"( "drives": [{"port": "4I", "box": 4, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0",)"
    R"(  "options": {"carrierApplication": 2}}])");

// Builds an image with the simulator's own builder, so that the simulated backplane or carrier can
// read the version back out of it. The size is that of the whole image, and the tests pass the
// same number as the size argument.
std::vector<unsigned char> ImageOf(Sim::FirmwareKind kind, const std::string& model, const std::string& version,
                                   std::uint32_t size) {
    const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(kind, model, version, size, false);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The enclosure and the drive are made by hand and hung below the controller instead of being
// discovered. They carry only the attributes set in SetUp, and the filter tests count on the
// others being absent.
class ControllerImages : public Fixture {
protected:
    ControllerImages() : Fixture(kHost) {}

    // The base SetUp has to run first, because the controller that receives the two new devices
    // comes from it.
    void SetUp() override {
        Fixture::SetUp();
        enclosure.reset(new Schema::StorageEnclosure(3, "SN3", "E3"));
        // Index 3 is the fourth box of kHost, the one with the PIC and the one-time fault. The
        // operation takes the index from this attribute, so it has to agree with enclosures[3] in
        // the checks.
        enclosure->Receive(Core::Attribute(SE::ATTR_NAME_BOX_INDEX, Core::AttributeValue(std::string("3"))));
        controller->receive(enclosure);
        drive.reset(new Schema::PhysicalDrive("0", 0, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED));
        // Number 0 is the single drive of kHost, drives[0] in the model, whose carrier starts at
        // application 2.
        drive->Receive(Core::Attribute(PD::ATTR_NAME_DEVICE_NUMBER, Core::AttributeValue(std::string("0"))));
        controller->receive(drive);
    }
    // The operation runs without its filter being asked. SetUp never marks the PIC as present, so
    // the filter would refuse the enclosure, yet the writes in these tests are still sent.
    template <class Operation>
    Core::OperationReturn Perform(DevicePtr device, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operation());
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return device->perform(op);
    }
    // Folds a filter's answer into one string that a table can hold: the word available, or the
    // reason code. The comment is overwritten in either case, so text from an earlier call cannot
    // linger.
    template <class Operation>
    static std::string Verdict(DevicePtr device, std::string* comment = nullptr) {
        const Core::FilterReturn verdict = Operation().pFilter()->apply(device);
        if (comment)
            *comment = verdict.getValueFor(kComment);
        return verdict ? "available" : verdict.getValueFor(kReason);
    }
    static void Set(DevicePtr device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // The unit field of the last frame.
    std::uint16_t LastUnit() {
        Sim::BmicFrame frame;
        // The history must not be empty here, as back() would be undefined. A block that does not
        // decode gives 0xFFFF, whose high byte 0xFF cannot match the 0x01 that the caller expects.
        return Sim::BmicFrame::Decode(sim.Controllers().History().back().cdb, frame) ? frame.unit : 0xFFFF;
    }
    const Sim::Controller& Model() { return sim.Model().controllers[0]; }

    DevicePtr enclosure;
    DevicePtr drive;
};

TEST_F(ControllerImages, ThePicImageGoesWholeToItsBox) {
    const std::vector<unsigned char> image = ImageOf(Sim::FirmwareKind::Backplane, "VK-PIC", "9", 30000);
    Perform<Operations::WriteFlashBackplanePIC>(enclosure, FromMemory(image, "30000"));
    // Opcode 0x6C is 108, the one that kHost makes fail once. The top byte of the address is the
    // box index 3 and the next byte is 2, where the carrier write has 1. The 30000 bytes go in one
    // frame, not in pieces. The history is not cleared first, so SetUp must not send any
    // controller frame.
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0x03020000, 30000}}), Frames());
    EXPECT_EQ(3, Model().enclosures[3].options.picApplication) << "the fault answered: nothing changed";

    enclosure->Clear(SE::ATTR_NAME_BOX_INDEX);
    sim.Controllers().ClearHistory();
    // The single fault was used up by the first write. Only the address is of interest now, so the
    // result is not looked at.
    Perform<Operations::WriteFlashBackplanePIC>(enclosure, FromMemory(image, "30000"));
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0x00020000, 30000}}), Frames()) << "no box index: box 0";
}

TEST_F(ControllerImages, APicTakesTheVersionAndAFaultKeepsTheOldOne) {
    const std::vector<unsigned char> image = ImageOf(Sim::FirmwareKind::Backplane, "VK-PIC", "9", 2000);
    // The fault is armed again for this test, since every test gets a new fixture. The first write
    // meets it and the second, with the same image, does not.
    const Core::OperationReturn faulted = Perform<Operations::WriteFlashBackplanePIC>(enclosure, FromMemory(image, "2000"));
    EXPECT_FALSE(faulted);
    EXPECT_EQ(3, Model().enclosures[3].options.picApplication);
    const Core::OperationReturn result = Perform<Operations::WriteFlashBackplanePIC>(enclosure, FromMemory(image, "2000"));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // 9 is the version built into the image; it replaces the 3 from kHost.
    EXPECT_EQ(9, Model().enclosures[3].options.picApplication);
}

TEST_F(ControllerImages, TheCarrierIsAddressedByTheDeviceNumber) {
    const std::vector<unsigned char> image = ImageOf(Sim::FirmwareKind::Carrier, "", "5", 20000);
    const Core::OperationReturn result =
        Perform<Operations::WriteFlashDriveTrivexCarrier>(drive, FromMemory(image, "20000"));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // Device number 0 leaves the top byte of the address at 0, and the 1 below it marks the
    // carrier where the PIC write has 2.
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0x00010000, 20000}}), Frames());
    // Bytes 7 and 8 hold the length, high byte first: 0x4E is 78 and 0x20 is 32, so 78 * 256 + 32
    // = 20000. This checks the raw block without relying on the decoder.
    EXPECT_EQ(0x4E20, sim.Controllers().History().back().cdb[7] << 8 | sim.Controllers().History().back().cdb[8]);
    EXPECT_EQ(5, Model().drives[0].options.carrierApplication);

    // 300 is 0x012C and does not fit one byte. The low byte 0x2C goes into the top of the address
    // and the high byte 0x01 into the upper half of the unit field. kHost has no such drive, so
    // only the frame is checked.
    Set(drive, PD::ATTR_NAME_DEVICE_NUMBER, "300");
    sim.Controllers().ClearHistory();
    Perform<Operations::WriteFlashDriveTrivexCarrier>(drive, FromMemory(image, "20000"));
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0x2C010000, 20000}}), Frames());
    // Only the upper byte is compared, because only that byte carries part of the device number.
    EXPECT_EQ(0x0100, LastUnit() & 0xFF00);
}

// A text address would steer the copy to any memory: only a held image is
// taken. Sizes beyond the 16-bit length go nowhere either.
TEST_F(ControllerImages, TextAddressesThatWouldSteerMemoryAndSizesTheLengthCannotCarryAreRefusedBeforeSending) {
    // 65536 is 0x10000, one more than 16 bits can hold. The buffer really has that many bytes, so
    // the length is the only thing wrong with it.
    const std::vector<unsigned char> big(65536, 0);
    struct Case {
        Arguments arguments;
        const char* status;
        const char* named;
    };
    // The size is looked for first: with no arguments at all it is the one named, and a file name
    // does not stand in for it. In the last row the size is acceptable and the address is blamed,
    // because it was given as text.
    const Case cases[] = {
        {{}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_BUFFER_SIZE"},
        {{{"ATTR_NAME_FIRMWARE_FILE_NAME", Text("/tmp/x")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_BUFFER_SIZE"},
        {FromMemory(big, "65536"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BUFFER_SIZE"},
        {{{"ATTR_NAME_BUFFER_ADDRESS", Text("4096")}, {"ATTR_NAME_BUFFER_SIZE", Text("10")}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BUFFER_ADDRESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Both operations have run by the time the loop body checks the first result, since the
        // list is built before the loop starts.
        for (const Core::OperationReturn& result :
             {Perform<Operations::WriteFlashBackplanePIC>(enclosure, c.arguments),
              Perform<Operations::WriteFlashDriveTrivexCarrier>(drive, c.arguments)}) {
            EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
            EXPECT_EQ(c.named, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        }
        // The history is not cleared between rows, so a frame sent by any row fails this check for
        // that row and for those after it.
        EXPECT_TRUE(Frames().empty());
    }
    // The size argument decides how much is sent, not the length of the buffer, which is one byte
    // longer here.
    Perform<Operations::WriteFlashDriveTrivexCarrier>(drive, FromMemory(big, "65535"));
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0x00010000, 65535}}), Frames()) << "the largest length the frame carries";
}

// The size is read as a number (blanks, a sign, the leading digits); a size
// of 0 goes as one command of length 0.
TEST_F(ControllerImages, SizesAreReadAsNumbersAndZeroGoesAsOneEmptyCommand) {
    // These bytes are no firmware image, so the results are ignored and only the lengths in the
    // frames are compared.
    const std::vector<unsigned char> image(2000, 7);
    const struct {
        const char* size;
        // Reading stops at the first character that is no digit, so text without leading digits
        // counts as 0. The size is not refused here for being 0, unlike in the backplane NVRAM
        // write.
        unsigned int sent;
    } cases[] = {{" +2000", 2000}, {"2000 bytes", 2000}, {"0", 0}, {"none", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        sim.Controllers().ClearHistory();
        Perform<Operations::WriteFlashBackplanePIC>(enclosure, FromMemory(image, c.size));
        Perform<Operations::WriteFlashDriveTrivexCarrier>(drive, FromMemory(image, c.size));
        // The PIC frame comes first, then the carrier frame, in the order of the two calls. The
        // very first PIC write meets the one-time fault of kHost, but a failed command still
        // stands in the history.
        EXPECT_EQ((std::vector<Frame>{{0x6C, 0x03020000, c.sent}, {0x6C, 0x00010000, c.sent}}), Frames());
    }
}

TEST_F(ControllerImages, WhereThePicFlashIsOffered) {
    std::string comment;
    // The enclosure has no PIC attribute yet. An absent attribute is refused with the same reason
    // as an explicit FALSE, so only TRUE opens the operation.
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE,
              Verdict<Operations::WriteFlashBackplanePIC>(enclosure, &comment));
    EXPECT_EQ("The operation is only supported for when the backplane has PIC present.", comment);
    Set(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE, Verdict<Operations::WriteFlashBackplanePIC>(enclosure));
    Set(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
    EXPECT_EQ("available", Verdict<Operations::WriteFlashBackplanePIC>(enclosure));
    // The activation status is set on the controller although the filter is applied to the
    // enclosure, so the filter has to look at the parent. The PIC stays present, which leaves the
    // activation as the reason.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", Verdict<Operations::WriteFlashBackplanePIC>(enclosure));

    // Without a controller above it, the PIC test still comes first.
    DevicePtr alone(new Schema::StorageEnclosure(1, "SN", "E"));
    comment.clear();
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE,
              Verdict<Operations::WriteFlashBackplanePIC>(alone, &comment));
    EXPECT_EQ("The operation is only supported for when the backplane has PIC present.", comment);
    Set(alone, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
    // Once the PIC test passes, the missing controller shows, with a different reason code from
    // the one the PIC test gives.
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, Verdict<Operations::WriteFlashBackplanePIC>(alone));
}

TEST_F(ControllerImages, WhereTheCarrierFlashIsOffered) {
    struct Case {
        const char* family;
        const char* authentication;   // null: none
        const char* expected;
        const char* comment;
    };
    // Both texts are compared with the filter's comment character for character, so a change of
    // wording there has to be made here too.
    const char* const kFamily = "The operation is only supported for FW families OSTREL and JUVREL";
    const char* const kAuth = "The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati";
    // The third row fails on both counts, family and authentication, and expects the family
    // reason, so the family is tested first. Only the plain OK status passes: a status that is
    // absent, failed or NOT_APPLICABLE_OK is refused with the same reason and text.
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK, "available", ""},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK, "available", ""},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, nullptr, FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED,
         kFamily},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, nullptr,
         FR::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK, kAuth},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK,
         FR::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK, kAuth},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL,
         FR::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK, kAuth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + (c.authentication ? c.authentication : "-"));
        // The family belongs to the controller while the authentication status belongs to the
        // drive; the filter combines the two.
        Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, c.family);
        // Rows without a status need the attribute gone. Otherwise the OK left by the second row
        // would still be there in the fourth, which would come out as available.
        drive->Clear(PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS);
        if (c.authentication)
            Set(drive, PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, c.authentication);
        std::string comment;
        EXPECT_EQ(c.expected, Verdict<Operations::WriteFlashDriveTrivexCarrier>(drive, &comment));
        EXPECT_EQ(c.comment, comment);
    }
    // The last row left the drive with a failed authentication. Expecting the activation reason
    // shows that this test comes before the authentication test.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", Verdict<Operations::WriteFlashDriveTrivexCarrier>(drive));
}

} // namespace
