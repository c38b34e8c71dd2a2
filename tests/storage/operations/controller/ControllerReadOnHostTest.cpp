// Publishers that send their own commands, on a controller of the simulated
// host: SSD caching with the cache RAM sense, power modes, the abnormal
// logical drive check and the reboot reasons with the out-of-band interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/ReaderCommands.h"
#include "storage/schema/ModRoot.h"
#include "tests/command/CissSimHost.h"
#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

using namespace Fixtures;
namespace AC = Interface::StorageMod::ArrayController;

// One controller on the host, with the scenario's further fields.
class OnHost : public CissSim::Test {
public:
    // The fields text is pasted into the controller's JSON object right after the transport, so it
    // has to begin with a comma and close its own brackets. An empty string gives a controller
    // with the serial, product id and transport alone.
    explicit OnHost(const std::string& fields)
        : CissSim::Test(CissSim::ScenarioOf(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "transport": "ciss")" +
                                            fields + "}]}")) {}
    // gtest declares TestBody pure virtual, so an empty one is needed to create OnHost as a plain
    // local object. The checks are in the body handed to onHost.
    void TestBody() override {}

    // The order matters: the base sets up the simulated host, then the controller is added to a
    // new root, and the history is cleared last. Sent() and At() therefore see only commands
    // issued by the test body.
    void SetUp() override {
        CissSim::Test::SetUp();
        root = Schema::ModRoot::Create();
        controller = Fixtures::OnCiss();
        root->receive(Schema::DevicePtr(controller));
        sim.Controllers().ClearHistory();
    }

    // The BMIC opcodes sent, with the block number's low byte for EEh.
    std::vector<unsigned int> opcodes() {
        // Byte 6 of the CDB is taken as the opcode, and a CDB shorter than seven bytes is listed
        // as 0 instead of being skipped, so the result has one entry per command. EEh is shifted
        // up to make room for byte 5: EEh with block number 1 becomes EE01h.
        std::vector<unsigned int> out;
        for (std::size_t i = 0; i < Sent(); ++i) {
            const std::vector<std::uint8_t>& cdb = At(i).cdb;
            const unsigned int opcode = cdb.size() >= 7 ? cdb[6] : 0;
            out.push_back(opcode == 0xEE ? (opcode << 8) | cdb[5] : opcode);
        }
        return out;
    }
    std::string value(const char* name) { return controller->getValueFor(name); }
    // The block numbers of the out-of-band senses (80h) sent, in order.
    std::vector<std::uint32_t> outOfBandSenses() {
        // Bytes 2 to 5 form the block number, high byte first, so 00 06 00 00 gives 00060000h. The
        // first byte is widened to unsigned before its shift by 24, because a value of 80h or more
        // would not fit a signed int there. Commands with another opcode are left out, so the
        // result can be shorter than Sent().
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < Sent(); ++i) {
            const std::vector<std::uint8_t>& cdb = At(i).cdb;
            if (cdb.size() >= 7 && cdb[6] == 0x80)
                out.push_back((std::uint32_t(cdb[2]) << 24) | (cdb[3] << 16) | (cdb[4] << 8) | cdb[5]);
        }
        return out;
    }

    Schema::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// Runs one case on a fresh host.
template <typename Body>
void onHost(const std::string& fields, Body body) {
    // gtest does not drive this fixture, so SetUp and TearDown are called by hand. A failing
    // ASSERT inside the body returns from the lambda only, which means TearDown still runs and the
    // next case gets a new host.
    OnHost t(fields);
    t.SetUp();
    body(t);
    t.TearDown();
}

