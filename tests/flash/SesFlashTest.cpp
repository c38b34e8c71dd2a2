// The SES firmware flash of one enclosure processor: the WRITE BUFFER
// pieces of each mode, the refusals before anything is sent, the wait for
// the processor and its search by WWID, location or redundant path, the
// offered tree and where the operation is offered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "flash/SESPinger.h"
#include "flash/WriteFlashSESFirmware.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace HBA = Interface::StorageMod::HostBusAdapter;
const char* const REASON = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
// The text logged when the wait runs out; its 375 seconds are the limit announced when the wait
// starts.
const char* const kWarning = "WARNING: Device did not answer ping after 375 seconds!";

const char* const kIom = "VJ25 IOM";

// One processor per behaviour: 1I is plain, 2I refuses its second WRITE BUFFER piece with sense
// key 5 and ASC 44, 3I stays away for 20 s after a reset and returns under another WWID, and 4I
// has two paths with the second, 2E box 7, active. 2I and 4I are both in box 2, so only the port
// tells their locations apart.
const std::string kHost = HostWith({
    Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010"),
    Sep(kIom, "1.00", "2I", 2, "5FE57A0000000020",
        R"("firmwareFaults": [{"opcode": 59, "chunk": 2, "senseKey": 5, "asc": 44}])"),
    Sep(kIom, "1.00", "3I", 3, "5FE57A0000000030", R"("resetAbsentMs": 20000, "resetWwid": "5FE57A00000000AA")"),
    Sep(kIom, "1.00", "4I", 2, "5FE57A0000000040", R"("paths": [{"port": "4I", "box": 2}, {"port": "2E", "box": 7}], "activePath": 1)"),
});

class SesFlash : public Fixture {
protected:
    SesFlash() : Fixture(kHost) {}

    // Status and family together make the operation available at the start; WhereItIsOffered then
    // takes them away one by one.
    void SetUp() override {
        Fixture::SetUp();
        Set(controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
        Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    }
    // Builds the arguments of a usual flash: the mode as decimal text, the address and size of the
    // image, and whatever the case adds. The image has to outlive the flash if only its address is
    // passed, so the tests keep it in a variable or in the full call expression.
    static Arguments Mode(const std::string& mode, const std::vector<unsigned char>& image, const Arguments& more = {}) {
        return With(With({{FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Text(mode)}}, FromMemory(image)), more);
    }
    // Makes a new operation for each call, so no argument of an earlier flash is left over in a
    // later one.
    Core::OperationReturn Flash(const std::string& port, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashSESFirmware());
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return SepAt(port)->perform(op);
    }
    static std::string Verdict(DevicePtr device) {
        const Core::FilterReturn verdict = Operations::WriteFlashSESFirmware().pFilter()->apply(device);
        return verdict ? "available" : verdict.getValueFor(REASON);
    }
    // Alters an enclosure of the first controller behind the operation's back, by its index in
    // kHost. The ASSERT leaves only this helper: after a failed change the calling test still runs
    // on.
    void ChangeEnclosure(std::size_t at, const std::function<void(Sim::Enclosure&)>& change) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            change(c.enclosures[at]);
            return Sim::Touched::Model;
        }, error)) << error;
    }
};

