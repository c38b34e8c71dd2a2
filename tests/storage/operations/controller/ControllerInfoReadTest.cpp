// The controller information read on a controller of the simulated host,
// re-enumerated: what both passes send and publish, the controller states,
// a failing status-carrying read, the encryption senses after a failing
// class, and the per-controller read sizes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "command/ReaderCommands.h"
#include "storage/registration/DeviceOperationRegistry.h"
#include "storage/schema/ModRoot.h"
#include "tests/command/CissSimHost.h"
#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// A Craneth controller that answers feature pages (identify bits 20 and 22,
// even-more bit 31) with its software-RAID, encryption, OFA and NVMe pages,
// and one logical drive.
// Fields in extra and identify given again take the place of the defaults.
std::string ControllerJson(const std::string& extra, const std::string& identify = "") {
    // The extra text goes in at the end of the controller object and the identify text at the end
    // of the identify object, so each must be empty or begin with a comma. The parser keeps the
    // last of two equal keys, which is how a field given again wins, and dump() then writes each
    // key once. A replaced field loses its whole default: new evenMoreFlags must carry bit 31
    // themselves to keep it.
    return nlohmann::json::parse(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32", "transport": "ciss",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D1", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D2", "firmware": "A1"}],
        "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"number": 1, "raid": "1", "blocks": 100000}]}],
        "identify": {"yetMoreFlags": 5242880, "evenMoreFlags": 2147483648, "fixedLength": 512, "totalLength": 1024,
                     "tag": "T-8.32", "pendingFirmware": "8.40", "familyId": "FAM1")" + identify + R"(},
        "featurePages": [{"page": 10, "subpage": 1, "data": "01"}, {"page": 7, "subpage": 1, "data": "01"},
                         {"page": 14, "subpage": 6, "data": "000301"}, {"page": 13, "subpage": 1, "data": "03002000"},
                         {"page": 4, "subpage": 1, "data": "01000000"}],
        "expansion": {"flags": 37, "memory": 4096},
        "mnpDelay": 45, "powermW": 9000)" + extra + "}]}").dump();
}

// Everything is public because some tests below build a Reader inside their own body and call its
// setup, its helpers and its members from outside.
class Reader : public CissSim::Test {
public:
    // The default argument lets TEST_F construct the fixture without arguments, while derived
    // fixtures and local structs pass a scenario of their own.
    explicit Reader(const std::string& json = ControllerJson("")) : CissSim::Test(CissSim::ScenarioOf(json)) {}

    // Runs once per test, and by hand where a test owns the object. The base setup comes first,
    // and the controller must exist before name() and receive() use it.
    void SetUp() override {
        CissSim::Test::SetUp();
        // Needed by the test that goes through Reenumerate(); read() makes its own operation and
        // does not look at the registered list.
        install();
        root = Schema::ModRoot::Create();
        controller = Fixtures::OnCiss();
        // Discovery names the model.
        name("ATTR_VALUE_CONTROLLER_NAME_MDL080");
        root->receive(Schema::DevicePtr(controller));
        // Setup may have sent commands of its own. Clearing them last makes Sent(), At() and
        // opcodes() count from the first command of the test.
        sim.Controllers().ClearHistory();
    }

    // The registry list is static and outlives each fixture, so the reader is added only while the
    // list is empty. Without that check each further test would add one more reader, and a
    // re-enumeration would find several.
    static void install() {
        // Taken by reference, since a push into a copy would leave the registry unchanged.
        Core::OperationList& list = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        if (list.empty())
            list.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo()));
    }

    // Publishes the model name as an attribute, the way discovery would. Tests call it again
    // before read() to put another model in place of the one set by SetUp().
    void name(const std::string& model) {
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_NAME, Core::AttributeValue(model)));
    }

    // Runs the read in one pass, as the re-enumeration would.
    Core::OperationReturn read(Core::OperationContext::EnOperationReenumerateContext pass) {
        // A new operation for each call, so no state passes from one read to the next. The context
        // must be set before perform(), because it alone tells the operation which of the two
        // passes it is in.
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo());
        op->SetOperationContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(pass)));
        return controller->perform(op);
    }

    // Lists the opcode of each command sent since the history was last cleared, in sending order.
    // The opcode is CDB byte 6: 26 00 00 00 00 00 C1 02 00 00 gives C1h. A CDB of fewer than seven
    // bytes gives 0, so entry i still belongs to At(i).
    std::vector<unsigned int> opcodes() {
        std::vector<unsigned int> out;
        for (std::size_t i = 0; i < Sent(); ++i)
            out.push_back(At(i).cdb.size() >= 7 ? At(i).cdb[6] : 0);
        return out;
    }
    // True when the opcode occurs at least once, wherever it stands in the order. Asking for 0
    // would also match the short CDBs that opcodes() lists as 0.
    bool sent(unsigned int opcode) {
        const std::vector<unsigned int> all = opcodes();
        return std::find(all.begin(), all.end(), opcode) != all.end();
    }
    // An empty result does not tell an absent attribute from an empty one. Tests that need the
    // difference ask hasAttribute().
    std::string value(const char* attribute) { return controller->getValueFor(attribute); }

    // Kept as a member so that the root which received the controller lives as long as the test
    // and not just until SetUp() returns.
    Schema::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// The physical-drive reader tests of this program have a Reader suite of their own.