TEST(SSDCachingOnHost, ValidDataLengthGivesTheAlgorithmEntries) {
    // Each pair is the valid length of the cache RAM data and the number of algorithm entries
    // expected. The numbers fit 9 leading bytes and 7 per entry, with at most four entries: 30
    // gives (30 - 9) / 7 = 3, 15 is one byte short of the first entry, and 60 still gives 4.
    const std::pair<unsigned int, unsigned int> cases[] = {{37, 4}, {30, 3}, {16, 1}, {15, 0}, {9, 0}, {60, 4}};
    for (const auto& k : cases) {
        onHost(R"(, "cache": {"ramValidLength": )" + std::to_string(k.first) + R"(, "ramUsed": 4096, "ramAvailable": 65536})",
               [&](OnHost& t) {
                   RACI::Identify id = Identify();
                   // With no feature pages the support comes from identify bytes 6 and 7, so they
                   // must announce SSD caching here before the RAM sense can add anything.
                   Id(id).setAt(ID::pbFeaturesSupported, 6, 0x1F);
                   Id(id).setAt(ID::pbFeaturesSupported, 7, 2);
                   RACI::publishLUCacheSupport(*t.controller, id, Pages({}), false);
                   // The used and available sizes are expected even at length 9, where no
                   // algorithm entry fits.
                   EXPECT_EQ(t.value(AC::ATTR_NAME_SSD_CACHING_MEMORY_USED), "4096");
                   EXPECT_EQ(t.value(AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE), "65536");
                   // An entry is published whole or not at all. At length 16 the three ALGO0
                   // attributes exist and those of ALGO1 to ALGO3 must be absent.
                   for (unsigned int n = 0; n < 4; ++n) {
                       const std::string stem = "ATTR_NAME_SSD_CACHING_ALGO" + std::to_string(n) + "_";
                       for (const char* tail : {"TYPE", "FIXED_HEADER_SIZE", "MAXDATAVOL_BITS"})
                           EXPECT_EQ(t.controller->hasAttribute(stem + tail), n < k.second)
                               << k.first << " " << stem << tail;
                   }
               });
    }
}

// Page 9 sub-page 1 with the bitmap 07h, survival flag 03h and sub-command
// bitmap 08h, its length saying how many of them count.
TEST(PowerModeOnHost, PageLengthDecidesWhatIsRead) {
    // The values are picked for their edges: a board power of all ones, a configured mode 3 that
    // has no text, and warnings 112, which is 70h and sets bits 4, 5 and 6. Thresholds 2 sets bit
    // 1, the one that enables survival mode.
    const std::string power =
        R"(, "power": {"boardPower": 4294967295, "operational": 4, "configured": 3, "warnings": 112, "thresholds": 2, "defaultMode": 2})";
    struct Case {
        unsigned short length;
        const char* supported;
        const char* survival;
        std::vector<unsigned int> sent;
        const char* defaultMode;   // "" none
    };
    // The page bytes are the same in each row and only the stated length grows. Length 1 admits
    // the mode bitmap and starts the EDh and EE01h senses, length 2 adds the survival flag, and
    // length 3 adds the sub-command bitmap, whose 08h leads to the EE03h sense and so to another
    // default mode.
    const Case cases[] = {
        {0, "ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_FALSE", {}, ""},
        {1, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_FALSE", {0xED, 0xEE01},
         "ATTR_VALUE_POWER_MODE_PERFORMANT"},
        {2, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE", {0xED, 0xEE01},
         "ATTR_VALUE_POWER_MODE_PERFORMANT"},
        {3, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE", {0xED, 0xEE01, 0xEE03},
         "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
    };
    for (const Case& k : cases) {
        onHost(power, [&](OnHost& t) {
            RACI::publishPowerMode(*t.controller, Identify(), Pages({{9, 1, k.length, {0x07, 0x03, 0x08}}}), true);
            // The vectors are compared whole, so the order of the commands is checked as well as
            // their number.
            EXPECT_EQ(t.opcodes(), k.sent) << k.length;
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_SUPPORTED), k.supported) << k.length;
            EXPECT_EQ(t.value(AC::ATTR_NAME_SURVIVAL_MODE_SUPPORTED), k.survival) << k.length;
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_DEFAULT), k.defaultMode) << k.length;
            // With length 0 nothing was sensed, so the checks below do not apply. The return
            // leaves the lambda, and the loop goes on with the next length.
            if (k.length == 0)
                return;
            // A board power of 4294967295, all 32 bits set, is published as 0 and not as a huge
            // number.
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_CONSUMPTION), "0") << k.length;
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_OPERATIONAL), "ATTR_VALUE_POWER_MODE_PERFORMANT");
            // Mode code 4 has a text while code 3 has none, so the configured mode is left out
            // rather than published empty.
            EXPECT_FALSE(t.controller->hasAttribute(AC::ATTR_NAME_POWER_MODE_CONFIGURED));
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT),
                      "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS");
            if (k.length >= 2) {
                // Configurable, not always enabled: the threshold bit enables it.
                EXPECT_TRUE(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE));
                EXPECT_TRUE(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED));
            }
        });
    }
}