TEST_F(SesFlash, PiecesOfEachMode) {
    struct Case {
        const char* mode;
        std::uint32_t size;
        std::vector<WriteBuffer> sent;
        std::uint64_t pauses;
    };
    // A pause follows each full piece but not a shorter last one: 10000 bytes are 4096 + 4096 +
    // 1808 with two pauses, and 8192 bytes also have two although nothing comes after the second
    // piece. Mode 5 sends the image whole without a pause. Mode 239 sends its pieces as 0Eh and
    // then activates them with an empty 0Fh.
    const Case cases[] = {
        {"7", 10000, {{0, 7, 0, 4096}, {0, 7, 4096, 4096}, {0, 7, 8192, 1808}}, 2},
        {"7", 8192, {{0, 7, 0, 4096}, {0, 7, 4096, 4096}}, 2},
        {"1", 5000, {{0, 1, 0, 4096}, {0, 1, 4096, 904}}, 1},
        {"5", 5000, {{0, 5, 0, 5000}}, 0},
        {"239", 5000, {{0, 0x0E, 0, 4096}, {0, 0x0E, 4096, 904}, {0, 0x0F, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + ", " + std::to_string(c.size));
        // History, sleeps and log add up over the whole test, so each case starts them afresh to
        // count only its own.
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        log->Clear();
        const Core::OperationReturn result = Flash("1I", Mode(c.mode, Image(kIom, "2.00", c.size)));
        EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_EQ(c.sent, WriteBuffers());
        EXPECT_EQ(c.pauses, Slept(50));
        // The first pause, then found at the first search.
        EXPECT_EQ(2u, Slept(15000));
        EXPECT_TRUE(Logged("Flash started SCSI WRITE BUFFER - mode:0x"));
        EXPECT_TRUE(Logged("Waiting for device (max 375 seconds)"));
        EXPECT_TRUE(Logged("Flash succeeded"));
        EXPECT_EQ("2.00", Enclosure(0).firmware);
        EXPECT_EQ(UniqueId("1I"), result.getValueFor("ATTR_NAME_UNIQUE_ID"));
        // Back to the old version; otherwise the next case would find 2.00 there even if its own
        // flash had changed nothing.
        ChangeEnclosure(0, [](Sim::Enclosure& e) { e.firmware = "1.00"; });
    }
}

TEST_F(SesFlash, AFailedDeferredDownloadStopsBeforeTheActivation) {
    // The 10000 bytes would make three pieces. The fault hits the second, at offset 4096, so
    // neither the piece at 8192 nor the 0Fh may follow.
    const Core::OperationReturn result = Flash("2I", Mode("239", Image(kIom, "2.00", 10000)));
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY));
    // Sense values are reported as decimal text: the 44 given to the emulator comes back as "44".
    EXPECT_EQ("44", result.getValueFor(Status::ATTR_NAME_SCSI_ASC));
    EXPECT_EQ((std::vector<WriteBuffer>{{1, 0x0E, 0, 4096}, {1, 0x0E, 4096, 4096}}), WriteBuffers());
    EXPECT_EQ(0u, Slept(15000)) << "no wait after a failure";
    EXPECT_TRUE(Logged("Flash failed"));
    EXPECT_EQ("1.00", Enclosure(1).firmware);
}

TEST_F(SesFlash, TheActivationAloneAfterADeferredDownload) {
    // Mode 14 only stages the image. The version must still be 1.00 here, or the second flash
    // would prove nothing about the activation.
    ASSERT_TRUE(Flash("3I", Mode("14", Image(kIom, "3.00", 6000))));
    EXPECT_EQ("1.00", Enclosure(2).firmware) << "deferred";
    // Drops the two staging pieces and their sleeps, so that what is counted below belongs to the
    // activation.
    sim.Controllers().ClearHistory();
    sim.SimClock().ClearSleeps();
    // Mode 15 needs neither address nor size. A buffer ID of 9 is given on purpose, to show that
    // the activation ignores it and sends 0.
    const Core::OperationReturn result =
        Flash("3I", {{FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Text("15")}, {FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_ID, Text("9")}});
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    ASSERT_EQ(1u, WriteBuffers().size());
    // The history also holds commands other than WRITE BUFFER, so it is filtered by opcode 3Bh.
    // The count asserted above makes sure that the loop checks exactly one.
    for (const Sim::Command& c : sim.Controllers().History()) {
        if (!c.cdb.empty() && c.cdb[0] == 0x3B) {
            EXPECT_EQ((std::vector<std::uint8_t>{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}), c.cdb) << "buffer id 0";
        }
    }
    // Away 20 s under a new WWID: found by its port and box at the first search, 30 s on.
    EXPECT_EQ(2u, Slept(15000));
    // The wait ended because the processor was found, not because its time ran out.
    EXPECT_FALSE(Logged(kWarning));
    EXPECT_EQ("3.00", Enclosure(2).firmware);
}

