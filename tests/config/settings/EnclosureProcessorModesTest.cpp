// Enclosure-processor zoning and configuration modes on the simulated
// host: what the reads publish for each pair of mode bytes, what the writes
// send and keep, and the refusals that send nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings/ReadSEPConfigurationMode.h"
#include "config/settings/ReadSEPZoning.h"
#include "config/settings/SEPSettingNames.h"
#include "config/settings/WriteSetSEPConfigurationMode.h"
#include "config/settings/WriteSetSEPZoning.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoverSEP.h"
#include "storage/schema/SEP.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace SM = Interface::StorageMod::SEP;
namespace CS = Interface::ConfigMod::SEP;
namespace Caps = Interface::ZELTMod::Capability;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

// One backplane of no box, its processor of the given model and firmware.
std::string Host(const std::string& model, const std::string& firmware) {
    // The JSON describes one controller with one drive and one boxless enclosure. The raw literal
    // is closed and reopened around model and firmware, which go in unescaped, so a quote or
    // backslash in either would break the JSON.
    return R"({"controllers": [
  {"serial": "S1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"}],
   "enclosures": [{"port": "1I", "box": 0, "boxless": true, "vendor": "VEK", "model": ")" + model +
           R"(", "firmware": ")" + firmware + R"("}]}]})";
}

// Finds the host's one enclosure processor before each test and keeps it in sep, so a test only
// sets mode bytes, performs operations and compares three things: the simulator's bytes, the
// commands sent and the attributes published. The default model is one that takes configuration
// modes; ZoningSep passes another pair to the same constructor.
class SepModes : public DiscoverySim::Test {
protected:
    // Both parameters need defaults because gtest constructs the fixture without arguments.
    explicit SepModes(const std::string& model = "ZB-8 Backplane", const std::string& firmware = "2.02")
        : DiscoverySim::Test(Host(model, firmware)) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DevicePtr controller = DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        // A failed ASSERT here ends SetUp and gtest then skips the test body, which is why the
        // tests use sep without checking it.
        ASSERT_TRUE(Run<Operations::DiscoverSEP>(controller));
        // A controller may have children of other kinds, so the processor is picked by its class.
        // A later match would replace an earlier one; this host describes a single enclosure.
        for (const DevicePtr& c : Children(controller))
            if (dynamic_cast<Schema::SEP*>(c.get()))
                sep = c;
        ASSERT_TRUE(sep.get());
        // Drops what discovery sent, so the history starts with the test's own commands.
        sim.Controllers().ClearHistory();
    }

    // A reference into the live simulator model: assigning through it changes what the processor
    // answers next, and reading it shows what a write really stored.
    Sim::EnclosureOptions& Modes() { return sim.Model().controllers[0].enclosures[0].options; }
    // The stored byte and the byte in effect are set independently, because zoning is judged from
    // the pair and not from either one.
    void SetModes(std::uint8_t stored, std::uint8_t current) {
        Modes().nvramConfigurationMode = stored;
        Modes().currentConfigurationMode = current;
    }

    // Takes ownership of raw, so callers pass a fresh new expression and the operation is freed on
    // return. Leaving out argument runs the operation with no argument at all, which is how the
    // missing-argument cases are made. When argument is given, value must not be null, since a
    // std::string is built from it.
    Core::OperationReturn Perform(Core::DeviceOperation* raw, const char* argument = nullptr, const char* value = nullptr) {
        Common::shared_ptr<Core::DeviceOperation> op(raw);
        if (argument != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(argument, Core::AttributeValue(std::string(value)))));
        return sep->perform(op);
    }

    // The same device serves every Perform of a test, so attributes published by one operation are
    // still there for the next. Several expectations rest on that carry-over.
    DevicePtr sep;
};

class ZoningSep : public SepModes {
protected:
    ZoningSep() : SepModes("QR12 SAS Encl", "3.10") {}
};