TEST(PowerModeOnHost, SurvivalFollowsTheThresholdBit) {
    // The page is the same in both runs and only thresholds changes, so the enabled state can come
    // only from bit 1 of that value. The page length of 2 leaves out the sub-command bitmap, and
    // the default mode is then performant.
    for (unsigned int thresholds : {0u, 2u}) {
        onHost(R"(, "power": {"thresholds": )" + std::to_string(thresholds) + "}", [&](OnHost& t) {
            RACI::publishPowerMode(*t.controller, Identify(), Pages({{9, 1, 2, {0x02, 0x03}}}), true);
            EXPECT_EQ(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED), thresholds == 2);
            EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_DEFAULT), "ATTR_VALUE_POWER_MODE_PERFORMANT");
        });
    }
}

// The default mode falls back by the support bits when its code has no
// text; the reboot warning by bits 0, 4, 5 and 6.
TEST(PowerModeOnHost, DefaultFallbackAndRebootWarning) {
    struct Case {
        unsigned char bitmap;
        unsigned int defaultMode, warnings;
        const char* defaultText;
        const char* warning;
        bool temperature;
    };
    // Code 3 has no text, so bitmap 07h falls back to low automated and 03h to performant; code 9
    // with 02h falls back to low. Code 4 has a text of its own, which is used although the bitmap
    // is 04h.
    const Case cases[] = {
        {0x07, 3, 0x30, "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED", false},
        {0x03, 3, 0x01, "ATTR_VALUE_POWER_MODE_PERFORMANT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON", false},
        {0x02, 9, 0x23, "ATTR_VALUE_POWER_MODE_LOW", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE", true},
        {0x02, 1, 0x70, "ATTR_VALUE_POWER_MODE_LOW", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS", false},
        {0x04, 4, 0x40, "ATTR_VALUE_POWER_MODE_PERFORMANT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON", false},
    };
    for (const Case& k : cases) {
        onHost(R"(, "power": {"defaultMode": )" + std::to_string(k.defaultMode) + R"(, "warnings": )" +
                   std::to_string(k.warnings) + "}",
               [&](OnHost& t) {
                   // Length 3 with 08h in the third byte is what makes the publisher ask for the
                   // default mode; with a shorter page the scenario's defaultMode would not be
                   // read.
                   RACI::publishPowerMode(*t.controller, Identify(), Pages({{9, 1, 3, {k.bitmap, 0x00, 0x08}}}), true);
                   EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_DEFAULT), k.defaultText) << k.defaultMode;
                   // Bit 0 asks for a reboot and bit 6 for a cold one; bits 4 and 5 only supply
                   // the reason. So 30h needs no reboot, 23h is a reboot for performance, and 70h,
                   // with both reasons set, reports power savings.
                   EXPECT_EQ(t.value(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT), k.warning) << k.warnings;
                   // Only 23h has bit 1 set, and it is the only row that expects the temperature
                   // warning.
                   EXPECT_EQ(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE), k.temperature);
               });
    }
}