using ControllerInfoReader = Reader;

// TEST_F names the suite after the word it is given, so the alias yields a suite name of its own
// while the fixture class stays Reader.
TEST_F(ControllerInfoReader, ReenumeratedControllerCarriesTheAttributesOfBothPasses) {
    // Goes through the registered operation and both passes, unlike read(), which runs a single
    // one.
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    EXPECT_EQ(value(AC::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_OK");
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_CONTROLLER_STATE));
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY), AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    EXPECT_EQ(value(AC::ATTR_NAME_ADAPTER_TYPE), AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA);
    EXPECT_EQ(value(AC::ATTR_NAME_FIRMWARE_VERSION), "8.32");
    EXPECT_EQ(value(AC::ATTR_NAME_FIRMWARE_VERSION_PENDING), "8.40");
    EXPECT_EQ(value(AC::ATTR_NAME_FIRMWARE_TAG), "T-8.32");
    // The value keeps its padding: three letters and five blanks fill eight characters.
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_VENDOR_ID), "VEK     ");
    // Both counts follow from the scenario: two entries under drives and one logical drive in
    // array A.
    EXPECT_EQ(value(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT), "2");
    EXPECT_EQ(value(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT), "1");
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_SOFTWARE_RAID));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION));
    EXPECT_EQ(value(AC::ATTR_NAME_NVME_MAX_STRIPSIZE_KB), "32");
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_SUPPORTED));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED));
    EXPECT_EQ(value(AC::ATTR_NAME_OFA_STATUS), AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING);
    EXPECT_EQ(value(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED), "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE");
    // Power, delay and transformation memory come straight from the scenario fields powermW,
    // mnpDelay and expansion.memory, so a change there must be repeated in these expectations.
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_CURRENT_POWER_MW), "9000");
    EXPECT_EQ(value(AC::ATTR_NAME_MNP_DELAY), "45");   // a software RAID controller with a logical drive
    EXPECT_TRUE(controller->getPowerlessTransformSupport());
    EXPECT_EQ(controller->getTransformationMemorySize(), 4096u);
    // The whole read ran: every status-carrying sense went out.
    for (unsigned int opcode : {0x11u, 0x61u, 0x59u, 0x66u, 0xC1u, 0x64u, 0x70u, 0x72u, 0x1Eu, 0xD4u})
        EXPECT_TRUE(sent(opcode)) << std::hex << opcode;
}

TEST_F(ControllerInfoReader, BottomUpSendsOnlyIdentifyAndFeaturePages) {
    // Set beforehand to show that this pass leaves the status alone. Had the pass published an OK
    // status, the value checked at the end would have changed.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string("ATTR_VALUE_STATUS_NOT_OK"))));
    Core::OperationReturn r = read(Core::OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP);
    EXPECT_TRUE(static_cast<bool>(r));
    // Comparing the whole list checks the order and also that nothing else was sent; sent() could
    // show neither.
    EXPECT_EQ(opcodes(), (std::vector<unsigned int>{0x11, 0x61}));
    EXPECT_EQ(value(AC::ATTR_NAME_FIRMWARE_VERSION), "8.32");
    EXPECT_EQ(value(AC::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_NOT_OK");
    // The firmware family belongs to the other pass, so its absence shows that the top-down part
    // did not run.
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY));
}