// The pairs put 0 and 2 in both positions. Only stored 2 with current 0 reads as on; 2 in both
// places reads as off, so a check of the stored byte alone would fail the second row.
TEST_F(ZoningSep, ZoningIsStoredModeTwoWithModeZeroInEffect) {
    const struct {
        std::uint8_t stored, current;
        const char* zoning;
    } cases[] = {{2, 0, CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE},
                 {2, 2, CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
                 {0, 0, CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
                 {0, 2, CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE}};
    // The first row publishes the "true" text, so the later rows also prove that a read replaces
    // an old value rather than merely leaving it out.
    for (const auto& c : cases) {
        SetModes(c.stored, c.current);
        ASSERT_TRUE(Perform(new Operations::ReadSEPZoning()));
        // The casts make gtest print the bytes as numbers; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(c.zoning, sep->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING)) << int(c.stored) << "," << int(c.current);
    }
    // The read went to the processor: byte 6 11h, two bytes asked.
    const Sim::Command& last = sim.Controllers().History().back();
    EXPECT_EQ(0x26, last.cdb[0]);
    EXPECT_EQ(0x11, last.cdb[6]);
    EXPECT_EQ(2, last.cdb[8]);
}

TEST_F(ZoningSep, ZoningWriteKeepsTheModeAndPublishesTheRequestedText) {
    EXPECT_TRUE(Perform(new Operations::WriteSetSEPZoning(), CS::ATTR_NAME_ENABLE_SEP_ZONING, CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE));
    // The requested mode is followed through three places: the byte the simulator stored, byte 2
    // of the command that carried it, and the text on the device.
    EXPECT_EQ(2, Modes().nvramConfigurationMode);
    EXPECT_EQ(2, sim.Controllers().History().back().cdb[2]);
    EXPECT_EQ(CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, sep->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING));

    // Any other text switches zoning off; a text that is not empty is kept as given.
    const struct {
        const char* value;
        const char* shown;
    } others[] = {{CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
                  {"ATTR_VALUE_ENABLE_SEP_ZONING_MAYBE", "ATTR_VALUE_ENABLE_SEP_ZONING_MAYBE"},
                  {"", "ATTR_VALUE_ENABLE_SEP_ZONING_MAYBE"}};
    // The rows depend on their order. The empty text sends mode 0 like the others but publishes
    // nothing, so the last row still shows the text left by the row before it.
    for (const auto& o : others) {
        // Starting each row from 2 makes the 0 expected below evidence of this row's write and not
        // a leftover.
        Modes().nvramConfigurationMode = 2;
        sim.Controllers().ClearHistory();
        EXPECT_TRUE(Perform(new Operations::WriteSetSEPZoning(), CS::ATTR_NAME_ENABLE_SEP_ZONING, o.value)) << o.value;
        // Must stop the test here, because back() on an empty history is undefined.
        ASSERT_FALSE(sim.Controllers().History().empty()) << o.value;
        EXPECT_EQ(0, sim.Controllers().History().back().cdb[2]) << o.value;
        EXPECT_EQ(0, Modes().nvramConfigurationMode) << o.value;
        EXPECT_EQ(o.shown, sep->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING)) << o.value;
    }

    sim.Controllers().ClearHistory();
    // Without the argument the operation names what is missing, sends nothing and leaves the
    // published text of the last row alone.
    const Core::OperationReturn result = Perform(new Operations::WriteSetSEPZoning());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(CS::ATTR_NAME_ENABLE_SEP_ZONING, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sim.Controllers().History().empty());
    EXPECT_EQ("ATTR_VALUE_ENABLE_SEP_ZONING_MAYBE", sep->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING));
}

TEST_F(ZoningSep, AFailedZoningWriteStillKeepsTheRequestedValue) {
    sim.Controllers().ResetConditions();
    // Enough pending unit attentions to make the operation fail. The stored byte stays 0 while the
    // device already shows the requested text, so after a write that text reports the request and
    // not the processor's state.
    sim.Model().controllers[0].unitAttentions = 100;
    const Core::OperationReturn result =
        Perform(new Operations::WriteSetSEPZoning(), CS::ATTR_NAME_ENABLE_SEP_ZONING, CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
    EXPECT_FALSE(result);
    EXPECT_EQ(CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, sep->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING));
    EXPECT_EQ(0, Modes().nvramConfigurationMode);
}

// No read has run, so sep has no zoning attribute. Off is then marked as current, while on carries
// the default mark whatever the state.
TEST_F(ZoningSep, ZoningCapabilityDefaultsOnWithOffCurrentWhenUnread) {
    Operations::WriteSetSEPZoning op;
    Common::shared_ptr<Core::Capability> cls =
        op.getCapabilityPtr(sep)->findChildCapabilityClass(CS::ATTR_NAME_ENABLE_SEP_ZONING, false);
    ASSERT_TRUE(cls.get());
    ASSERT_EQ(2u, cls->size());
    Common::shared_ptr<Core::Capability> on = cls->findInstanceAttribute(CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
    Common::shared_ptr<Core::Capability> off = cls->findInstanceAttribute(CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE);
    ASSERT_TRUE(on.get() && off.get());
    EXPECT_TRUE(on->hasAttribute(Caps::ATTR_NAME_DEFAULT_VALUE));
    EXPECT_FALSE(on->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE));
    EXPECT_TRUE(off->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE));
}

TEST_F(ZoningSep, OnlyTheSupportTestOfEachFamilyOffersIt) {
    EXPECT_TRUE(Operations::ReadSEPZoning().pFilter()->apply(sep));
    EXPECT_TRUE(Operations::WriteSetSEPZoning().pFilter()->apply(sep));
    // The two families exclude each other on this model: the zoning filters above accept it, the
    // configuration-mode filter calls it not applicable.
    const Core::FilterReturn modes = Operations::ReadSEPConfigurationMode().pFilter()->apply(sep);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, modes.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // Overwrites the discovered revision 3.10 on the device only. The model is unchanged and
    // passed above, so the refusal that follows comes from the firmware alone.
    sep->Receive(Core::Attribute(SM::ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue(std::string("3.05"))));
    const Core::FilterReturn old = Operations::WriteSetSEPZoning().pFilter()->apply(sep);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, old.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // Devices of another type are not judged.
    EXPECT_TRUE(Operations::ReadSEPZoning().pFilter()->apply(FirstController()));
}