TEST_F(SesFlash, RefusedBeforeAnythingIsSent) {
    const std::vector<unsigned char> image = Image(kIom, "2.00", 5000);
    // 2^24 bytes, one more than a 24-bit length can express (16777215).
    const std::vector<unsigned char> tooLarge(16777216, 0);
    struct Case {
        const char* what;
        Arguments arguments;
        const char* status;
        const char* argument;
    };
    // With nothing given the reply names the size, and only once an image is there does it name
    // the mode. A mode that is present but not accepted gives an invalid argument without a name,
    // hence the empty text. Modes are read as decimal, so "0x0E" is refused where "14" is
    // accepted. An address has to be an image in memory; digits as text are not taken for a
    // pointer.
    const Case cases[] = {
        {"nothing given", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FSEP::ATTR_NAME_BUFFER_SIZE},
        {"no mode", FromMemory(image), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE},
        {"hexadecimal mode", Mode("0x0E", image), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"unknown mode", Mode("6", image), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"transfer size 0", Mode("7", image, {{FSEP::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Text("0")}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FSEP::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {"image beyond 24 bits", Mode("5", tooLarge), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FSEP::ATTR_NAME_BUFFER_SIZE},
        {"text address", {{FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Text("7")}, {FSEP::ATTR_NAME_BUFFER_ADDRESS, Text("4096")},
                          {FSEP::ATTR_NAME_BUFFER_SIZE, Text("10")}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FSEP::ATTR_NAME_BUFFER_ADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Flash("1I", c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(c.argument, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        // Both the commands and the 15 s sleeps must be missing: a refusal neither reaches the
        // processor nor starts the wait for it.
        EXPECT_TRUE(WriteBuffers().empty());
        EXPECT_EQ(0u, Slept(15000));
    }
    EXPECT_EQ("1.00", Enclosure(0).firmware);
}

// Only the single-transfer mode bounds the whole image by its 24-bit length;
// pieces bound their own offsets: 16 MiB in 4096-byte pieces ends at offset
// FFF000h, one byte more needs an offset of 1000000h.
TEST_F(SesFlash, PiecedImagesAreBoundByTheOffsetOfTheirLastPiece) {
    // 4096 pieces of 4096 bytes, the last at 4095 * 4096 = 16773120.
    const std::vector<unsigned char> sixteen = Image(kIom, "2.00", 16777216);
    const Core::OperationReturn sent = Flash("1I", Mode("7", sixteen));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, sent.getValueFor(Status::ATTR_NAME_STATUS));
    // The emulator keeps only the latest commands: the last piece is enough.
    ASSERT_FALSE(WriteBuffers().empty());
    EXPECT_EQ((WriteBuffer{0, 7, 0xFFF000u, 4096}), WriteBuffers().back());
    // Without this the pieces of the accepted flash would still be there and hide whether the
    // refused one sent anything.
    sim.Controllers().ClearHistory();
    const std::vector<unsigned char> beyond = Image(kIom, "2.00", 16777217);
    // The first 4096 pieces would fit, yet none is sent: the last offset is judged before the
    // first piece goes out, so the processor is not left with part of an image.
    const Core::OperationReturn refused = Flash("1I", Mode("7", beyond));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, refused.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FSEP::ATTR_NAME_BUFFER_SIZE, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(WriteBuffers().empty());
}

// A transfer size is passed on unchanged, beyond the offered maximum and
// beyond the 24-bit field alike: a transfer the image does not fill sends
// it as one piece, which must fit that field itself.
TEST_F(SesFlash, TransferSizesGoOutUnchangedAndOnePieceCarriesASmallerImage) {
    // The tree offers at most 64512, but 70000 is used as given: 100000 bytes go out as 70000 +
    // 30000. For 16777216 and 4294967295 the image is smaller than the transfer, so the length
    // sent is that of the image, 5000 or 100000.
    const struct {
        const char* transfer;
        std::uint32_t size;
        std::vector<WriteBuffer> sent;
    } cases[] = {
        {"70000", 100000, {{0, 0x0E, 0, 70000}, {0, 0x0E, 70000, 30000}}},
        {"16777216", 5000, {{0, 0x0E, 0, 5000}}},
        {"4294967295", 100000, {{0, 0x0E, 0, 100000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transfer);
        sim.Controllers().ClearHistory();
        const std::vector<unsigned char> image = Image(kIom, "2.00", c.size);
        // Mode 14 leaves the running version alone, so unlike the activating tests no version has
        // to be put back between the cases.
        const Core::OperationReturn result =
            Flash("1I", Mode("14", image, {{FSEP::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Text(c.transfer)}}));
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(c.sent, WriteBuffers());
    }
    sim.Controllers().ClearHistory();
    // The same image passes in pieces of 4096. Here it fills one piece of 16777216 bytes, a length
    // that no longer fits 24 bits.
    const std::vector<unsigned char> sixteen = Image(kIom, "2.00", 16777216);
    const Core::OperationReturn refused =
        Flash("1I", Mode("14", sixteen, {{FSEP::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Text("16777216")}}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, refused.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FSEP::ATTR_NAME_BUFFER_SIZE, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(WriteBuffers().empty());
}

// An empty image sends no piece (239 then only its activation), mode 5 its
// one command of length 0; the size is read as a number (blanks, a sign,
// the leading digits).
TEST_F(SesFlash, AnEmptyImageSendsNoPieceAndSizesAreReadAsNumbers) {
    const std::vector<unsigned char> image = Image(kIom, "2.00", 5000);
    // "none" has no leading digits and counts as 0, like "0" itself; " +5000 bytes" gives 5000
    // because reading skips the blank and the sign and stops after the digits.
    const struct {
        const char* mode;
        const char* size;
        std::vector<WriteBuffer> sent;
    } cases[] = {
        {"7", "0", {}},
        {"1", "none", {}},
        {"239", "0", {{0, 0x0F, 0, 0}}},
        {"5", "0", {{0, 5, 0, 0}}},
        {"5", " +5000 bytes", {{0, 5, 0, 5000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + ", size " + c.size);
        sim.Controllers().ClearHistory();
        // The address is that of a 5000-byte image in every case. What is sent therefore follows
        // from the size argument alone.
        const Core::OperationReturn result =
            Flash("1I", With({{FSEP::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Text(c.mode)},
                              {FSEP::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))}},
                             {{FSEP::ATTR_NAME_BUFFER_SIZE, Text(c.size)}}));
        // Success is expected only where no command goes out. The other cases depend on the
        // processor's answer, such as to an activation with nothing staged, and check just the
        // command.
        if (c.sent.empty()) {
            EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        }
        EXPECT_EQ(c.sent, WriteBuffers());
        ChangeEnclosure(0, [](Sim::Enclosure& e) { e.firmware = "1.00"; });
    }
}

TEST_F(SesFlash, ThePingerFindsTheProcessorByWwidLocationOrRedundantPath) {
    // The pinger notes the identity of the processor as it is now; later pings look for that
    // record in the changed model.
    Operations::SESPinger first(SepAt("1I"));
    EXPECT_TRUE(first.belowController());
    EXPECT_EQ("5FE57A0000000010", first.identity().wwid);
    EXPECT_TRUE(first.Ping());
    // Port 1I and box 1 stay as they were, so the location still matches once the recorded WWID is
    // gone.
    ChangeEnclosure(0, [](Sim::Enclosure& e) { e.sasAddress = std::string("5FE57A00000000EE"); });
    EXPECT_TRUE(first.Ping()) << "a changed WWID, found by port and box";
    // The opposite order: first the port moves and the WWID still matches, then the WWID changes
    // too and nothing recorded is left to find.
    Operations::SESPinger second(SepAt("2I"));
    ChangeEnclosure(1, [](Sim::Enclosure& e) { e.port = "7I"; });
    EXPECT_TRUE(second.Ping()) << "a changed port, found by WWID";
    ChangeEnclosure(1, [](Sim::Enclosure& e) { e.sasAddress = std::string("5FE57A00000000EF"); });
    EXPECT_FALSE(second.Ping()) << "neither";

    // Set before the pinger is built, whose identity then holds the second path 2E box 7 besides
    // the usual data.
    Set(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    Operations::SESPinger redundant(SepAt("4I"));
    EXPECT_EQ("2E", redundant.identity().secondPort);
    EXPECT_EQ(7, redundant.identity().secondBox);
    // With the WWID gone only the location can match, and the active path is still the recorded 2E
    // box 7.
    ChangeEnclosure(3, [](Sim::Enclosure& e) { e.sasAddress = std::string("5FE57A00000000F0"); });
    EXPECT_TRUE(redundant.Ping()) << "by the active redundant path";
    // The active path is now 4I box 2. That is the place the processor was recorded at, but with a
    // second path in the record it is not enough.
    ChangeEnclosure(3, [](Sim::Enclosure& e) { e.activePath = 0; });
    EXPECT_FALSE(redundant.Ping()) << "not by the primary port once a second path was recorded";
}

TEST_F(SesFlash, TheTreeSharesOneAddressClass) {
    const Common::shared_ptr<Core::Capability> tree = Operations::WriteFlashSESFirmware().getCapabilityPtr(SepAt("1I"));
    // These are the parts that recur under several modes, in the notation of Shape; the expected
    // text is put together from them.
    const std::string transfer = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE(..64512)['4096'*!] ";
    const std::string address = "ATTR_NAME_BUFFER_ADDRESS[''] ";
    const std::string size = "ATTR_NAME_BUFFER_SIZE(..4294967295)['']";
    // Mode 5 differs from the others: it has no transfer size, and its image is limited to 64512
    // because it goes out as a single transfer. Mode 15 has nothing below it, as it takes no
    // image.
    EXPECT_EQ("ATTR_NAME_SCSI_WRITE_BUFFER_ID(..255)['0'*!] ATTR_NAME_SCSI_WRITE_BUFFER_MODE['1'[" + transfer + address +
                  size + "] '5'[" + address + "ATTR_NAME_BUFFER_SIZE(..64512)['']] '7'[" + transfer + address + size +
                  "] '14'[" + transfer + address + size + "] '239'[" + transfer + address + size + "] '15']",
              Shape(tree));
    // Borrowed pointers into the tree, valid as long as tree is held, which is to the end of the
    // test.
    std::vector<const Core::Capability*> addresses;
    Core::Capability::ChildIterator modes = tree->beginChild();
    // The first child is the buffer ID; the modes are the second. A change of that order breaks
    // this walk as well as the text above.
    ++modes;
    for (Core::Capability::ChildIterator m = (*modes)->beginChild(); m != (*modes)->endChild(); ++m)
        for (Core::Capability::ChildIterator a = (*m)->beginChild(); a != (*m)->endChild(); ++a)
            if ((*a)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME) == FSEP::ATTR_NAME_BUFFER_ADDRESS)
                addresses.push_back(a->get());
    // One address for each of the modes 1, 5, 7, 14 and 239.
    ASSERT_EQ(5u, addresses.size());
    // Compares the nodes by pointer: equal copies under each mode would pass the text comparison
    // above but fail here.
    for (const Core::Capability* a : addresses)
        EXPECT_EQ(addresses[0], a);
}

TEST_F(SesFlash, WhereItIsOffered) {
    EXPECT_EQ("available", Verdict(SepAt("1I")));
    struct Case {
        const char* name;
        const char* version;
        const char* expected;
    };
    // Each controller is tried right below its limit and at it: MDL045 at 2.48 and 2.49, MDL025 at
    // 1.71 and 1.72.
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, "2.48", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, "2.49", "available"},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, "1.71", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, "1.72", "available"},
    };
    // The family alone made the operation available above, so it would mask the name and version.
    controller->Clear(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        Set(controller, AC::ATTR_NAME_CONTROLLER_NAME, c.name);
        Set(controller, AC::ATTR_NAME_FIRMWARE_VERSION, c.version);
        EXPECT_EQ(c.expected, Verdict(SepAt("1I")));
    }
    // The controller is still at MDL025 with 1.72, which has just passed, so only the pending
    // activation can refuse.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", Verdict(SepAt("1I")));
    // Only one obstacle at a time, as the filter returns a single reason.
    controller->Clear(AC::ATTR_NAME_OFA_STATUS);
    Set(controller, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", Verdict(SepAt("1I")));

    // No storage system above: nothing to reach it through.
    DevicePtr alone(new Schema::SEP("0;0;0", false, ""));
    // This device does not come from the emulated host, so its type is set by hand; it is then a
    // processor like the others except for the missing parent.
    alone->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(SP::ATTR_VALUE_TYPE_SEP))));
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, Verdict(alone));
}

} // namespace
