// The physical drive page on fixture trees: identity section, details
// rows, authentication, device path and summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/core/SALGlobals.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;

// Title under which the details section is looked up; the title checks below expect it directly
// after the identity section "L0".
const char* const DETAILS = "STR_PHYSICAL_DRIVE_DETAILS";

// Fixture whose helpers build the page anew on each call from a drive's current attributes and
// associations. A test therefore prepares the drive completely, and selects a controller where
// that matters, before it asks for rows.
class PhysicalDrivePage : public ::testing::Test {
protected:
    // The device manager is a global shared by the tests, and several of them end with a
    // controller still selected. Without this reset such a selection would carry over and change
    // rows that depend on the selected controller.
    void SetUp() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }

    // Asks for level 3, at which the details, device path and summary sections are present as well
    // as the identity section.
    static SAL::DetailPage page(const DevicePtr& drive) { return SAL::_SALGetPhysicalDriveDetails(drive, 3); }
    static std::string identity(const Attributes& attributes, const std::string& key,
                                const char* type = Types::PHYSICAL_DRIVE) {
        return value(SAL::_SALGetPhysicalDriveDetails(make(type, attributes), 0), "L0", key);
    }
    // Only the details section, so a row of the same key in the identity or summary section cannot
    // satisfy a check by accident.
    static Rows details(const DevicePtr& drive) { return section(page(drive), DETAILS); }
    // The rows of the details section with one of the keys, in order.
    static Rows detailRows(const DevicePtr& drive, const std::vector<std::string>& keys) {
        // The outer loop runs over the page, so the result has the page's order and not that of
        // the keys, and repeated rows are kept. The key "" picks continuation rows, whichever row
        // they continue, so ask for it only where their origin is clear. A key listed twice would
        // pick its rows twice.
        Rows picked;
        for (const auto& row : details(drive))
            for (const std::string& key : keys)
                if (row.first == key)
                    picked.push_back(row);
        return picked;
    }
};

