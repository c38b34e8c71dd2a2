/*
 * Runs the physical-drive read against a simulated host and compares the attributes left on a
 * drive with expected text. The fixture loads a scenario, installs the host, discovers a tree and
 * keeps its controller; a test sets attributes on that controller to switch parts of the read,
 * then looks up a drive by number and visits it. Those switches stay on the controller for the
 * rest of the test, so the order of settings and reads matters. The wear tests need no host: they
 * feed figures straight to the estimate and check its rounding and limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoveryFrame.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/physical/ReadExtendedInfo.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"
#include "tests/TestData.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// A load failure is recorded with its error text but does not stop here: the function returns a
// value, and the fatal ASSERT macros work only in functions returning void.
Sim::Scenario driveScenario() {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/physical-drives.json"), s, error)) << error;
    return s;
}

// One row of a check table: after a read of the drive, the named attribute must have this text. A
// null value demands that the attribute is missing, which is a stricter claim than an empty or
// zero text.
struct Expected {
    unsigned int drive;
    const char* name;
    const char* value;   // nullptr: absent
};

// One controller whose drives each show one side of the read; the
// controller's switches are set after discovery, then each drive is read.
class Reader : public TempDirTest {
protected:
    Reader() : sim(driveScenario()) {}

    // The simulated host has to be installed before the tree is built, so that discovery meets the
    // scenario's drives. The controller is then taken from that tree as the first array controller
    // below the root.
    void SetUp() override {
        TempDirTest::SetUp();
        sim.Install();
        root = DiscoveryTree::reenumeratedRoot();
        controller = Schema::findFirstDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // controller without checking it again.
        ASSERT_TRUE(controller.get() != nullptr);
    }
    // The switch is a static that outlives the fixture. Resetting it here, which happens even when
    // a test body has failed, keeps the creating-controller test from changing what later tests
    // read.
    void TearDown() override {
        Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = false;
        TempDirTest::TearDown();
    }

    // Stores the value as a string attribute on the shared controller. It affects reads made
    // afterwards, so call it before read() or check(); nothing takes the value back between two
    // checks of one test.
    void setOnController(const char* name, const char* value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    // The drive of a device number, read once more.
    DevicePtr read(unsigned int number) {
        // The drive is searched for below the controller by the text of its device number, so
        // number 5 is looked up as "5".
        DevicePtr drive = Schema::findFirstDown(controller, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
        EXPECT_TRUE(drive.get() != nullptr) << number;
        // The expectation above has already recorded the missing drive; the null pointer goes back
        // to the caller, which must test it before use.
        if (drive.get() == nullptr)
            return drive;
        Operations::ReadPhysicalDriveInfo read;
        // The visit is expected to succeed even for drives whose single attributes can't be read;
        // those cases show in the attributes, not in the result.
        EXPECT_TRUE(static_cast<bool>(read.visit(*dynamic_cast<Schema::PhysicalDrive*>(drive.get()))));
        return drive;
    }

    // Visits the drive anew for each row, so a drive with six rows is read six times in one check.
    // The expected values must therefore also hold after repeated reads of the same object, and a
    // row sees the controller's settings as they are when check() is called.
    void check(const std::vector<Expected>& cases) {
        for (const Expected& e : cases) {
            DevicePtr drive = read(e.drive);
            // read() has recorded the failure already, so the row is skipped and the remaining
            // rows still run.
            if (drive.get() == nullptr)
                continue;
            if (e.value == nullptr)
                EXPECT_FALSE(drive->hasAttribute(e.name)) << "drive " << e.drive << " " << e.name;
            else
                EXPECT_EQ(e.value, drive->getValueFor(e.name)) << "drive " << e.drive << " " << e.name;
        }
    }

    // Declared before the two device pointers and so destroyed after them: the simulated host
    // outlives the tree that was discovered through it.
    Sim::Host sim;
    DevicePtr root;
    DevicePtr controller;
};

// No controller switch is set, so this is the plain read. Drive 0's short unique id is the first
// 16 digits of its long one, and drive 3's 16 digits are followed by zeros up to 32. Drive 4 stops
// at 4294967295 blocks, the largest 32-bit number; the next test gets its longer count.
TEST_F(Reader, IdentityMediaAndSize) {
    check({
        {0, PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K},
        {0, PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_SSD},
        {0, PD::ATTR_NAME_ROTATIONAL_SPEED, nullptr},
        {0, PD::ATTR_NAME_CURRENT_TEMPERATURE, nullptr},
        {0, PD::ATTR_NAME_TOTAL_KB, "4000000"},
        {0, PD::ATTR_NAME_DRIVE_UNIQUE_ID, "5FE57AC0A1B2C3D4"},
        {0, PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG, "5FE57AC0A1B2C3D40011223344556677"},
        {1, PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA},
        {1, PD::ATTR_NAME_ROTATIONAL_SPEED, "7200"},
        {1, PD::ATTR_NAME_NCQ_CAPABLE, "ATTR_VALUE_NCQ_CAPABLE_TRUE"},
        {1, PD::ATTR_NAME_NCQ_ENABLED, "ATTR_VALUE_NCQ_ENABLED_TRUE"},
        {1, PD::ATTR_NAME_CURRENT_TEMPERATURE, "40"},
        {1, PD::ATTR_NAME_TEMPERATURE_THRESHOLD, "60"},
        {1, PD::ATTR_NAME_MAXIMUM_TEMPERATURE, "70"},
        {2, PD::ATTR_NAME_ROTATIONAL_SPEED, "7300"},
        {2, PD::ATTR_NAME_NCQ_CAPABLE, nullptr},
        {2, PD::ATTR_NAME_CURRENT_TEMPERATURE, nullptr},
        {3, PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME_SSD},
        {3, PD::ATTR_NAME_DRIVE_UNIQUE_ID, "0011223344556677"},
        {3, PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG, "00112233445566770000000000000000"},
        {4, PD::ATTR_NAME_TOTAL_BLOCKS, "4294967295"},
        {2, PD::ATTR_NAME_FIRMWARE_REVISION, "VK01"},   // the field as it stands, NUL-padded
        {2, PD::ATTR_NAME_STAMPED, PD::ATTR_VALUE_STAMPED_YES},
    });
}

// The counterpart to drive 4 in the plain read, where 4294967295 was reported. With the switch on,
// the count is 8589934592, or 2 to the power 33, which no longer fits 32 bits. At 512 bytes a
// block that is 4294967296 KB, itself one more than 32 bits hold, so both values need wider
// arithmetic.
TEST_F(Reader, DrivesOverTwoTebibytesTakeTheLongCountWhereTheControllerSaysSo) {
    setOnController(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                    AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    check({{4, PD::ATTR_NAME_TOTAL_BLOCKS, "8589934592"}, {4, PD::ATTR_NAME_TOTAL_KB, "4294967296"}});
}

// Drive 1 reports a maximum of 70 in the plain read. Here that attribute must be missing while the
// current temperature stays at 40, so the vendor affects the one value and not the whole
// temperature group. The fixture discovers a new tree for this test, so no earlier 70 can linger.
TEST_F(Reader, AQuaskControllerHidesTheMaximumTemperature) {
    setOnController(AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "Quask");
    check({{1, PD::ATTR_NAME_MAXIMUM_TEMPERATURE, nullptr}, {1, PD::ATTR_NAME_CURRENT_TEMPERATURE, "40"}});
}

// Drive 5 has three paths, 0 to 2, on ports 1I, 2I and 3I, and path 2 is the active one. The list
// therefore runs 2, 0, 1: the active path moves to the front and the others keep their order.
TEST_F(Reader, PathsListTheActivePathFirst) {
    setOnController(AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    DevicePtr drive = read(5);
    ASSERT_TRUE(drive.get() != nullptr);
    const Core::AttributeValue paths = drive->getPublicValueFor(PD::ATTR_NAME_MULTI_DOMAIN_PATHS);
    const Common::list<Core::AttributeValue>* list = paths.any().get<Common::list<Core::AttributeValue> >();
    // Getting a typed pointer back shows that the attribute holds a real list and not a text
    // rendering of one.
    ASSERT_TRUE(list != nullptr);
    std::vector<std::string> order;
    for (const Core::AttributeValue& entry : *list) {
        const Common::map<std::string, Core::AttributeValue>* e = entry.any().get<Common::map<std::string, Core::AttributeValue> >();
        ASSERT_TRUE(e != nullptr);
        // Joins port, status and active flag into one string, so that a single comparison covers
        // both the content and the order of the entries. The key for the active flag comes from
        // TapeDrive's names, although the entry belongs to a physical drive.
        order.push_back(e->find(PD::ATTR_NAME_PORT)->second.text() + " " + e->find(PD::ATTR_NAME_MULTI_DOMAIN_STATUS)->second.text() +
                        " " + e->find(Interface::StorageMod::TapeDrive::ATTR_NAME_IS_PATH_ACTIVE)->second.text());
    }
    EXPECT_EQ(std::vector<std::string>({"3I ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_TRUE",
                                        "1I ATTR_VALUE_MULTI_DOMAIN_STATUS_OK ATTR_VALUE_IS_PATH_ACTIVE_FALSE",
                                        "2I ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE ATTR_VALUE_IS_PATH_ACTIVE_FALSE"}),
              order);
    // The same paths as separate attributes, which go by path number and not by list position: 3I
    // is first in the list but stays path 2. Failed path 1 still counts towards the total of 3,
    // yet has no location of its own, and it alone turns the overall status into a path failure.
    check({
        {5, PD::ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS, "3"},
        {5, PD::ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH, "2"},
        {5, PD::ATTR_NAME_MULTI_DOMAIN_PATH_0, "1I:1:6"},
        {5, PD::ATTR_NAME_MULTI_DOMAIN_PATH_1, nullptr},
        {5, PD::ATTR_NAME_MULTI_DOMAIN_PATH_2, "3I:3:6"},
        {5, PD::ATTR_NAME_MULTI_DOMAIN_STATUS, PD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE},
    });
}

TEST_F(Reader, LongBoxNamesAreTrimmedAndBlankOnesFallBack) {
    // One switch covers both drives. Drive 6 must give a bare 3I with no padding left, and drive
    // 7's blank name must become the unknown port with box 0, not an empty text.
    setOnController(AC::ATTR_NAME_LONG_BOX_CONNECTOR_NAME_SUPPORTED, "ATTR_VALUE_LONG_BOX_CONNECTOR_NAME_SUPPORTED_TRUE");
    check({{6, PD::ATTR_NAME_PORT, "3I"}, {7, PD::ATTR_NAME_PORT, PD::ATTR_VALUE_PORT_UNKNOWN}, {7, PD::ATTR_NAME_BOX, "0"}});
}

// The eight long names end long before path 200's would lie, past the
// whole answer: such a drive keeps its short port.
TEST_F(Reader, AnActivePathPastTheLongNamesKeepsTheShortPort) {
    setOnController(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    // Drive 5 is the case inside the bound: its active path is 2, as the path test shows, well
    // within the eight names.
    check({{18, PD::ATTR_NAME_PORT, "3I"}, {5, PD::ATTR_NAME_PORT, "3I"}});
}

// Drive 700's erase word would lie past the 1024-byte erase-state answer:
// a failed read, the erase still reported as running.
TEST_F(Reader, AnEraseWordPastTheAnswerIsAFailedRead) {
    // The percentage is expected as 0 and not as missing, unlike the status and pattern, which
    // need the word that could not be read. The visit itself still has to succeed, since read()
    // checks its result.
    check({
        {700, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
        {700, PD::ATTR_NAME_ERASE_STATUS, nullptr},
        {700, PD::ATTR_NAME_ERASE_PATTERN, nullptr},
        {700, PD::ATTR_NAME_ERASE_PERCENT_COMPLETE, "0"},
    });
}

// Each drive shows the one status that wins for it. Drives 9 and 17 also tell two ZJM causes
// apart: configuration data on the drive, and an unrecognized drive. Drive 11 runs an erase, not a
// sanitize, so the sanitize flag must be missing. Drive 12 is OK although it carries
// unsupported-reason bits, which the next test relies on.
TEST_F(Reader, StatusPrecedence) {
    check({
        {8, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA},
        {9, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_NOT_SUPPORTED},
        {9, AC::ATTR_NAME_ZJM_SUPPORT, "ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE"},
        {17, AC::ATTR_NAME_ZJM_SUPPORT, "ATTR_VALUE_ZJM_SUPPORT_UNRECOGNIZED_DRIVE"},
        {10, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE},
        {11, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
        {11, PD::ATTR_NAME_ERASE_PATTERN, PD::ATTR_VALUE_ERASE_PATTERN_3},
        {11, PD::ATTR_NAME_ERASE_PERCENT_COMPLETE, "1"},
        {11, PD::ATTR_NAME_SANITIZE_ERASE_RUNNING, nullptr},
        {12, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK},
    });
}

// Drive 9 is the one reported as not supported in the status test, which is why it has a reason
// list at all.
TEST_F(Reader, UnsupportedReasonsInTableOrderWithUnknownOnce) {
    DevicePtr drive = read(9);
    ASSERT_TRUE(drive.get() != nullptr);
    const Core::AttributeValue reasons = drive->getPublicValueFor(PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON);
    const Common::list<Core::AttributeValue>* list = reasons.any().get<Common::list<Core::AttributeValue> >();
    ASSERT_TRUE(list != nullptr);
    std::vector<std::string> texts;
    for (const Core::AttributeValue& reason : *list)
        texts.push_back(reason);
    // Comparing whole vectors fixes the order and the number of entries together: a second unknown
    // entry, or an unknown one ahead of the named reasons, would fail.
    EXPECT_EQ(std::vector<std::string>({PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_FORMAT, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SECURITY,
                                        PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNKNOWN}),
              texts);
    // A supported drive's reason bits give no list.
    EXPECT_FALSE(read(12)->hasAttribute(PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON));
}

// A counter that isn't kept is left out and not shown as 0, and the counters after it must still
// come out right. The sectors written, 18446744069414584320, are 0xFFFFFFFF00000000: too large for
// a signed 64-bit number, and wrong at once if the upper and lower halves are swapped or the upper
// one is dropped.
TEST_F(Reader, StatisticsSkipCountersTheControllerDoesNotKeep) {
    check({
        {12, PD::ATTR_NAME_MNP_SERVICE_HOURS, "1"},
        {12, PD::ATTR_NAME_MNP_PREDICTIVE_FAILURES, "4294967295"},
        {12, PD::ATTR_NAME_MNP_SECTORS_READ, nullptr},
        {12, PD::ATTR_NAME_MNP_SECTORS_WRITTEN, "18446744069414584320"},
        {12, PD::ATTR_NAME_MNP_SPIN_UP_ERRORS, "3"},
    });
}

// Three independent switches are turned on together, and the rows show which drive answers to
// which. Drive 14 has OEM data; drive 13 has none, so its SKU must stay missing even with the
// switch on.
TEST_F(Reader, SecurityAuthenticationAndOemData) {
    setOnController(AC::ATTR_NAME_SED_INFO_SUPPORTED, "ATTR_VALUE_SED_INFO_SUPPORTED_TRUE");
    setOnController(AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT,
                    AC::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE);
    setOnController(AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED, "ATTR_VALUE_EXTENDED_DRIVE_DATA_SUPPORTED_TRUE");
    check({
        {13, PD::ATTR_NAME_DRIVE_FEATURE_SED, PD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE},
        {13, PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED},
        {13, PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS},
        {13, PD::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1},
        {13, PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION"},
        {13, PD::ATTR_NAME_CARRIER_APPLICATION_VERSION, "3"},
        {14, PD::ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU, "VK-SKU-000001"},
        {14, PD::ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER, "VK-PN-1"},
        {13, PD::ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU, nullptr},
    });
}

// Read narrowly, the check waits for a page 80h serial only it reads.
TEST_F(Reader, TheFirmwareRecommendationNeedsOnlyASerialNumber) {
    // Drive 15 needs the update because a minimum good revision, QRG6, is published for it. Drive
    // 2 gets an explicit FALSE, so a drive without need of an update differs from one that was not
    // checked.
    check({
        {15, PD::ATTR_NAME_VPD80_SERIAL_NUMBER, "SN16"},
        {15, PD::ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION, "QRG6"},
        {15, PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE},
        {2, PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE},
    });
}

// The 791 days follow from 5 percent used in 1000 hours: 1000 / 24 is 41.67 days, the remaining 95
// percent last 95 / 5 = 19 times as long, which is 791.67, and the fraction is cut off. Drive 0
// shows that the controller's switch alone does not publish these attributes.
TEST_F(Reader, GasGaugeEnduranceGivesTheWearEstimate) {
    setOnController(AC::ATTR_NAME_GASGAUGE_SUPPORTED, "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE");
    check({
        {16, PD::ATTR_NAME_EXINFO_SUPPORTED, "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
        {16, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, "5.000000"},
        {16, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, "1000"},
        {16, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "791"},
        {0, PD::ATTR_NAME_EXINFO_SUPPORTED, nullptr},
    });
}

// Without the controller's gas gauge a SATA SSD's own statistics log tells.
TEST_F(Reader, ASataSsdReportsItsWearThroughTheDeviceStatisticsLog) {
    // The same drive 16 gives the same 791 days by the other route, but without the mark for
    // extended information. As 791 is well above 56, the warning is an explicit FALSE.
    check({
        {16, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "791"},
        {16, PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
        {16, PD::ATTR_NAME_EXINFO_SUPPORTED, nullptr},
    });
}

// One controller setting and the exposure text expected for drives 20, 21 and 22 under it.
struct Exposure {
    const char* mode;          // the controller's mode, nullptr: RAID mode
    bool idSupport;            // bit 14 of the drive flags names exposed drives
    const char* masked;        // drive 20: masked from the host
    const char* direct;        // drive 21: seen directly
    const char* id;            // drive 22: bit 14 set
};

// Masked drive 20 is hidden and drive 21 is seen in all three settings. Drive 22 is the one that
// varies: HBA mode exposes it outright, while in RAID mode its bit 14 counts only once the
// controller says the bit has that meaning.
TEST_F(Reader, ExposureToTheHostByControllerMode) {
    const char* yes = PD::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE;
    const char* no = "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE";
    // The row with idSupport has to stay last. The loop clears the mode before each row but not
    // the bit 14 switch, so a row placed after it would still run with the switch on.
    const Exposure cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_MODE_HBA, false, no, yes, yes},
        {nullptr, false, no, yes, no},
        {nullptr, true, no, yes, yes},
    };
    for (const Exposure& e : cases) {
        // Removes the HBA mode left by the first row; the rows with a null mode depend on the
        // attribute being missing.
        controller->Clear(AC::ATTR_NAME_CONTROLLER_MODE);
        if (e.mode != nullptr)
            setOnController(AC::ATTR_NAME_CONTROLLER_MODE, e.mode);
        if (e.idSupport)
            setOnController(AC::ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT, "ATTR_VALUE_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT_TRUE");
        check({{20, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, e.masked},
               {20, PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"},
               {21, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, e.direct},
               {22, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, e.id}});
    }
}

// Drive 24 has neither a connector mode nor connectors, yet the attributes are still published
// with fallback values: an unknown port mode, 255 for the first phy, and FALSE for dual domain.
// The missing ports also count as matching.
TEST_F(Reader, MixedModeWithoutAConnectorModeOrConnectors) {
    setOnController(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
    check({
        {24, PD::ATTR_NAME_PORT_MODE, PD::ATTR_VALUE_PORT_MODE_UNKNOWN},
        {24, PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"},
        {24, PD::ATTR_NAME_DRIVE_CONNECTOR_PHY0, "255"},
        {24, PD::ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN, "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_FALSE"},
        {24, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"},
    });
}

// Two kinds of flag behave differently here. A key problem that doesn't apply, such as the KEK not
// being found, is left out, while the volatile-key flags are written as FALSE or TRUE. Unencrypted
// drive 2 gets an explicit FALSE and no key name, even with encryption enabled on the controller.
TEST_F(Reader, EncryptionKeyFlagsOnlyForEncryptedDrives) {
    setOnController(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    check({
        {23, PD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"},
        {23, PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE"},
        {23, PD::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK, "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE"},
        {23, PD::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND, nullptr},
        {23, PD::ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME, "VK-KEY-01"},
        {23, PD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE, "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"},
        {23, PD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"},
        {2, PD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_FALSE"},
        {2, PD::ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME, nullptr},
    });
}

TEST_F(Reader, SanitizeThroughTheControllerAndTheExcludedDrivers) {
    // Drive 24 is a listed model behind the "QR " prefix, with a block
    // erase time and no crypto time.
    setOnController(AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
    setOnController(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE");
    // Crypto scramble is supported on drive 24 and still has no estimated time, so support and
    // estimate are separate facts. Drive 2 lacks sanitize support and so has no lock state,
    // although the controller's switches are on for it too.
    check({
        {24, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
        {24, PD::ATTR_NAME_SANITIZE_WHITELISTED_DRIVE, "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE"},
        {24, PD::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, "ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_TRUE"},
        {24, PD::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED, "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE"},
        {24, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_UNKNOWN},
        {24, PD::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE"},
        {24, PD::ATTR_NAME_SANITIZE_ESTIMATED_TIME, "120"},
        {24, PD::ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME, nullptr},
        {2, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"},
        {2, PD::ATTR_NAME_SANITIZE_LOCK, nullptr},
    });
    DevicePtr drive = Schema::findFirstDown(controller, PD::ATTR_NAME_DEVICE_NUMBER, "3");
    ASSERT_TRUE(drive.get() != nullptr);
    // Any value from before the driver name is set has to go first: a read that merely skips the
    // attribute would leave an old one standing, and the check for its absence would fail.
    drive->Clear(PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED);
    // With this driver the attribute is expected to be missing, not FALSE, even though the
    // controller's sanitize switch from above is still on.
    setOnController(AC::ATTR_NAME_DRIVER_NAME, "qkvraid");
    check({{3, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, nullptr}});
}

// The secondary volume names drive 0 by its long id, taken from a read and not spelled out. Alone
// it marks nothing. Once a primary is set as well, drive 0 becomes a boot target through the
// secondary, since the primary's id is not its own. Drive 2 matches neither and stays unmarked.
TEST_F(Reader, BootTargetBySecondaryVolumeOnlyWithAPrimary) {
    const std::string id = read(0)->getValueFor(PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG);
    setOnController(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY, id.c_str());
    check({{0, PD::ATTR_NAME_BOOT_TARGET, nullptr}});
    setOnController(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, "00000000000000000000000000000001");
    check({{0, PD::ATTR_NAME_BOOT_TARGET, PD::ATTR_VALUE_BOOT_TARGET_TRUE}, {2, PD::ATTR_NAME_BOOT_TARGET, nullptr}});
}

TEST_F(Reader, TheCreatingControllerRecordOnlyWithItsSwitch) {
    // With the switch off, the record's validity is missing but its block count is still there as
    // 0, so the two do not depend on the same condition.
    check({{2, PD::ATTR_NAME_RIS_VALID, nullptr}, {2, PD::ATTR_NAME_RIS_BLOCKS, "0"}});
    // Turns the static switch on for the second half; TearDown turns it off again. The validity
    // then appears as FALSE, which says that the record was looked at and not accepted.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = true;
    check({{2, PD::ATTR_NAME_RIS_VALID, PD::ATTR_VALUE_RIS_VALID_FALSE}});
}

// A drive the controller no longer knows: the identify command fails.
TEST_F(Reader, AFailedIdentifyLeavesOnlyTheFailureStatus) {
    Discovery::handOver(*controller, new Schema::PhysicalDrive("ghost", 900, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED));
    DevicePtr ghost;
    // Fetches the shared pointer the tree holds for the new drive, matching on the object's own
    // number and not on a discovered attribute.
    for (Core::DeviceList::iterator child = controller->beginChild(); child != controller->endChild(); ++child) {
        Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(child->get());
        if (drive != nullptr && drive->physicalDriveNumber() == 900)
            ghost = *child;
    }
    ASSERT_TRUE(ghost.get() != nullptr);
    Operations::ReadPhysicalDriveInfo read;
    // The failed command does not make the visit fail. It shows in the status, and the checks
    // below make sure that no size, serial number or reason list is published beside it.
    EXPECT_TRUE(static_cast<bool>(read.visit(*dynamic_cast<Schema::PhysicalDrive*>(ghost.get()))));
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_FAILED, ghost->getValueFor(PD::ATTR_NAME_STATUS));
    EXPECT_FALSE(ghost->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS));
    EXPECT_FALSE(ghost->hasAttribute(PD::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_FALSE(ghost->hasAttribute(PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON));
}

// Number 3 exists in the scenario, so the lack of a controller above the drive, and not an unknown
// number, is what stops the read.
TEST_F(Reader, NoControllerAboveTheDriveIsASuccessWithNothingRead) {
    Schema::PhysicalDrive orphan("orphan", 3, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    Operations::ReadPhysicalDriveInfo read;
    EXPECT_TRUE(static_cast<bool>(read.visit(orphan)));
    EXPECT_FALSE(orphan.hasAttribute(PD::ATTR_NAME_INTERFACE));
}

// One input to the wear estimate, percent used and hours powered on, with the texts it must
// publish. When days is null the other two are null as well: nothing may be published for that
// row.
struct Wear {
    double utilization;
    unsigned long long hours;
    const char* days;       // nullptr: nothing published
    const char* warning56;
    const char* used;
};

// Remaining days are hours / 24 * (100 - used) / used, cut to a whole number. For 96 percent in
// 20000 hours that is 833.33 * 4 / 96 = 34.7, so 34, which is low enough for the 56-day warning.
// Above 100 percent the result is 0, not negative. The 5 percent warning already holds at exactly
// 95, and the 2 percent one at exactly 98. Zero hours or zero use allow no estimate.
TEST(WearEstimate, RemainingDaysAndWarnings) {
    const Wear cases[] = {
        {10, 1000, "375", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
        {96, 20000, "34", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT},
        {150, 10, "0", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT},
        {50, 24, "1", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
        {95, 1, "0", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT},
        {98, 1, "0", PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT},
        {20, 0, nullptr, nullptr, nullptr},
        {0, 500, nullptr, nullptr, nullptr},
    };
    for (const Wear& w : cases) {
        // A new drive for each row, so that attributes from one row can't satisfy or spoil the
        // checks of the next.
        Schema::PhysicalDrive drive("wear", 0, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        Operations::ReadExtendedInfo::PublishWearoutValues(w.utilization, w.hours, drive);
        const std::string at = std::to_string(w.utilization) + "/" + std::to_string(w.hours);
        if (w.days == nullptr) {
            EXPECT_FALSE(drive.hasAttribute(PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT)) << at;
            EXPECT_FALSE(drive.hasAttribute(PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING)) << at;
            // Called with the same unusable figures, this method does publish: both warnings in
            // their harmless form. It has to run after the two absence checks, because it sets one
            // of the attributes they look for.
            Operations::ReadExtendedInfo().PublishDaysUntilWearout(drive, w.utilization, static_cast<double>(w.hours));
            EXPECT_EQ(PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE, drive.getValueFor(PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING)) << at;
            EXPECT_EQ(PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE,
                      drive.getValueFor(PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING)) << at;
            continue;
        }
        EXPECT_EQ(w.days, drive.getValueFor(PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT)) << at;
        EXPECT_EQ(w.warning56, drive.getValueFor(PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING)) << at;
        EXPECT_EQ(w.used, drive.getValueFor(PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING)) << at;
    }
}

// A tiny utilisation over many hours leaves more days than 64 bits hold.
TEST(WearEstimate, RemainingDaysSaturateBeforeTheirLowBitsArePrinted) {
    // Limits and rounding on their own: too large gives the 32-bit maximum, negative gives 0, and
    // 375.9 is cut to 375. The limits have to be applied before the conversion, since C++ leaves
    // converting an out-of-range double to an integer undefined.
    EXPECT_EQ(0xFFFFFFFFu, Operations::ReadExtendedInfo::remainingDays(1e300));
    EXPECT_EQ(0u, Operations::ReadExtendedInfo::remainingDays(-1e300));
    EXPECT_EQ(375u, Operations::ReadExtendedInfo::remainingDays(375.9));
    Schema::PhysicalDrive drive("wear", 0, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    // 2 to the power 60 hours are about 4.8e16 days; at 1e-300 percent used, some 4.8e318 days
    // would remain, more than even a double can hold. The published text must be the ceiling,
    // 4294967295.
    Operations::ReadExtendedInfo::PublishWearoutValues(1e-300, 1ull << 60, drive);
    EXPECT_EQ("4294967295", drive.getValueFor(PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT));
}

} // namespace