// Abnormal logical drives: the check sends one status command per unit
// index up to the controller's maximum, and stops at the first abnormal one.
TEST(AbnormalLogicalDrives, StatusesAndCommandCount) {
    struct Case {
        unsigned int first, second;   // unitStatus of logical drives 1 and 2
        bool abnormal;
        std::size_t sent;
    };
    // Statuses 6 and 7 count as abnormal, 5 and 1 do not. A 6 on the first drive ends the check
    // after one command and a 7 on the second after two; without an abnormal drive the check runs
    // through all 32 unit indexes, although only two drives exist.
    const Case cases[] = {{6, 0, true, 1}, {0, 7, true, 2}, {5, 1, false, 32}};
    for (const Case& k : cases) {
        const std::string fields =
            R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D1", "firmware": "A1"},
                            {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D2", "firmware": "A1"}],
                "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
                    {"number": 1, "raid": "1", "blocks": 100000, "unitStatus": )" +
            std::to_string(k.first) + R"(}, {"number": 2, "raid": "1", "blocks": 100000, "unitStatus": )" +
            std::to_string(k.second) + "}]}]";
        onHost(fields, [&](OnHost& t) {
            // The last argument is the number of configured logical drives. Any number above zero
            // used here makes the check send commands, while 0 in the case below sends none.
            RACI::checkForAbnormalLogicalDriveStatus(*t.controller, Identify(), 2);
            EXPECT_EQ(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE), k.abnormal)
                << k.first << "/" << k.second;
            EXPECT_EQ(t.Sent(), k.sent) << k.first << "/" << k.second;
            const std::vector<unsigned int> sent = t.opcodes();
            EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](unsigned int o) { return o == 0x12; }));
        });
    }
    // No configured logical drive: no command, the identify flags decide.
    onHost("", [](OnHost& t) {
        RACI::Identify id = Identify();
        // Bit 11 of this word alone sets the attribute when there are no logical drives to ask.
        Id(id).set(ID::wYetMoreSwappedCableFlags, 1u << 11);
        RACI::checkForAbnormalLogicalDriveStatus(*t.controller, id, 0);
        EXPECT_EQ(t.Sent(), 0u);
        EXPECT_TRUE(t.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE));
    });
}