// A controller that supports boot volumes, boot connectors and carrier
// authentication, with a drive below it.
struct BootController {
    // Builds and registers the controller but does not select it. A test whose rows depend on the
    // selected controller has to call SelectDevice with its id first.
    explicit BootController(const Attributes& controllerAttributes) {
        // Slot 3 and the marketing name come back in the device path row of the controller, so
        // changing them here breaks DevicePathOfControllerAndArrays.
        Attributes attributes = {{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
                                 {"ATTR_NAME_SLOT", "3"}, {"ATTR_NAME_CONTROLLER_NAME", "VKC"},
                                 {"ATTR_NAME_MARKETING_NAME", "VK Controller 8i"}};
        // The caller's attributes go behind the fixed ones; the tests use them to add features
        // such as encryption or boot volume ids.
        attributes.insert(attributes.end(), controllerAttributes.begin(), controllerAttributes.end());
        controller = make(Types::CONTROLLER, attributes, DetailPageFixture::root());
        // A port in RAID mode: the controller is not HBA-only.
        make(Types::PORT, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_RAID"}}, controller);
        // Registered under its own id, the same key the tests later hand to SelectDevice.
        SAL::SALGlobals.m_deviceManager.RegisterDevice(id(controller), controller);
    }
    // Puts a new drive below this controller and registers it too. Associations are left to the
    // caller, so a fresh drive belongs to no array.
    DevicePtr drive(const Attributes& attributes) {
        const DevicePtr d = make(Types::PHYSICAL_DRIVE, attributes, controller);
        SAL::SALGlobals.m_deviceManager.RegisterDevice(id(d), d);
        return d;
    }
    // Open to the tests, which select it by id and hang their arrays below it.
    DevicePtr controller;
};

// The drive has a status and nothing else, which shows what the page contains when almost no
// attribute is known.
TEST_F(PhysicalDrivePage, LevelRuleAndSectionOrder) {
    const DevicePtr drive = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    expectLevelRule(SAL::_SALGetPhysicalDriveDetails, drive, "physical drive");
    // The device path title is listed although its section has no rows here. The authentication
    // section is not listed at all, so the two behave differently when they have nothing to show.
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_DEVICE_PATH", "STR_LESS_INFO"}), titles(page(drive)));
    // No capacity was given, yet the summary keeps the row and prints zero in both units instead
    // of dropping it.
    EXPECT_EQ(Rows({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_MARKETING_BLOCKS", "0 MiB (0 MB)"}}),
              section(page(drive), "STR_LESS_INFO"));
    EXPECT_EQ(Rows(), section(page(drive), "STR_DEVICE_PATH")) << "the root is no controller";
}

// Compares the complete identity section, so an added, lost or moved row fails the test, not just
// a wrong value.
TEST_F(PhysicalDrivePage, IdentitySectionRowsInOrder) {
    const DevicePtr drive = make(Types::PHYSICAL_DRIVE,
                                 {{"ATTR_NAME_TOTAL_KB", "292968750"}, {"ATTR_NAME_SERIAL_NUMBER", "  SN|<01> "},
                                  {"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"},
                                  {"ATTR_NAME_PROTOCOL", "ATTR_VALUE_PROTOCOL_SAS"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                  {"ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_HDD"},
                                  {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"},
                                  {"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"},
                                  {"ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"},
                                  {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    // The size is decimal: 292968750 KB times 1024 is 300,000,000,000 bytes, hence 300 GB. The
    // serial number loses its outer blanks but keeps "|" and "<01>" as they are. The type overlay
    // is NONE although the drive type says data, because no association was made. The label
    // repeats the size and the location from the rows above and leaves empty fields for values the
    // drive lacks.
    EXPECT_EQ(Rows({{"SIZE", "300 GB"},
                    {"SERIAL_NUMBER", "SN|<01>"},
                    {"LOCATION", "STR_PORT_BOX_BAY|1I|1|2"},
                    {"LOCATION_BAY", "STR_BAY_NUMBER|2"},
                    {"LABEL", "STR_PDRIVE_LABEL_WITH_LOCATION|300 GB|ATTR_VALUE_PROTOCOL_SAS||||ATTR_VALUE_MEDIA_TYPE_HDD|[STR_PORT_BOX_BAY|1I|1|2]"},
                    {"ICON", "ICON_SAS_PHYSICAL_DRIVE"},
                    {"ICON_OVERLAY_STATUS", "ICON_OVERLAY_STATUS_WARN"},
                    {"ICON_OVERLAY_SPECIAL", "ICON_OVERLAY_SPECIAL_BOOT_PORT"},
                    {"ICON_OVERLAY_STATE", "ICON_OVERLAY_STATE_ENCRYPTION"},
                    {"ICON_OVERLAY_INACTIVE_TASK", "ICON_OVERLAY_INACTIVE_TASK_COMPLETED"},
                    {"ICON_OVERLAY_TYPE", "ICON_OVERLAY_TYPE_NONE"},
                    {"IS_NONDV", "NO"},
                    {"IS_4KN", "NO"},
                    {"IS_512E", "NO"},
                    {"IS_SMR", "NO"},
                    {"DEVICE_TYPE", "TypePhysicalDrive"},
                    {"DEVICE_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                    {"DEVICE_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                    {"DEVICE_PROTOCOL", "ATTR_VALUE_PROTOCOL_SAS"},
                    {"DEVICE_MEDIA", "ATTR_VALUE_MEDIA_TYPE_HDD"}}),
              section(SAL::_SALGetPhysicalDriveDetails(drive, 0), "L0"));
}

// SAS and SATA each have a separate icon for solid state media. The last case has no protocol and
// gets the plain SAS icon even though its medium is an SSD.
TEST_F(PhysicalDrivePage, IconsByProtocolAndMedia) {
    const char* SSD = "ATTR_VALUE_MEDIA_TYPE_SSD";
    const struct {
        const char* protocol;
        const char* media;
        const char* icon;
    } cases[] = {
        {"ATTR_VALUE_PROTOCOL_SAS", SSD, "ICON_SASSSD_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_MEDIA_TYPE_HDD", "ICON_SAS_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_PROTOCOL_SATA", SSD, "ICON_SATASSD_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_PROTOCOL_SATA", "ATTR_VALUE_MEDIA_TYPE_HDD", "ICON_SATA_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_PROTOCOL_NVME", SSD, "ICON_NVME_PHYSICAL_DRIVE"},
        {"", SSD, "ICON_SAS_PHYSICAL_DRIVE"},
    };
    for (const auto& c : cases) {
        Attributes attributes = {{"ATTR_NAME_MEDIA_TYPE", c.media}};
        // An empty protocol in the table means that the drive gets no protocol attribute at all,
        // not one with an empty value.
        if (*c.protocol)
            attributes.push_back({"ATTR_NAME_PROTOCOL", c.protocol});
        // The right side is a std::string, so the comparison is by content even though the table
        // holds plain character pointers.
        EXPECT_EQ(c.icon, identity(attributes, "ICON")) << c.protocol << " " << c.media;
    }
}

// The overlay follows the gravest condition of the drive. In the last case the firmware update
// alone would give a warning, as the case before it shows, and the failed status raises the result
// to a failure.
TEST_F(PhysicalDrivePage, StatusOverlayOfTheWorstMessage) {
    const struct {
        const char* what;
        Attributes attributes;
        const char* overlay;
    } cases[] = {
        {"nothing wrong", {}, "ICON_OVERLAY_STATUS_OK"},
        {"an information message", {{"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}},
         "ICON_OVERLAY_STATUS_INFO"},
        {"a warning", {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"}, {"ATTR_NAME_DRIVE_MODEL", "VK600"}},
         "ICON_OVERLAY_STATUS_WARN"},
        {"a warning and a failure",
         {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"}, {"ATTR_NAME_DRIVE_MODEL", "VK600"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         "ICON_OVERLAY_STATUS_FAIL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.overlay, identity(c.attributes, "ICON_OVERLAY_STATUS")) << c.what;
}

// Two rows are checked side by side: the overlay, which depends on the associations, and the drive
// type text, which starts from the attribute and is refined for spares. The "data and transient"
// case separates them: without a drive type attribute its text is empty, while the overlay is
// still set.
TEST_F(PhysicalDrivePage, TypeOverlayLaterAssociationWinsAndSpareRefinement) {
    // Roaming is a property of the array and not of the drive. In the roaming case the spare also
    // serves a second, dedicated array and is still reported as roaming, not as shared.
    const DevicePtr roaming = make(Types::ARRAY, {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}});
    const DevicePtr first = make(Types::ARRAY, {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"},
                                                {"ATTR_NAME_UNIQUE_ID", "AR:first"}});
    // Has an id other than that of the first array. A spare of first and second counts as shared,
    // while one that lists first twice does not, so different arrays are counted and not entries.
    const DevicePtr second = make(Types::ARRAY, {{"ATTR_NAME_UNIQUE_ID", "AR:second"}});
    const Attributes spare = {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}};
    const struct {
        const char* what;
        Attributes attributes;
        std::vector<const char*> associations;
        std::vector<DevicePtr> arrays;
        const char* overlay;
        const char* driveType;
    } cases[] = {
        {"data", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}}, {"ASSOCIATION_DATA_DRIVE"}, {first}, "ICON_OVERLAY_TYPE_DATA",
         "ATTR_VALUE_DRIVE_TYPE_DATA"},
        {"data and transient", {}, {"ASSOCIATION_DATA_DRIVE", "ASSOCIATION_TRANSIENT_DATA_DRIVE"}, {first},
         "ICON_OVERLAY_TYPE_TRANSIENT", ""},
        {"data and spare: the spare wins", spare, {"ASSOCIATION_DATA_DRIVE", "ASSOCIATION_SPARE_DRIVE"}, {first, first},
         "ICON_OVERLAY_TYPE_SPARE", "ATTR_VALUE_DRIVE_TYPE_SPARE"},
        {"roaming", spare, {"ASSOCIATION_SPARE_DRIVE"}, {roaming, first}, "ICON_OVERLAY_TYPE_SPARE",
         "ATTR_VALUE_DRIVE_TYPE_SPARE_ROAMING"},
        {"shared", spare, {"ASSOCIATION_SPARE_DRIVE"}, {first, second}, "ICON_OVERLAY_TYPE_SPARE", "ATTR_VALUE_DRIVE_TYPE_SPARE_SHARED"},
        {"one array twice is not shared", spare, {"ASSOCIATION_SPARE_DRIVE"}, {first, first}, "ICON_OVERLAY_TYPE_SPARE",
         "ATTR_VALUE_DRIVE_TYPE_SPARE"},
        {"active whatever its arrays", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {"ATTR_NAME_IS_ACTIVE_SPARE", "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE"}},
         {"ASSOCIATION_SPARE_DRIVE"}, {roaming}, "ICON_OVERLAY_TYPE_ACTIVE_SPARE", "ATTR_VALUE_DRIVE_TYPE_SPARE_ACTIVE"},
    };
    // Associations are made in the order of the table. For data followed by spare the overlay is
    // the spare's, and for data followed by transient it is the transient one.
    for (const auto& c : cases) {
        const DevicePtr drive = make(Types::PHYSICAL_DRIVE, c.attributes);
        // Only the spare association receives the whole array list; the others get the first entry
        // alone. Each case therefore needs at least one array, or arrays[0] would read past the
        // end.
        for (const char* association : c.associations)
            associate(drive, association, std::string(association) == "ASSOCIATION_SPARE_DRIVE" ? c.arrays : std::vector<DevicePtr>{c.arrays[0]});
        // One header serves both checks, so the overlay and the drive type are read from the same
        // page.
        const SAL::DetailPage header = SAL::_SALGetPhysicalDriveDetails(drive, 0);
        EXPECT_EQ(c.overlay, value(header, "L0", "ICON_OVERLAY_TYPE")) << c.what;
        EXPECT_EQ(c.driveType, value(header, "L0", "DEVICE_DRIVE_TYPE")) << c.what;
    }
    // The literal value "undefined" removes the row, unlike an absent attribute, which leaves a
    // row with an empty value in the "data and transient" case above.
    EXPECT_EQ("<none>", identity({{"ATTR_NAME_DRIVE_TYPE", "undefined"}}, "DEVICE_DRIVE_TYPE"));
}

// Checks the flags of the identity section together with the block size row of the details
// section, as both reflect the same block size attributes.
TEST_F(PhysicalDrivePage, BlockFormatShingledAndSelfEncryptingRows) {
    const char* SMR = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
    // A block size of 512 on a native 4096 is 512e, and 4096 on 4096 is 4Kn. Without the
    // attributes the details show 512 for both, and odd text such as "520/a" is printed unchanged
    // with both flags NO. Either SMR value other than NONE sets IS_SMR and adds an SMR_TYPE row.
    // IS_SED appears only in the cases that set its attribute, whereas the other flags are there
    // regardless.
    const struct {
        const char* what;
        Attributes attributes;
        Rows identityRows;
        std::string blockRow;
    } cases[] = {
        {"no block sizes", {}, {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
        {"512e", {{"ATTR_NAME_BLOCK_SIZE", "512"}, {"ATTR_NAME_NATIVE_BLOCK_SIZE", "4096"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "YES"}, {"IS_SMR", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512e|4096"},
        {"4Kn", {{"ATTR_NAME_BLOCK_SIZE", "4096"}, {"ATTR_NAME_NATIVE_BLOCK_SIZE", "4096"}},
         {{"IS_4KN", "YES"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|4096|4096"},
        {"block sizes as stored", {{"ATTR_NAME_BLOCK_SIZE", "520/a"}, {"ATTR_NAME_NATIVE_BLOCK_SIZE", "<4096>"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|520/a|<4096>"},
        {"SMR none", {{SMR, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
        {"SMR drive managed", {{SMR, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "YES"}, {"SMR_TYPE", "SMR-DM"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
        {"SMR of another kind", {{SMR, "ATTR_VALUE_OTHER"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "YES"}, {"SMR_TYPE", "SMR"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
        {"SED false", {{"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_FALSE"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}, {"IS_SED", "NO"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
        {"SED", {{"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"}},
         {{"IS_4KN", "NO"}, {"IS_512E", "NO"}, {"IS_SMR", "NO"}, {"IS_SED", "YES"}}, "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|512|512"},
    };
    for (const auto& c : cases) {
        const DevicePtr drive = make(Types::PHYSICAL_DRIVE, c.attributes);
        // Collects the IS_ flags and the SMR type in page order. IS_NONDV also starts with "IS_"
        // but follows the kind of device, so it is left out here and checked on its own after the
        // loop.
        Rows facts;
        for (const auto& row : section(page(drive), "L0"))
            if (row.first.compare(0, 3, "IS_") == 0 || row.first == "SMR_TYPE")
                if (row.first != "IS_NONDV")
                    facts.push_back(row);
        EXPECT_EQ(c.identityRows, facts) << c.what;
        EXPECT_EQ(c.blockRow, value(page(drive), DETAILS, "STR_LOGICAL_PHYSICAL_BLOCK_SIZE")) << c.what;
    }
    // The only thing set here is the device type: an adapter drive without attributes is already
    // marked, while the physical drive in the identity test reads NO.
    EXPECT_EQ("YES", identity({}, "IS_NONDV", Types::ADAPTER_DRIVE));
}

// An erase state takes the place of the drive status under the same status key, so a drive being
// erased does not show a second status row.
TEST_F(PhysicalDrivePage, StatusAndErasePatternRows) {
    const char* ERASING = "ATTR_VALUE_ERASE_STATUS_ERASING";
    const char* QUEUED = "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE";
    // With a percentage of 42 the status becomes the state combined with "42%"; without one the
    // bare state is shown. The pattern row accompanies queued and running erases only, so the
    // completed case loses it although the pattern is still set. Block erase and overwrite have
    // texts of their own, crypto scramble shows its raw value, and a running sanitize erase yields
    // a pattern row without any pattern attribute.
    const struct {
        const char* what;
        Attributes attributes;
        Rows rows;
    } cases[] = {
        {"no erase", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}},
        {"erasing with percent and block erase",
         {{"ATTR_NAME_ERASE_STATUS", ERASING}, {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "42"},
          {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE"}},
         {{"ATTR_NAME_STATUS", std::string("GUI_VALUE_STATUS_WITH_PERCENT|") + ERASING + "|42%"},
          {"ATTR_NAME_ERASE_PATTERN", "STR_ERASE_PATTERN_BLOCK_ERASE"}}},
        {"queued without percent, overwrite", {{"ATTR_NAME_ERASE_STATUS", QUEUED}, {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"}},
         {{"ATTR_NAME_STATUS", QUEUED}, {"ATTR_NAME_ERASE_PATTERN", "STR_ERASE_PATTERN_OVERWRITE"}}},
        {"erasing, crypto scramble shown", {{"ATTR_NAME_ERASE_STATUS", ERASING}, {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"}},
         {{"ATTR_NAME_STATUS", ERASING}, {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"}}},
        {"erasing by sanitize", {{"ATTR_NAME_ERASE_STATUS", ERASING}, {"ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE"}},
         {{"ATTR_NAME_STATUS", ERASING}, {"ATTR_NAME_ERASE_PATTERN", "STR_SANITIZE_ERASE"}}},
        {"completed: no pattern row", {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"},
                                       {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"}},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rows, detailRows(make(Types::PHYSICAL_DRIVE, c.attributes), {"ATTR_NAME_STATUS", "ATTR_NAME_ERASE_PATTERN"}))
            << c.what;
}

TEST_F(PhysicalDrivePage, DriveTypeArrayReasonsAndFirmwareRows) {
    BootController owner({});
    // An assertion and not an expectation, since the rows checked afterwards would mean little if
    // the wrong controller were selected.
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(owner.controller)));
    const DevicePtr array = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "A|1"}}, owner.controller);
    // The array label, both firmware versions and their odd characters are meant to reach the page
    // unescaped: "A|1" must come back with its bar, and "2.0<B>" with its brackets.
    const DevicePtr data = owner.drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                                        {"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
                                        {"ATTR_NAME_FIRMWARE_REVISION", "1.0/A"}, {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "2.0<B>"}});
    associate(data, "ASSOCIATION_DATA_DRIVE", {array});
    // The firmware row names a recommended version because the drive requires an update and also
    // has a minimum good revision. The unsupported drive at the end requires an update too but has
    // no such revision, and shows plain "1.0".
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                    {"STR_ASSOCIATED_ARRAY", "STR_ARRAY_NAME_SHORT|A|1|0"},
                    {"ATTR_NAME_FIRMWARE_REVISION", "STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION|1.0/A|2.0<B>"}}),
              detailRows(data, {"ATTR_NAME_DRIVE_TYPE", "STR_ASSOCIATED_ARRAY", "ATTR_NAME_FIRMWARE_REVISION"}));

    const DevicePtr lonely = owner.drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    associate(lonely, "ASSOCIATION_DATA_DRIVE", {});
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}}), detailRows(lonely, {"ATTR_NAME_DRIVE_TYPE", "STR_ASSOCIATED_ARRAY"}))
        << "an association without a device adds no array row";
    // No drive type attribute gives an explicit "unassigned" row, in contrast to the value
    // "undefined" further down, which gives none.
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}}),
              detailRows(owner.drive({}), {"ATTR_NAME_DRIVE_TYPE"}));
    // Differs from the first controller only in its mode attribute. Its port is in RAID mode as
    // well, so the controller mode alone is what makes the drive type row disappear.
    BootController hba(Attributes{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}});
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(hba.controller)));
    EXPECT_EQ(Rows(), detailRows(hba.drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}}), {"ATTR_NAME_DRIVE_TYPE"}))
        << "a controller that works as a host bus adapter";
    // Back to the first controller, because the drives that follow stand below it and the HBA mode
    // would hide their type rows.
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(owner.controller)));
    // Asks for both keys and expects neither: an undefined drive type adds no row, and the exposed
    // flag does not show up in its place.
    EXPECT_EQ(Rows(), detailRows(owner.drive({{"ATTR_NAME_DRIVE_TYPE", "undefined"},
                                                                {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}),
                                 {"ATTR_NAME_DRIVE_TYPE", "ATTR_NAME_DRIVE_EXPOSED_TO_OS"}));

    // The type row must stay even though there is no array from which a rebuild mode could be
    // read.
    const DevicePtr spare = owner.drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {});
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}}),
              detailRows(spare, {"ATTR_NAME_DRIVE_TYPE", "ATTR_NAME_SPARE_REBUILD_MODE"}))
        << "an empty spare association adds no rebuild mode row";

    const DevicePtr unsupported = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_FIRMWARE_REVISION", "1.0"},
                                                              {"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"}});
    // The reasons form one attribute whose value is a list. The name and text pairs given to make
    // cannot express that, so the list is built by hand and handed to the drive through Receive.
    Common::list<Core::AttributeValue> reasons;
    for (const char* reason : {"ATTR_VALUE_A", "ATTR_VALUE_B", "ATTR_VALUE_C"})
        reasons.push_back(Core::AttributeValue(std::string(reason)));
    unsupported->Receive(Core::Attribute("ATTR_NAME_DRIVE_UNSUPPORTED_REASON", Core::AttributeValue(reasons)));
    // One row for each reason, in list order. Only the first carries the attribute name; the
    // others have an empty key, which is why "" is among the keys asked for.
    EXPECT_EQ(Rows({{"ATTR_NAME_DRIVE_UNSUPPORTED_REASON", "ATTR_VALUE_A"}, {"", "ATTR_VALUE_B"}, {"", "ATTR_VALUE_C"},
                    {"ATTR_NAME_FIRMWARE_REVISION", "1.0"}}),
              detailRows(unsupported, {"ATTR_NAME_DRIVE_UNSUPPORTED_REASON", "", "ATTR_NAME_FIRMWARE_REVISION"}));
}

TEST_F(PhysicalDrivePage, PathsWithAndWithoutStatusAndLinkRates) {
    // Shared by three of the four paths below; the remaining one is inactive and becomes the
    // redundant path.
    const char* ACTIVE = "ATTR_VALUE_IS_PATH_ACTIVE_TRUE";
    // Devices with children stand below a root, which gives them their own pointer.
    const DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, DetailPageFixture::root());
    // The paths cover different sets of known parts. Port, box and bay give the full text; box and
    // bay with a status give the form without a port; port and box give the form without a bay.
    // The path that has only port 2I adds no row.
    drive->Receive(Core::Attribute(
        "ATTR_NAME_MULTI_DOMAIN_PATHS",
        paths({{{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}, {"ATTR_NAME_IS_PATH_ACTIVE", "ATTR_VALUE_IS_PATH_ACTIVE_FALSE"}},
               {{"ATTR_NAME_PORT", "2I"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}},
               {{"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE},
                {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"}},
               {{"ATTR_NAME_PORT", "3I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_IS_PATH_ACTIVE", ACTIVE}}})));
    make("ATTR_VALUE_TYPE_PHY", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_MAXIMUM_LINK_RATE", "12G"}}, drive);
    // Stands between the two phys on purpose: the phy after it must still be numbered 2, so
    // children of other types are not counted.
    make(Types::PORT, {}, drive);
    // A failed phy is reported as not attached, and its 6G must not appear.
    make("ATTR_VALUE_TYPE_PHY", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_MAXIMUM_LINK_RATE", "6G"}}, drive);
    // The second active path that is shown has an empty key, as it continues the active path row
    // before it.
    EXPECT_EQ(Rows({{"GUI_NAME_REDUNDANT_PATH", "STR_PORT_BOX_BAY|1I|1|2"},
                    {"GUI_NAME_ACTIVE_PATH", "STR_BOX_BAY_STATUS|1|2|ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
                    {"", "STR_PORT_BOX_NOBAY|3I|1"}}),
              detailRows(drive, {"GUI_NAME_ACTIVE_PATH", "GUI_NAME_REDUNDANT_PATH", ""}));
    const Rows rows = details(drive);
    Rows rates;
    // Set once the link rate heading is reached and never cleared, so the rows directly behind the
    // heading are collected whatever their keys are.
    bool in = false;
    for (const auto& row : rows) {
        in = in || row.first == "ATTR_NAME_MAXIMUM_LINK_RATE";
        // Three rows are the heading and one row for each of the two phys. Without the limit the
        // unrelated rows that follow would be collected too.
        if (in && rates.size() < 3)
            rates.push_back(row);
    }
    EXPECT_EQ(Rows({{"ATTR_NAME_MAXIMUM_LINK_RATE", ""},
                    {"STR_TRANSFER_RATE_PHY_INDEX|1", "12G"},
                    {"STR_TRANSFER_RATE_PHY_INDEX|2", "ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED"}}),
              rates);
    // The transfer speed row is expected here because the adapter drive below, which has a phy as
    // well, must not have it.
    EXPECT_TRUE(hasKey(rows, "GUI_NAME_TRANSFER_SPEED"));

    // An adapter drive hides the phy count and the rotational speed even though both attributes
    // are set, so the absence comes from the device type and not from lacking data.
    const DevicePtr direct = make(Types::ADAPTER_DRIVE, {{"ATTR_NAME_PHY_COUNT", "1"}, {"ATTR_NAME_ROTATIONAL_SPEED", "7200"}},
                                  DetailPageFixture::root());
    make("ATTR_VALUE_TYPE_PHY", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, direct);
    for (const char* key : {"ATTR_NAME_PHY_COUNT", "ATTR_NAME_ROTATIONAL_SPEED", "GUI_NAME_TRANSFER_SPEED"})
        EXPECT_FALSE(hasKey(details(direct), key)) << key;
    // Counterpart to the check above: the same 7200 on a physical drive does produce the row.
    EXPECT_EQ("STR_VALUE_ROTATIONAL_SPEED|7200",
              value(page(make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_ROTATIONAL_SPEED", "7200"}})), DETAILS, "ATTR_NAME_ROTATIONAL_SPEED"));
}

// Covers the message for a drive's wear state, the figures shown beside it, and the cases in which
// the message stands alone or is not there at all.
TEST_F(PhysicalDrivePage, WearMessages) {
    const Attributes supported = {{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"}};
    const char* UTILIZATION = "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING";
    const std::pair<const char*, std::string> fiftySix = {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"};
    // The order of precedence is a SMART trip first, then the 5 or 2 percent warning, which merges
    // with the 56 day warning when both are set. At 10 percent there is no merged text, so the 56
    // day warning is shown by itself.
    const struct {
        Attributes extra;
        const char* message;
    } cases[] = {
        {{}, "STR_OK"},
        {{{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"}, fiftySix,
          {UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
         "STR_MSG_SSD_SMART_TRIP"},
        {{fiftySix, {UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}}, "STR_MSG_SSD_56_DAY_5PERCENT_LIFE_REMAINING"},
        {{{UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}}, "STR_MSG_SSD_5PERCENT_LIFE_REMAINING"},
        {{fiftySix, {UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}}, "STR_MSG_SSD_56_DAY_2PERCENT_LIFE_REMAINING"},
        {{{UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}}, "STR_MSG_SSD_2PERCENT_LIFE_REMAINING"},
        {{fiftySix, {UTILIZATION, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_10PERCENT"}}, "STR_MSG_SSD_56DAY_WARNING"},
    };
    // The extra attributes go on top of the supported flag; with that flag set and nothing else,
    // the message is STR_OK.
    for (const auto& c : cases) {
        Attributes attributes = supported;
        attributes.insert(attributes.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(c.message, value(page(make(Types::PHYSICAL_DRIVE, attributes)), DETAILS, "STR_SSD_STATUS_MESSAGE"));
    }
    Attributes worn = supported;
    worn.insert(worn.end(), {{"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1200"},
                             {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "900"},
                             {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "12.3456"}});
    // The utilization is cut to two decimals and not rounded: 12.3456 gives 12.34%, where rounding
    // would give 12.35%. The days are wrapped in a unit text while the hours are shown as stored.
    EXPECT_EQ(Rows({{"STR_SSD_STATUS_MESSAGE", "STR_OK"},
                    {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1200"},
                    {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "STR_UNITS_DAYS|900"},
                    {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "12.34%"}}),
              detailRows(make(Types::PHYSICAL_DRIVE, worn),
                         {"STR_SSD_STATUS_MESSAGE", "ATTR_NAME_EXINFO_POWER_ON_HOURS",
                          "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "ATTR_NAME_EXINFO_SSD_UTILIZATION"}));
    // The same figures plus a full log: the warning replaces the message, and the hours and
    // utilization rows vanish although their attributes are still set.
    Attributes full = worn;
    full.push_back({"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"});
    EXPECT_EQ(Rows({{"STR_SSD_STATUS_MESSAGE", "STR_WEARSIGHT_WEAR_GAUGE_LOG_FULL_WARNING"}}),
              detailRows(make(Types::PHYSICAL_DRIVE, full),
                         {"STR_SSD_STATUS_MESSAGE", "ATTR_NAME_EXINFO_POWER_ON_HOURS", "ATTR_NAME_EXINFO_SSD_UTILIZATION"}));
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED",
              value(page(make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"}})), DETAILS,
                    "STR_SSD_STATUS_MESSAGE"));
    // Supported but without a utilization value, the row reads zero instead of being left out.
    EXPECT_EQ("0.00%", value(page(make(Types::PHYSICAL_DRIVE, supported)), DETAILS, "ATTR_NAME_EXINFO_SSD_UTILIZATION"));
    // No support attribute at all means no message row, whereas an explicit FALSE above gives a
    // "not supported" message.
    EXPECT_FALSE(hasKey(details(make(Types::PHYSICAL_DRIVE)), "STR_SSD_STATUS_MESSAGE"));
}

// Each case uses two controllers, so that the one above the drive and the selected one name
// different boot volumes and the source of the row is certain.
TEST_F(PhysicalDrivePage, BootRowsReadFromTheSelectedController) {
    // A drive that can be a boot volume: exposed to the operating system, marked as boot target,
    // and with the id ID7 that the controllers' primary and secondary entries are compared with.
    const Attributes bootTarget = {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
                                   {"ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"},
                                   {"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", "ID7"}};
    // The drive is ID7. Primary ID7 with secondary ID8 gives the primary row, ID7 in both places
    // the combined one, and ID1 with ID2 none. The last case matches as primary but lacks the
    // exposed flag, and so has no row either.
    const struct {
        const char* what;
        Attributes controller;
        Attributes drive;
        std::string row;
    } cases[] = {
        {"primary and secondary", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID7"}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "ID7"}}, bootTarget,
         "ATTR_VALUE_LOGICAL_DRIVE_BOOT_PRIMARY_AND_SECONDARY"},
        {"primary", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID7"}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "ID8"}}, bootTarget,
         "ATTR_VALUE_LOGICAL_DRIVE_BOOT_PRIMARY"},
        {"secondary", {{"ATTR_NAME_BOOT_VOLUME_SECONDARY", "ID7"}}, bootTarget, "ATTR_VALUE_LOGICAL_DRIVE_BOOT_SECONDARY"},
        {"neither", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID1"}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "ID2"}}, bootTarget, "<none>"},
        {"not exposed", {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID7"}}, {{"ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"},
                                                                      {"ATTR_NAME_DRIVE_UNIQUE_ID_LONG", "ID7"}}, "<none>"},
    };
    for (const auto& c : cases) {
        // The drive's own controller names other volumes; the selected one decides.
        BootController owner({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID9"}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "ID9"}});
        // Created besides the owner and never a parent of the drive; it matters only by being
        // selected in the next line.
        BootController selected(c.controller);
        ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(selected.controller)));
        EXPECT_EQ(c.row, value(page(owner.drive(c.drive)), DETAILS, "ATTR_NAME_LOGICAL_DRIVE_BOOT")) << c.what;
        // Drops this round's selection. The check after the loop relies on it, since it needs a
        // state in which no controller is selected.
        SAL::SALGlobals.m_deviceManager.ClearMasterDevice();
    }
    // With no controller selected the root is the master: no boot row.
    BootController owner(Attributes{{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ID7"}});
    // The drive's own controller names ID7 here and would give the primary row if it were
    // consulted.
    EXPECT_EQ("<none>", value(page(owner.drive(bootTarget)), DETAILS, "ATTR_NAME_LOGICAL_DRIVE_BOOT"));
}

// Rows that need a feature of the controller as well as an attribute of the drive; the plain
// controller at the end is the counterpart that lacks those features.
TEST_F(PhysicalDrivePage, SanitizeBootConnectorEncryptionAndAuthentication) {
    BootController qrx({{"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"},
                        {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                        {"ATTR_NAME_CONTROLLER_OEM_ID", "ATTR_VALUE_CONTROLLER_OEM_ID_QRX"},
                        {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"}});
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(qrx.controller)));
    // Sets all six attributes that are looked up below, so whichever rows are absent were withheld
    // by the page and not for want of data.
    const DevicePtr overwriting = qrx.drive({{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"},
                                             {"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
                                             {"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE"},
                                             {"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE"},
                                             {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
                                             {"ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE"},
                                             {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "ATTR_VALUE_X"},
                                             {"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}});
    const std::vector<std::string> keys = {"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED",
                                           "ATTR_NAME_SANITIZE_LOCK", "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR",
                                           "ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"};
    // Three of the six rows remain. The two lock support rows and the security status are left out
    // although the drive has their attributes. The encrypted row comes first on the page despite
    // being last among the keys.
    EXPECT_EQ(Rows({{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"},
                    {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
                    {"ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE"}}),
              detailRows(overwriting, keys));
    // Has no erase pattern and does have the self-encrypting feature; with these the lock support
    // rows and the security status are shown.
    const DevicePtr idle = qrx.drive({{"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
                                      {"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_FALSE"},
                                      {"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE"},
                                      {"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"},
                                      {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "ATTR_VALUE_X"}});
    EXPECT_EQ(Rows({{"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_FALSE"},
                    {"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_FALSE"},
                    {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "ATTR_VALUE_X"}}),
              detailRows(idle, keys));
    // The drive carries no carrier status, which is reported as a failure, and the version rows
    // are then left out.
    EXPECT_EQ(Rows({{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}}),
              section(page(idle), "STR_PHYSICAL_DRIVE_AUTHENTICATION"));
    const DevicePtr authenticated = qrx.drive({{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"},
                                               {"ATTR_NAME_CARRIER_APPLICATION_VERSION", "2.1/b"}});
    // With an OK status both version rows appear. The bootloader version was not set and still
    // gets its row, with an empty value.
    EXPECT_EQ(Rows({{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"},
                    {"ATTR_NAME_CARRIER_APPLICATION_VERSION", "2.1/b"},
                    {"ATTR_NAME_CARRIER_BOOTLOADER_VERSION", ""}}),
              section(page(authenticated), "STR_PHYSICAL_DRIVE_AUTHENTICATION"));
    BootController plain({});
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(plain.controller)));
    // Without the carrier authentication support of the first controller, the section's title is
    // absent as well.
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_DEVICE_PATH", "STR_LESS_INFO"}), titles(page(plain.drive({}))));
    // The drive is marked as encrypted, but this controller has no encryption support, so the
    // details omit the row.
    EXPECT_FALSE(hasKey(details(plain.drive({{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}})),
                        "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"));
}

// The path starts with the controller and goes on with the arrays the drive belongs to. Its rows
// carry their text in the key and leave the value empty.
TEST_F(PhysicalDrivePage, DevicePathOfControllerAndArrays) {
    BootController owner({});
    const DevicePtr a = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "A"}}, owner.controller);
    const DevicePtr b = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "B"}}, owner.controller);
    ASSERT_TRUE(SAL::SALGlobals.m_deviceManager.SelectDevice(id(owner.controller)));
    // The text uses the marketing name, not the controller name VKC, followed by slot 3. The
    // device id ends the text, as it does in the array rows; the associated array row of the
    // details section has no id.
    const std::pair<std::string, std::string> controllerRow = {"STR_CONTROLLER_NAME_SLOT|VK Controller 8i|3|" + id(owner.controller), ""};
    const std::pair<std::string, std::string> rowA = {"STR_ARRAY_NAME_SHORT|A|0|" + id(a), ""};
    const std::pair<std::string, std::string> rowB = {"STR_ARRAY_NAME_SHORT|B|0|" + id(b), ""};

    const DevicePtr data = owner.drive({});
    associate(data, "ASSOCIATION_DATA_DRIVE", {a});
    EXPECT_EQ(Rows({controllerRow, rowA}), section(page(data), "STR_DEVICE_PATH"));
    const DevicePtr spare = owner.drive({});
    // A spare may serve several arrays, and the path lists them all in the order of the
    // association.
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {a, b});
    EXPECT_EQ(Rows({controllerRow, rowA, rowB}), section(page(spare), "STR_DEVICE_PATH"));
    const DevicePtr activeSpare = owner.drive({});
    // With both associations present the path names only the data array B and omits the spare's
    // array A. This is the reverse of the type overlay, where the spare association wins.
    associate(activeSpare, "ASSOCIATION_DATA_DRIVE", {b});
    associate(activeSpare, "ASSOCIATION_SPARE_DRIVE", {a});
    EXPECT_EQ(Rows({controllerRow, rowB}), section(page(activeSpare), "STR_DEVICE_PATH"));
    const DevicePtr emptied = owner.drive({});
    associate(emptied, "ASSOCIATION_DATA_DRIVE", {});
    EXPECT_EQ(Rows({controllerRow}), section(page(emptied), "STR_DEVICE_PATH")) << "an empty association adds no row";
    EXPECT_EQ(Rows({controllerRow}), section(page(owner.drive({})), "STR_DEVICE_PATH"));
}

} // namespace
