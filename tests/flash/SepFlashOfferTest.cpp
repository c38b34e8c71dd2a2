// Where the enclosure processor flash is offered and what it offers: the
// filter's reasons by storage system, processor checks and controller
// firmware rules, and the capability trees below a controller, an adapter
// and on one processor.

#include <gtest/gtest.h>

#include <string>

#include "core/Filter.h"
#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;
namespace Caps = Interface::ZELTMod::Capability;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
// A refused FilterReturn carries its reason under this attribute, and Verdict reads it from there.
const char* const REASON = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

const char* const kIom = "VJ25 IOM";   // PRODUCT_ID_PN53

// Two processors of a reset-capable product and one below its product's minimum.
const std::string kHost = HostWith({
    Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010"),
    Sep(kIom, "1.00", "2I", 2, "5FE57A0000000020"),
    Sep("VJ12 IOM", "1.10", "3I", 3, "5FE57A0000000030"),
});

// The option strings are compared as whole text with what Shape prints, so the order of the values
// and the marks behind them are part of the expectation.
const std::string kResetOptions = "ATTR_NAME_RESET_SEP['ATTR_VALUE_RESET_SEP_TRUE' 'ATTR_VALUE_RESET_SEP_FALSE'*]";
const std::string kHotplugOptions =
    "ATTR_NAME_DISABLE_HOTPLUG_EVENTS['ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE'* 'ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE']";
// The upper bound in (0..2) is the number of processors that can be flashed, here 1I and 2I; 3I is
// below its minimum and does not count. Tests with a single offered processor replace the range
// with (0..1).
const std::string kTail = "ATTR_NAME_FIRMWARE_FILE_NAME[''*] ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE(0..2)['0'*] "
                          "ATTR_NAME_FLASH_TYPE['ATTR_VALUE_FLASH_TYPE_SERIAL'*! 'ATTR_VALUE_FLASH_TYPE_PARALLEL']";

class SepOffer : public Fixture {
protected:
    SepOffer() : Fixture(kHost) {}

    // The base SetUp runs first because it provides the controller that is changed here. A good
    // status and a known family make "available" the starting verdict, so a refusal in a test
    // comes from what that test changes.
    void SetUp() override {
        Fixture::SetUp();
        Set(controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
        Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    }
    // Turns both outcomes into one string: "available" is this test's own word for a pass,
    // otherwise the text is the reason attribute. A filter is built for each call, so no verdict
    // depends on an earlier one.
    static std::string Verdict(DevicePtr device) {
        const Core::FilterReturn verdict = Operations::makeWriteFlashSEPFirmwareFilter()->apply(device);
        return verdict ? "available" : verdict.getValueFor(REASON);
    }
    std::string Tree(DevicePtr device) { return Shape(Operations::WriteFlashSEPFirmware().getCapabilityPtr(device)); }
};

TEST_F(SepOffer, ControllerFirmwareRules) {
    struct Case {
        const char* name;
        const char* family;     // null: none
        const char* version;    // null: none
        const char* expected;
    };
    // For MDL025 without a family the limit lies at 1.72: 1.71 is refused. A family takes
    // precedence over the name, since the same 1.71 passes with MILTROVA. Where a minimum applies,
    // as for OMBRIX or for MDL025 alone, a missing version is refused like one that is too old;
    // TEVRIN passes without a version.
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, nullptr, "1.72", "available"},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, nullptr, "1.71", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, "1.71", "available"},
        {"", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE, "1.94", "available"},
        {"", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, "0.01", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {"", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, "0.01", "available"},
        {"", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, nullptr, "available"},
        {"", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, nullptr, FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, nullptr, nullptr, FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.family ? c.family : "-") + " " + (c.version ? c.version : "-"));
        Set(controller, AC::ATTR_NAME_CONTROLLER_NAME, c.name);
        // Both attributes are removed before each row, because a null in the table means absent
        // and not unchanged. Otherwise the TEVRIN row would still see the 0.01 of the row before
        // it, and the last row would be judged by the OMBRIX family instead of by its name. The
        // name needs no clearing, as every row sets it, if only to an empty text.
        controller->Clear(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
        controller->Clear(AC::ATTR_NAME_FIRMWARE_VERSION);
        if (c.family)
            Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, c.family);
        if (c.version)
            Set(controller, AC::ATTR_NAME_FIRMWARE_VERSION, c.version);
        EXPECT_EQ(c.expected, Verdict(controller));
        EXPECT_EQ(c.expected, Verdict(SepAt("1I"))) << "a processor is judged by its controller as well";
    }
}