// Each status-carrying read, failing, fails the read and stops the reads after it.
class FailingRead : public Reader, public ::testing::WithParamInterface<unsigned int> {
protected:
    // GetParam() is static and the parameter is set before the fixture is constructed, so it can
    // be used here, ahead of the WithParamInterface base. JSON has no hexadecimal numbers, hence
    // the decimal text: 0x66 becomes "failingReads": [102].
    FailingRead() : Reader(ControllerJson(R"(, "failingReads": [)" + std::to_string(GetParam()) + "]")) {}
};

TEST_P(FailingRead, SetsTheCommunicationErrorAndFails) {
    // Only the top-down pass is run, since the bottom-up one does not send these opcodes.
    Core::OperationReturn r = read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_EQ(value(AC::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_NOT_OK");
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_STATE), AC::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    // The order in which the read sends its status-carrying senses. If the read is reordered, this
    // list has to follow, or the loop checks the wrong opcodes for absence.
    const std::vector<unsigned int> order = {0x66, 0xC1, 0x64, 0x70, 0x72};
    bool after = false;
    for (unsigned int opcode : order) {
        if (after) {
            EXPECT_FALSE(sent(opcode)) << std::hex << opcode << " after " << GetParam();
        }
        // Updated after the check, so the failing opcode itself, which was sent, is not expected
        // to be absent. With 0x64 failing, 0x66, 0xC1 and 0x64 pass unchecked and 0x70 and 0x72
        // must not have been sent. With 0x72 failing nothing is left to check.
        after = after || opcode == GetParam();
    }
    // The identifiers and the product name still follow.
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_PRODUCT_ID), "VEK RAID 8i     ");
}

// Each value must also stand in the order list of the test. For one that does not, the flag there
// would stay false and the loop would check nothing.
INSTANTIATE_TEST_SUITE_P(StatusReads, FailingRead, ::testing::Values(0x66u, 0xC1u, 0x64u, 0x70u, 0x72u));

TEST(ControllerStates, LastCheckThatHoldsWins) {
    struct Case {
        const char* model;
        const char* identify;   // further identify fields
        const char* state;      // "" none
    };
    // The flag values are single bits: 268435456 is bit 28 of the extra flags, and 2147483904 is
    // bit 31 plus bit 8 (2147483648 + 256), so the default bit 31 is kept. The last row changes
    // nothing and is the control: no state and an OK status.
    const Case cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_GENERIC", "", AC::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", R"(, "extraFlags": 268435456)",
         AC::ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", R"(, "evenMoreFlags": 2147483904)", AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", R"(, "currentMode": 3)", AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE},
        {"ATTR_VALUE_CONTROLLER_NAME_MDL080", "", ""},
    };
    for (const Case& c : cases) {
        // A Reader of its own for each row gives each one a new scenario and controller, so no
        // state is left over from the row before. The empty TestBody() is there because the class
        // would otherwise be abstract.
        struct One : Reader {
            explicit One(const std::string& json) : Reader(json) {}
            void TestBody() override {}
        } t(ControllerJson("", c.identify));
        // The framework does not run this object, so SetUp() and TearDown() are called by hand,
        // around everything that uses the host.
        t.SetUp();
        t.name(c.model);
        Core::OperationReturn r = t.read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
        // A controller state is a finding and not a failure: the read succeeds although the status
        // is not OK. Only a failing sense makes it return false.
        EXPECT_TRUE(static_cast<bool>(r)) << c.model << c.identify;
        EXPECT_EQ(t.value(AC::ATTR_NAME_CONTROLLER_STATE), c.state) << c.model << c.identify;
        // The first character of the expected state decides: the empty string starts with its
        // terminator, which is false, and so asks for an OK status.
        EXPECT_EQ(t.value(AC::ATTR_NAME_STATUS), *c.state ? "ATTR_VALUE_STATUS_NOT_OK" : "ATTR_VALUE_STATUS_OK");
        t.TearDown();
    }
}