TEST(RebootStatusOnHost, OutOfBandChangeComparesAllButTheReservedBytes) {
    // The text holds two halves of four bytes, the active settings and then the pending ones. In
    // the first pair the third bytes differ, 10h against 12h, which asks for a reboot. In the
    // second pair only the fourth bytes differ, 07h against 09h, and that is ignored.
    const std::pair<const char*, bool> cases[] = {{"0100100001001200", true}, {"0100100701001009", false}};
    for (const auto& k : cases) {
        onHost(std::string(R"(, "outOfBand": {"messageInterface": ")") + k.first + R"("})", [&](OnHost& t) {
            // The support flag is given directly, so the reboot publisher runs here without
            // publishOOBSupport before it.
            t.controller->Receive(Core::Attribute(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED,
                                                  Core::AttributeValue(std::string("ATTR_VALUE_OOB_MESSAGING_INTERFACE_SUPPORTED_TRUE"))));
            RACI::publishRebootStatus(*t.controller, Identify());
            std::vector<std::string> list;
            const Common::list<Core::AttributeValue> values =
                t.controller->getPublicValueFor(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS);
            for (const Core::AttributeValue& v : values)
                list.push_back(v.text());
            // The whole list is compared, so a second reason beside the expected one would fail
            // too.
            EXPECT_EQ(list, (std::vector<std::string>{k.second ? AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_OOB_MESSAGING_CHANGE
                                                               : AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED}))
                << k.first;
        });
    }
}

// Out-of-band support from page 0Eh/3 and the settings read after it.
TEST(OutOfBandOnHost, SupportDecidesTheSensesAndTheSettings) {
    const std::string scenario =
        R"(, "outOfBand": {"messageInterface": "010B400002164000", "i2cAddress": 80, "i2cConfiguration": 7,
                         "eid": 9, "bus": 3, "device": 1, "function": 2})";
    struct Case {
        const char* name;
        bool pages;
        std::vector<unsigned char> page;   // opcode, subcommands, interfaces
        std::vector<std::string> trueFlags;
        std::vector<std::uint32_t> senses;
    };
    // The rows fit one bit per ability in the second byte: 03h gives I2C set and get, 1Eh gives
    // I2C get, both MCTP abilities and the messaging interface. The third byte tells what is
    // enabled, 01h for I2C and 02h for MCTP. The 1Eh/02h row can get I2C settings, yet the I2C
    // sense 00010000h is not expected for it.
    const Case cases[] = {
        {"no pages", false, {}, {}, {}},
        {"short page", true, {0x80, 0x1F}, {}, {}},
        {"1Eh/02h", true, {0x80, 0x1E, 0x02},
         {AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED,
          AC::ATTR_NAME_CONTROLLER_MCTP_SET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED,
          AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED},
         {0x00060000, 0x00020000}},
        {"I2C only", true, {0x80, 0x03, 0x01},
         {AC::ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED,
          AC::ATTR_NAME_CONTROLLER_I2C_ENABLED},
         {0x00010000}},
    };
    const char* const flags[] = {AC::ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED,
                                 AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_MCTP_SET_SUPPORTED,
                                 AC::ATTR_NAME_CONTROLLER_I2C_ENABLED,       AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED,
                                 AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED};
    for (const Case& k : cases) {
        onHost(scenario, [&](OnHost& t) {
            // Two bytes after the header suffice, the interfaces byte is read with them.
            const unsigned short length = static_cast<unsigned short>(k.page.empty() ? 0 : k.page.size() - 1);
            // The stated length is one less than the bytes supplied, so the two-byte page says 1
            // and is too short, while a three-byte page says 2 and is accepted. The empty page is
            // handled apart because 0 - 1 would wrap around.
            RACI::publishOOBSupport(*t.controller, Identify(), k.pages ? Pages({{0x0E, 3, length, k.page}}) : Pages({}),
                                    k.pages);
            for (const char* f : flags) {
                // The list holds strings, so the comparison is by text and not by pointer.
                const bool on = std::find(k.trueFlags.begin(), k.trueFlags.end(), f) != k.trueFlags.end();
                EXPECT_EQ(t.controller->hasAttributeAndIsTrue(f), on) << k.name << " " << f;
                // A flag that is off must be published as FALSE; leaving it out fails this check,
                // even when there are no pages.
                EXPECT_EQ(t.controller->hasAttributeAndIsFalse(f), !on) << k.name << " " << f;
            }
            // publishOOBInfo decides what to sense from the flags publishOOBSupport has just set,
            // so the calls keep this order. Clearing the history between them leaves only the
            // senses of the second call.
            t.sim.Controllers().ClearHistory();
            RACI::publishOOBInfo(*t.controller);
            EXPECT_EQ(t.outOfBandSenses(), k.senses) << k.name;
        });
    }
    // The answers of the 1Eh/02h and I2C-only controllers.
    onHost(scenario, [](OnHost& t) {
        RACI::publishOOBSupport(*t.controller, Identify(), Pages({{0x0E, 3, 2, {0x80, 0x1E, 0x02}}}), true);
        RACI::publishOOBInfo(*t.controller);
        // The third byte of each half, 40h, appears as the decimal slave address 64. The last four
        // rows are the scenario's eid, bus, device and function.
        const std::pair<const char*, const char*> texts[] = {
            {AC::ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE, "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI"},
            {"ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED_400KHZ"},
            {"ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING", "ATTR_VALUE_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING_TRUE"},
            {"ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "64"},
            {AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE, "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP"},
            {"ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE_ARP"},
            {"ATTR_NAME_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY_TRUE"},
            {"ATTR_NAME_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS", "ATTR_VALUE_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS_FALSE"},
            {"ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED",
             "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED_FALSE"},
            {"ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS", "64"},
            {AC::ATTR_NAME_CONTROLLER_MCTP_EID, "9"},
            {AC::ATTR_NAME_CONTROLLER_MCTP_BUS, "3"},
            {AC::ATTR_NAME_CONTROLLER_MCTP_DEVICE, "1"},
            {AC::ATTR_NAME_CONTROLLER_MCTP_FUNCTION, "2"}};
        for (const auto& e : texts)
            EXPECT_EQ(t.value(e.first), e.second) << e.first;
        // The active interface is PBSI, so no MCTP detail may appear on the active side, although
        // the pending side has several.
        EXPECT_FALSE(t.controller->hasAttribute("ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE"));
    });
    onHost(scenario, [](OnHost& t) {
        RACI::publishOOBSupport(*t.controller, Identify(), Pages({{0x0E, 3, 2, {0x80, 0x03, 0x01}}}), true);
        RACI::publishOOBInfo(*t.controller);
        EXPECT_EQ(t.value(AC::ATTR_NAME_CONTROLLER_I2C_ADDRESS), "80");
        // A clock speed code without a text is left out, but the clock stretching taken from the
        // same configuration value is still published.
        EXPECT_FALSE(t.controller->hasAttribute(AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED));   // code 7
        EXPECT_EQ(t.value(AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING), "ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED");
    });
}