// Walks through the refusals one at a time. Each cause is undone or replaced before the next is
// set, so that a verdict has a single explanation.
TEST_F(SepOffer, ProcessorsAndTheStorageSystemFirst) {
    EXPECT_EQ("available", Verdict(controller)) << "one processor below passes";
    EXPECT_EQ("available", Verdict(SepAt("2I")));
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION, Verdict(SepAt("3I")));

    // The switch is a global that outlives this test, so its value is kept and put back. It has to
    // be off here because, with it on, an unknown product id falls back to the generic row and the
    // processor would count as flashable. The check in between is an EXPECT, which does not leave
    // the test, so the restore is still reached when it fails.
    const bool saved = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash;
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = false;
    // The id is padded with blanks to 16 characters, the form in which a processor reports it and
    // the table is searched.
    Set(SepAt("3I"), SP::ATTR_NAME_PRODUCT_ID, "VJ99 IOM        ");
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE, Verdict(SepAt("3I")));
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = saved;

    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", Verdict(SepAt("1I"))) << "pending counts as running";
    // Without this the pending OFA state would still be set during the next check, and it would be
    // unclear which of the two causes was reported.
    controller->Clear(AC::ATTR_NAME_OFA_STATUS);
    Set(controller, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", Verdict(controller));

    // A processor with no storage system above it.
    DevicePtr alone(new Schema::SEP("0;0;0", false, ""));
    // Product and revision are those that pass for the processor at 1I, so the refusal can only
    // come from the missing storage system.
    alone->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(SP::ATTR_VALUE_TYPE_SEP))));
    alone->Receive(Core::Attribute(SP::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(std::string(PRODUCT_ID_PN53))));
    alone->Receive(Core::Attribute(SP::ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue(std::string("1.00"))));
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, Verdict(alone));
}

TEST_F(SepOffer, ControllerTreeOffersCompleteProductsAndTheirProcessors) {
    // The options hang below the product value itself, so they are nested in its brackets instead
    // of standing beside it at the top level.
    const std::string product = "'" + std::string(PRODUCT_ID_PN53) + "'[" + kResetOptions + " " + kHotplugOptions + "]";
    // The id of 3I is missing because it is below its minimum, and its product is not listed
    // either. 'UNKNOWN' does not stand for it: the adapter test below gets the same entry with one
    // processor of a known product.
    EXPECT_EQ("ATTR_NAME_PRODUCT_ID[" + product + " 'UNKNOWN'] ATTR_NAME_UNIQUE_ID['" + UniqueId("1I") + "' '" +
                  UniqueId("2I") + "'] " + kTail,
              Tree(controller));
    // On a single processor there is nothing to select, so product, unique id and the parallel
    // settings are gone and the options move to the top level.
    EXPECT_EQ("ATTR_NAME_FIRMWARE_FILE_NAME[''*] " + kResetOptions + " " + kHotplugOptions, Tree(SepAt("1I")));
    EXPECT_EQ("ATTR_NAME_FIRMWARE_FILE_NAME[''*]", Tree(SepAt("3I"))) << "no options outside the four products";

    // One processor of the product below its minimum: the product is not offered.
    Set(SepAt("2I"), SP::ATTR_NAME_PRODUCT_ID, "VJ12 IOM        ");
    // Product and revision change together: 1.10 is already too low for this product at 3I, so
    // 1.00 is refused as well and 2I leaves the offer.
    Set(SepAt("2I"), SP::ATTR_NAME_FIRMWARE_REVISION, "1.00");
    // Only 1I is left to flash, which lowers the upper bound of the parallel count from 2 to 1.
    std::string tail = kTail;
    tail.replace(tail.find("(0..2)"), 6, "(0..1)");
    EXPECT_EQ("ATTR_NAME_PRODUCT_ID['" + std::string(PRODUCT_ID_PN53) + "'[" + kResetOptions + " " + kHotplugOptions +
                  "] 'UNKNOWN'] ATTR_NAME_UNIQUE_ID['" + UniqueId("1I") + "'] " + tail,
              Tree(controller));
}