TEST(ControllerStates, FirmwareTwoOhFourOnAnAffectedModel) {
    // The tag is the version when extra flags bit 29 says so.
    struct Two : Reader {
        // 536870912 is bit 29. The tag given here replaces T-8.32, while the firmware field stays
        // 8.32, so reading 2.04 below proves that the version came from the tag.
        Two() : Reader(ControllerJson("", R"(, "extraFlags": 536870912, "tag": "2.04")")) {}
        void TestBody() override {}
    } t;
    t.SetUp();
    // Must come before the read, which judges the version together with the model; SetUp() has set
    // another model.
    t.name(AC::ATTR_VALUE_CONTROLLER_NAME_MDL015);
    t.read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
    EXPECT_EQ(t.value(AC::ATTR_NAME_FIRMWARE_VERSION), "2.04");
    EXPECT_EQ(t.value(AC::ATTR_NAME_CONTROLLER_STATE), AC::ATTR_VALUE_CONTROLLER_STATE_WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE);
    t.TearDown();
}

TEST_F(ControllerInfoReader, ANewerScratchPadVersionStopsTheScan) {
    typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LDC;
    // Stores a configuration for logical drive 0 on the simulated controller, so that the read
    // finds its scratch pad version there.
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(0);
    // A typed view of the command's own payload: the two set() calls change the bytes that the
    // command sends, so they must come before it is run.
    Payload::Typed<LDC> config = Payload::typed(write.payload());
    config.set(LDC::wAssignedDrives, 2);
    config.set(LDC::bVEKScratchPadConfigModMajorVer, 21);
    ASSERT_TRUE(write(*controller));
    // Removes the write from the history, so that sent() below looks only at what the read sends.
    sim.Controllers().ClearHistory();
    Core::OperationReturn r = read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(value(AC::ATTR_NAME_CONTROLLER_STATE), AC::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
    // 0x66 is the first of the status-carrying senses in the order that FailingRead checks, so its
    // absence shows that the scan stopped ahead of them. The read still reports success.
    EXPECT_FALSE(sent(0x66));
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
}

// Page 4/1 says the expansion ability can be sensed only when its length
// reaches bFlags1: a byte beyond the length is not the page's.
TEST(ExpansionAbility, PageLengthMustReachTheFlagByte) {
    // The data byte is 01 in both rows and only the stated length differs, so the length alone
    // decides the outcome.
    const struct {
        const char* length;
        bool sensed;
    } cases[] = {{"0", false}, {"1", true}};
    for (const auto& c : cases) {
        // The featurePages list given here replaces the default one as a whole, leaving page 4/1
        // as the only page in the scenario.
        struct One : Reader {
            explicit One(const std::string& json) : Reader(json) {}
            void TestBody() override {}
        } t(ControllerJson(std::string(R"(, "featurePages": [{"page": 4, "subpage": 1, "length": )") + c.length +
                           R"(, "data": "01"}])"));
        t.SetUp();
        t.read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
        // The ability shows in two places, the 0x59 command and the published attribute, and both
        // must follow the length.
        EXPECT_EQ(t.sent(0x59), c.sensed) << "length " << c.length;
        EXPECT_EQ(t.controller->hasAttribute(AC::ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION), c.sensed)
            << "length " << c.length;
        t.TearDown();
    }
}

// Encryption without feature pages: identify byte 126 says supported; the
// boot password sense fails.
class FailingBootPassword : public Reader {
protected:
    // Written out in full instead of through ControllerJson(), since the feature page defaults
    // must be gone and not just overridden. 1048576 is bit 20 alone, where the default 5242880 is
    // bits 20 and 22. Class 6 is the boot password sense, the same number that the read size tests
    // below pass for it.
    FailingBootPassword()
        : Reader(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32", "transport": "ciss",
            "identify": {"yetMoreFlags": 1048576, "fixedLength": 512, "features": "0000000000000000010000"},
            "encryption": {"statusWord": 5, "kekCacheSupport": 7, "kekRetryAttempts": 3, "kekRetryInterval": 9,
                           "recoveryQuestion": "Q?", "failingClasses": [6]}}]})") {}
};