TEST(OutOfBandOnHost, AnUnknownActiveInterfaceClearsItsDetails) {
    onHost(R"(, "outOfBand": {"messageInterface": "030B4000FF000000"})", [](OnHost& t) {
        // Attributes from an earlier run are put in place first, to show which of them the
        // publisher removes and which it leaves.
        t.controller->Receive(Core::Attribute("ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED",
                                              Core::AttributeValue(std::string("ATTR_VALUE_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED_10KHZ"))));
        t.controller->Receive(Core::Attribute(AC::ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE,
                                              Core::AttributeValue(std::string("ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP"))));
        RACI::publishOOBSupport(*t.controller, Identify(), Pages({{0x0E, 3, 2, {0x80, 0x10, 0x00}}}), true);
        RACI::publishOOBInfo(*t.controller);
        EXPECT_FALSE(t.controller->hasAttribute("ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED"));
        // The active half does carry an address byte, 40h, but it is not published for an
        // interface code that is unknown.
        EXPECT_FALSE(t.controller->hasAttribute("ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS"));
        // Code 3 has no value: the earlier interface stays.
        EXPECT_EQ(t.value(AC::ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE), "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP");
        // The halves are handled separately: an unknown active code does not keep the pending code
        // FFh from being published as disabled.
        EXPECT_EQ(t.value(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE), "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE");
    });
}

// The parameter block of the scenario answers 64h until a 63h set replaces
// it; the publisher reads what it answers.
TEST(ControllerParametersOnHost, ScenarioBlockUntilASet) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
    onHost(R"(, "controllerParameters": {"postPromptTimeout": 15, "sanitizePolicy": 33, "queueDepth": 65535,
               "driveWriteCachePolicy": "0B00003C", "primaryBootLun": "0001ABFF"})",
           [](OnHost& t) {
               SenseControllerCommand<SenseControllerParametersTrait> sense;
               // An ASSERT is used because the checks that follow read the payload, which means
               // nothing if the sense failed.
               ASSERT_TRUE(sense(*t.controller));
               Payload::Typed<CP> p = Payload::typed(sense.payload());
               EXPECT_EQ(p.value(CP::bPOSTPromptTimeout), 15u);
               EXPECT_EQ(p.value(CP::bSanitizePolicy), 0x21u);
               EXPECT_EQ(p.valueAt(CP::bDriveWriteCachePolicy, 3), 0x3Cu);
               // The scenario does not give this length; the simulated host fills it in.
               EXPECT_EQ(p.value(CP::dwTotalStructureLength), 512u);

               const char* const supports[] = {AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED,
                                               AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT,
                                               AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID};
               // The value is built from the name: the ten characters of ATTR_NAME_ are skipped,
               // so ATTR_NAME_X gets ATTR_VALUE_X_TRUE. A name added to the list must start with
               // that prefix.
               for (const char* name : supports)
                   t.controller->Receive(Core::Attribute(
                       name, Core::AttributeValue(std::string("ATTR_VALUE_") + (name + std::string("ATTR_NAME_").size()) + "_TRUE")));
               RACI::publishParameterInfo(*t.controller, Identify(), sense.payload(), RACI::Subsystem::Raw(2048), "",
                                          Pages({}), false);
               EXPECT_EQ(t.value(AC::ATTR_NAME_POST_PROMPT_TIMEOUT), "15");
               EXPECT_EQ(t.value(AC::ATTR_NAME_SANITIZE_LOCK), "ATTR_VALUE_SANITIZE_LOCK_FREEZE");
               EXPECT_EQ(t.value("ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED"), "ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED");

               // The payload of a new set command has only the timeout filled in, nothing is
               // copied from the earlier sense.
               SetControllerCommand<SetControllerParametersTrait> set;
               Payload::typed(set.payload()).set(CP::bPOSTPromptTimeout, 3);
               ASSERT_TRUE(set(*t.controller));
               SenseControllerCommand<SenseControllerParametersTrait> again;
               ASSERT_TRUE(again(*t.controller));
               EXPECT_EQ(Payload::typed(again.payload()).value(CP::bPOSTPromptTimeout), 3u);
               // The policy was 33 and is now 0, so a set replaces the block as a whole and does
               // not merge fields. Code that wants to keep the other settings has to start from a
               // sensed block.
               EXPECT_EQ(Payload::typed(again.payload()).value(CP::bSanitizePolicy), 0u);
           });
}

} // namespace