// The same processors behind a CSMI adapter, in an enclosure.
const char* const kAdapterHost = R"({"controllers": [
  {"serial": "HB1", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "driver": "mpt2sas", "transport": "csmi",
   "pci": {"vendor": 65111, "device": 31234, "subvendor": 65112, "subdevice": 12289, "address": "0000:07:00.0"},
   "csmiNode": 0, "expander": {},
   "enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK", "model": "VJ25 IOM", "serial": "BP01", "firmware": "1.00",
                   "sasAddress": "5FE57A00000000A0"}],
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "AD01"}]}]})";

// Builds the device tree by running the discoveries itself, since the processor here hangs below
// an enclosure of an adapter and not below a RAID controller.
class SepAdapterOffer : public DiscoverySim::Test {
protected:
    SepAdapterOffer() : DiscoverySim::Test(kAdapterHost) {}
    // Discovery goes from the top down, and each step runs on a device the step before it found:
    // adapter, enclosure, processor. A failed ASSERT ends SetUp, and the test body is then not run
    // with empty pointers.
    void SetUp() override {
        DiscoverySim::Test::SetUp();
        ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
        adapter = Below(root, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA).front();
        ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(adapter));
        DevicePtr box = Below(adapter, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE).front();
        ASSERT_TRUE(Run<Operations::DiscoverSEP>(box));
        std::vector<DevicePtr> found = Below(adapter, SP::ATTR_VALUE_TYPE_SEP);
        ASSERT_EQ(1u, found.size());
        sep = found.front();
        // Drops the commands of the discovery, so that the loop at the end of the test judges only
        // what the flash sent.
        sim.Controllers().ClearHistory();
    }
    DevicePtr adapter, sep;
};

TEST_F(SepAdapterOffer, AdapterTreeHasNoHotplugOptionAndTheFlashPausesTheProcessorItself) {
    const std::string id = sep->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    std::string tail = kTail;
    tail.replace(tail.find("(0..2)"), 6, "(0..1)");
    // The product carries the reset options alone; the hotplug options that the controller tree
    // shows next to them are absent.
    EXPECT_EQ("ATTR_NAME_PRODUCT_ID['" + std::string(PRODUCT_ID_PN53) + "'[" + kResetOptions + "] 'UNKNOWN'] ATTR_NAME_UNIQUE_ID['" +
                  id + "'] " + tail,
              Shape(Operations::WriteFlashSEPFirmware().getCapabilityPtr(adapter)));
    EXPECT_EQ("available", Operations::makeWriteFlashSEPFirmwareFilter()->apply(adapter) ? "available" : "refused");

    const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(Sim::FirmwareKind::Sep, "VJ25 IOM", "2.00", 5000);
    const std::vector<unsigned char> image(bytes.begin(), bytes.end());
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashSEPFirmware());
    // The operation is performed on the adapter, so the unique id has to name the target. The size
    // is passed as text and must match the 5000 bytes built above. No reset argument is given, yet
    // the new revision is expected to run afterwards: leaving it out means the processor is reset.
    for (const auto& a : std::vector<std::pair<std::string, Core::AttributeValue>>{
             {FSEP::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))},
             {FSEP::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("5000"))},
             {"ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)}})
        op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                        Core::DeviceOperation::NamedValue(a.first, a.second)));
    const Core::OperationReturn result = adapter->perform(op);
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const Sim::Controller& hba = sim.Model().controllers[0];
    EXPECT_EQ("2.00", hba.enclosures[0].firmware);
    EXPECT_TRUE(hba.background.devices.empty()) << "paused and resumed again by CSMI";
    // 0x98 and 0x99 are the pair of controller frames that surrounds a flash below a RAID
    // controller. Neither may appear here. Decode fails for commands that are no such frame, and
    // these pass.
    for (const Sim::Command& c : sim.Controllers().History()) {
        Sim::BmicFrame frame;
        EXPECT_FALSE(Sim::BmicFrame::Decode(c.cdb, frame) && (frame.opcode == 0x98 || frame.opcode == 0x99));
        // An empty command block counts as 0, which keeps the index access within bounds.
        EXPECT_NE(0x02, c.cdb.empty() ? 0 : c.cdb[0]) << "no rescan below an adapter";
    }
}

} // namespace