TEST_F(FailingBootPassword, LaterGroupsStayAbsent) {
    Core::OperationReturn r = read(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN);
    // A failing encryption class ends the encryption groups but not the read, unlike a failing
    // status-carrying sense.
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_SUPPORTED));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED));
    // Taken from kekRetryAttempts. This group is read before the boot password sense, so it is
    // published in spite of the failure.
    EXPECT_EQ(value(AC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS), "3");
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT));   // standalone
    // Not just the boot password attributes but also those of the groups after it. The recovery
    // question is absent although the scenario has one, because its turn comes after the failing
    // class.
    for (const char* absent : {AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS,
                               AC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                               AC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS,
                               AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH,
                               AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK, "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION"})
        EXPECT_FALSE(controller->hasAttribute(absent)) << absent;
    // Without feature breakout every enabled-feature flag is TRUE, no command needed.
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY));
}

// Read sizes belong to the opcode alone, whatever the unit byte and the
// block number.
class ReadSizes : public CissSim::Test {
protected:
    // The handle must name the controller of the scenario: CTRL-S1 goes with serial S1. The device
    // starts with no read size cached, and each test has a new one, so the order of senses within
    // a test decides what is cached.
    ReadSizes() : CissSim::Test(CissSim::ScenarioOf(R"({"controllers": [{"serial": "S1", "productId": "M", "transport": "ciss"}]})")),
                  device(CissSim::Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER"), 32, 128) {}
    void SetUp() override {
        CissSim::Test::SetUp();
    }
    // The controller's stored cache status reports `length` bytes.
    void storeStatusOf(std::uint32_t length, BMICDevice& on) {
        // ASSERT_TRUE leaves only this helper when the store fails; the calling test is marked as
        // failed but goes on. Clearing the history afterwards makes the next sense number 0 in
        // At().
        SetControllerCommand<SetControllerCacheConfigStatusTrait> store;
        Payload::typed(store.payload()).set(Payload::Layout::_CACHE_CONFIG_STATUS::dwTotalStructureLength, length);
        ASSERT_TRUE(store(on));
        sim.Controllers().ClearHistory();
    }
    void storeStatusOf1024() { storeStatusOf(1024, device); }
    ConcreteBMICDevice device;
};

// On a controller whose first C1h read is the subsystem publisher's (no SSD
// caching sent one before), that read probes the size too.
TEST_F(ReadSizes, TheSubsystemPublishersCacheStatusProbesTheSize) {
    Common::shared_ptr<Schema::ArrayController> controller = Fixtures::OnCiss();
    // The publisher is called by itself here, so the firmware family, which the whole read would
    // have published, is set by hand.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                        Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH))));
    storeStatusOf(1024, *controller);
    Operations::ReadArrayControllerInfo::publishSubsystemSystemInfo(
        *controller, Operations::ReadArrayControllerInfo::Subsystem::Raw(2048));
    ASSERT_EQ(Sent(), 2u);
    // Bytes 7 and 8 hold the transfer length, high byte first: 02 00 asks for 512 bytes. The
    // answer states 1024, so a second command with 04 00 reads the whole structure, and 1024 is
    // cached for C1h.
    EXPECT_EQ(At(0).cdb, (std::vector<std::uint8_t>{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0x02, 0x00, 0x00}));
    EXPECT_EQ(At(1).cdb, (std::vector<std::uint8_t>{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0x04, 0x00, 0x00}));
    EXPECT_EQ(controller->readSizeFromCacheFor(0xC1), 1024u);
    EXPECT_EQ(controller->getValueFor(AC::ATTR_NAME_BACKUP_POWER_TYPE), AC::ATTR_VALUE_BACKUP_POWER_TYPE_NONE);
}

// The frame carries the transfer length in 16 bits: a stated length past
// them, cut to the field, would read another amount than the buffer's, so it
// is taken as none and the default stays.
TEST_F(ReadSizes, AStatedLengthTheFrameCannotCarryIsNotCutToAWrongReadLength) {
    struct Case {
        std::uint32_t stated;
        std::size_t sends;
        std::uint8_t high, low;   // the last send's transfer length
        unsigned int cached;
    };
    // 0xFFFF is the largest length that fits, so it is read by a second command. Cut to 16 bits,
    // 0x10000 would become 0 and 70000 would become 4464; instead there is no second command and
    // 512 stays, both as payload size and in the cache.
    const Case cases[] = {
        {0xFFFF, 2, 0xFF, 0xFF, 0xFFFF},
        {0x10000, 1, 0x02, 0x00, 512},
        {70000, 1, 0x02, 0x00, 512},
    };
    for (const Case& k : cases) {
        // A new device for each row, because the size cached by one row would keep the next from
        // probing and change its number of sends.
        ConcreteBMICDevice fresh(CissSim::Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER"), 32, 128);
        storeStatusOf(k.stated, fresh);
        SenseCacheConfigStatus status;
        ASSERT_TRUE(status(fresh)) << k.stated;
        EXPECT_EQ(Sent(), k.sends) << k.stated;
        EXPECT_EQ(Last().cdb[7], k.high) << k.stated;
        EXPECT_EQ(Last().cdb[8], k.low) << k.stated;
        EXPECT_EQ(status.payloadSize(), k.cached) << k.stated;
        EXPECT_EQ(fresh.readSizeFromCacheFor(0xC1), k.cached) << k.stated;
    }
}

TEST_F(ReadSizes, TheCacheStatusProbeSizesTheLaterCacheRamSense) {
    storeStatusOf1024();
    SenseCacheConfigStatus status;
    ASSERT_TRUE(status(device));
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(At(0).cdb, (std::vector<std::uint8_t>{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0x02, 0x00, 0x00}));
    EXPECT_EQ(At(1).cdb, (std::vector<std::uint8_t>{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0x04, 0x00, 0x00}));
    EXPECT_EQ(status.payloadSize(), 1024u);
    // 1024 is cached for C1h: the cache RAM sense reads 1024 into a grown buffer.
    SenseControllerCacheRamInfo ram;
    ASSERT_TRUE(ram(device));
    // The unit byte and a block byte differ from those of the status sense, yet the length is 04
    // 00: only the opcode C1h selects the cached size.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0x01, 0x00, 0x03, 0x00, 0x00, 0xC1, 0x04, 0x00, 0x00}));
    EXPECT_EQ(ram.payloadSize(), 1024u);
    // And the status is read whole at once.
    SenseCacheConfigStatus again;
    ASSERT_TRUE(again(device));
    // Two commands for the probing status, one for the cache RAM and one for this status, which
    // needs no probe because the size is known.
    EXPECT_EQ(Sent(), 4u);
    EXPECT_EQ(Last().cdb[7], 0x04);
}

TEST_F(ReadSizes, AfterACacheRamSenseTheCacheStatusIsNotProbed) {
    storeStatusOf1024();
    SenseControllerCacheRamInfo ram;
    ASSERT_TRUE(ram(device));
    // Sent with 512, and not followed by a second command: the probe belongs to the cache status
    // sense alone.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0x01, 0x00, 0x03, 0x00, 0x00, 0xC1, 0x02, 0x00, 0x00}));
    // 512 is cached for C1h: the status is sent once, with 512.
    SenseCacheConfigStatus status;
    ASSERT_TRUE(status(device));
    ASSERT_EQ(Sent(), 2u);
    // The stored status states 1024, but a size is already cached for C1h, so the stated length is
    // not followed and the status stays at 512 bytes.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0x02, 0x00, 0x00}));
    EXPECT_EQ(status.payloadSize(), 512u);
}

TEST_F(ReadSizes, SensesSharingAnOpcodeShareItsSize) {
    // Must run before the default power mode sense, which finds the 17 bytes (00 11) cached by
    // this one. The two share opcode EEh and differ in byte 5.
    GetPowerMode power;
    power(device);
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0x01, 0xEE, 0x00, 0x11, 0}));
    // The default power mode sense grows its 1-byte buffer to the 17 cached for EEh.
    GetDefaultPowerMode defaults;
    defaults(device);
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0x03, 0xEE, 0x00, 0x11, 0}));
    EXPECT_EQ(defaults.payloadSize(), 17u);
    GetTotalBoardPower board;
    board(device);
    // EDh is another opcode, so the 17 bytes cached for EEh do not reach it and it asks for its
    // own 4.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0x00, 0xED, 0x00, 0x04, 0}));
    // The last template argument is the encryption class, and it appears as byte 5 of the CDB
    // below.
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionBootPasswordStatusTrait>, SenseEncryptionBootPasswordStatusTrait, 6>
        boot;
    boot(device);
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0x06, 0x1E, 0x02, 0x00, 0}));
    SenseControllerCommand<SenseMNPStatusTrait> mnp;
    mnp(device);
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0x00, 0x72, 0x00, 0x10, 0}));
}

} // namespace