TEST_F(SepModes, ConfigurationModeReadPublishesKnownBytesOnly) {
    SetModes(5, 3);
    ASSERT_TRUE(Perform(new Operations::ReadSEPConfigurationMode()));
    EXPECT_EQ(SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5, sep->getValueFor(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE));
    EXPECT_EQ(SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_3, sep->getValueFor(SM::ATTR_NAME_CURRENT_CONFIGURATION_MODE));
    // The two bytes are judged separately. Stored 9 has no text, so the 5 of the first read stays,
    // while current 1 is known and replaces 3.
    SetModes(9, 1);
    ASSERT_TRUE(Perform(new Operations::ReadSEPConfigurationMode()));
    EXPECT_EQ(SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5, sep->getValueFor(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE));
    EXPECT_EQ(SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1, sep->getValueFor(SM::ATTR_NAME_CURRENT_CONFIGURATION_MODE));
    // A failed read leaves what the last one published.
    sim.Controllers().ResetConditions();
    sim.Model().controllers[0].unitAttentions = 100;
    EXPECT_FALSE(Perform(new Operations::ReadSEPConfigurationMode()));
    EXPECT_EQ(SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1, sep->getValueFor(SM::ATTR_NAME_CURRENT_CONFIGURATION_MODE));
}

TEST_F(SepModes, ConfigurationModeWriteSendsTheModeAndUnknownTextsAsModeZero) {
    EXPECT_TRUE(Perform(new Operations::WriteSetSEPConfigurationMode(), CS::ATTR_NAME_CONFIGURATION_MODE, CS::ATTR_VALUE_CONFIGURATION_MODE_2));
    // Refers to an entry of the history, so it is used only before ClearHistory below.
    const Sim::Command& write = sim.Controllers().History().back();
    EXPECT_EQ(0x27, write.cdb[0]);
    EXPECT_EQ(2, write.cdb[2]);
    EXPECT_EQ(0x10, write.cdb[6]);
    EXPECT_EQ(2, Modes().nvramConfigurationMode);
    // Unlike the zoning write, this one publishes nothing on the device, even though the simulator
    // already holds mode 2.
    EXPECT_FALSE(sep->hasAttribute(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE)) << "shown after the next read";

    sim.Controllers().ClearHistory();
    Core::OperationReturn result = Perform(new Operations::WriteSetSEPConfigurationMode());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(CS::ATTR_NAME_CONFIGURATION_MODE, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sim.Controllers().History().empty());
    EXPECT_EQ(2, Modes().nvramConfigurationMode);

    // The stored byte is still 2 from the first write, so the 0 checked below can only come from
    // this one.
    EXPECT_TRUE(Perform(new Operations::WriteSetSEPConfigurationMode(), CS::ATTR_NAME_CONFIGURATION_MODE,
                        "ATTR_VALUE_CONFIGURATION_MODE_8"));
    ASSERT_FALSE(sim.Controllers().History().empty());
    EXPECT_EQ(0, sim.Controllers().History().back().cdb[2]);
    EXPECT_EQ(0, Modes().nvramConfigurationMode);
}

// The first pass has no stored mode on the device and expects mode 0 as current; the second gives
// it stored mode 6. The default mark stays on mode 0 in both.
TEST_F(SepModes, TheStoredModeIsCurrentAndModeZeroTheDefault) {
    Operations::WriteSetSEPConfigurationMode op;
    const char* const modes[] = {CS::ATTR_VALUE_CONFIGURATION_MODE_0, CS::ATTR_VALUE_CONFIGURATION_MODE_6};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            sep->Receive(Core::Attribute(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE,
                                         Core::AttributeValue(std::string(SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6))));
        // Built anew in each pass, because the marks follow the attributes sep holds at that
        // moment.
        Common::shared_ptr<Core::Capability> cls =
            op.getCapabilityPtr(sep)->findChildCapabilityClass(CS::ATTR_NAME_CONFIGURATION_MODE, false);
        ASSERT_TRUE(cls.get());
        ASSERT_EQ(8u, cls->size());
        int current = 0;
        // Counting the marks shows that the current mark moves to mode 6 instead of being added
        // beside the one on mode 0.
        for (Core::Capability::ChildIterator c = cls->beginChild(); c != cls->endChild(); ++c)
            current += (*c)->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE) ? 1 : 0;
        EXPECT_EQ(1, current);
        EXPECT_TRUE(cls->findInstanceAttribute(modes[pass])->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE)) << pass;
        EXPECT_TRUE(cls->findInstanceAttribute(CS::ATTR_VALUE_CONFIGURATION_MODE_0)->hasAttribute(Caps::ATTR_NAME_DEFAULT_VALUE));
    }
}

} // namespace
