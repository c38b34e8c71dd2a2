// Device relations, drive classes, drive-type texts, array counts and the
// checks made before array changes, on hand-built trees.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;

// Builds small device trees by hand and checks what the facade reads out of them. In these trees
// make hangs a device under a parent and associate adds named links across the tree, so a relation
// can come from either path. The static CMFacade calls answer from the devices alone. The calls on
// the facade object can also print, and the tests read that text back through printed() and the
// error state through the global CError::m_nErrorCode. Many expectations pin the answer for a
// missing attribute, a wrong device type or an absent link, which differs from call to call.
class Relations : public FacadeTest {};

// A relation that can't be found gives back a device, not null, so a caller has to compare the
// result with its input or check its type. The data drive sits under an enclosure and reaches its
// array only through an association, while the logical drive reaches it through its parent.
TEST_F(Relations, EveryRelationFallsBackToTheDeviceItself) {
    DevicePtr top = DeviceFixtures::root();
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}}, top);
    DevicePtr arrayA = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}}, board);
    DevicePtr arrayB = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}}, board);
    DevicePtr logical = make(Types::LOGICAL_DRIVE, {}, arrayA);
    DevicePtr enclosure = make(Types::ENCLOSURE, {}, board);
    DevicePtr data = make(Types::PHYSICAL_DRIVE, {}, enclosure);
    DevicePtr spare = make(Types::PHYSICAL_DRIVE, {}, board);
    DevicePtr transient = make(Types::PHYSICAL_DRIVE, {}, board);
    DevicePtr loose = make(Types::PHYSICAL_DRIVE, {}, board);
    DevicePtr port = make(Types::PORT, {}, board);
    associate(data, N::ASSOCIATION_DATA_DRIVE, {arrayA});
    // arrayB is listed first on purpose: the lookup takes the first linked array, so the spare
    // must answer arrayB although arrayA is linked as well.
    associate(spare, N::ASSOCIATION_SPARE_DRIVE, {arrayB, arrayA});
    associate(transient, N::ASSOCIATION_TRANSIENT_DATA_DRIVE, {arrayB});
    associate(data, N::ASSOCIATION_PORT_DEVICE, {port});
    associate(arrayA, N::ASSOCIATION_DATA_DRIVE, {data});   // leads to a drive: the array stays

    EXPECT_EQ(CMFacade::controller(data), board);
    EXPECT_EQ(CMFacade::controller(board), board);
    EXPECT_EQ(CMFacade::controller(top), top);
    // With no controller on the way up, the answer is the top of the tree, not the drive: the
    // parent is the port and the parent's parent is the root. The expected root is read through
    // the orphan itself because this tree comes from a separate root() call.
    DevicePtr orphan = make(Types::PHYSICAL_DRIVE, {}, make(Types::PORT, {}, DeviceFixtures::root()));
    EXPECT_EQ(CMFacade::controller(orphan), orphan->pParent()->pParent());

    EXPECT_EQ(CMFacade::array(data), arrayA);
    EXPECT_EQ(CMFacade::array(spare), arrayB);
    EXPECT_EQ(CMFacade::array(transient), arrayB);
    EXPECT_EQ(CMFacade::array(logical), arrayA);
    EXPECT_EQ(CMFacade::array(arrayA), arrayA);
    // The loose drive hangs straight under the controller with no array link, so it comes back
    // itself. The controller does the same, even though two arrays lie beneath it.
    EXPECT_EQ(CMFacade::array(loose), loose);
    EXPECT_EQ(CMFacade::array(board), board);

    EXPECT_EQ(CMFacade::enclosure(data), enclosure);
    EXPECT_EQ(CMFacade::enclosure(loose), loose);
    EXPECT_EQ(CMFacade::connector(data), port);
    EXPECT_EQ(CMFacade::connector(loose), loose);
    // The drive itself is expected although a root lies above its controller, so the mere presence
    // of an ancestor does not satisfy this lookup.
    EXPECT_EQ(CMFacade::storagesystem(loose), loose);
}

// The stored drive type is the starting point, and the rows change it only when it is the
// unsupported value. A data drive therefore stays a data drive even on an HBA controller, while an
// unsupported one is reclassified by the controller mode, the port mode and whether it is exposed
// to the OS.
TEST_F(Relations, DriveClassFollowsTheModesOfControllerAndPort) {
    const char* const unsupported = N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID;
    const char* const exposed = N::ATTR_NAME_DRIVE_EXPOSED_TO_OS;
    const Attributes hbaBoard = {{N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA}};
    // A pending HBA mode is tested together with a controller that lacks mixed mode. Under this
    // pair the drive is classed as pending whether it is exposed or not, unlike the active HBA
    // rows, where exposure decides the class.
    const Attributes rigidPending = {{N::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE"},
                                     {N::ATTR_NAME_PENDING_CONTROLLER_MODE, N::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA}};
    const struct {
        const char* what;
        Attributes board;
        // An empty text means the row has no port at all, which is different from a port without a
        // mode. On a mixed port a hidden drive is classed as hidden, but an exposed one keeps the
        // plain unsupported value.
        const char* portMode;
        Attributes drive;
        const char* role;
    } cases[] = {
        {"data on an HBA controller", hbaBoard, "", {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}}, "ATTR_VALUE_DRIVE_TYPE_DATA"},
        {"exposed on an HBA controller", hbaBoard, "", {{N::ATTR_NAME_DRIVE_TYPE, unsupported}, {exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}},
         N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {"hidden on an HBA controller", hbaBoard, "", {{N::ATTR_NAME_DRIVE_TYPE, unsupported}}, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN},
        {"exposed on an HBA port", {}, N::ATTR_VALUE_PORT_MODE_HBA,
         {{N::ATTR_NAME_DRIVE_TYPE, unsupported}, {exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {"hidden on a mixed port", {}, N::ATTR_VALUE_PORT_MODE_MIXED, {{N::ATTR_NAME_DRIVE_TYPE, unsupported}},
         N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN},
        {"exposed on a mixed port", {}, N::ATTR_VALUE_PORT_MODE_MIXED,
         {{N::ATTR_NAME_DRIVE_TYPE, unsupported}, {exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}, unsupported},
        {"pending HBA, exposed", rigidPending, "",
         {{N::ATTR_NAME_DRIVE_TYPE, unsupported}, {exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
        {"pending HBA, hidden", rigidPending, "", {{N::ATTR_NAME_DRIVE_TYPE, unsupported}}, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
        {"no rule applies", {}, "", {{N::ATTR_NAME_DRIVE_TYPE, unsupported}}, unsupported},
        {"no role", {}, "", {}, ""},
    };
    for (const auto& c : cases) {
        // The rows are const, so the attributes are copied before the controller name is added. A
        // new controller and drive are built for each row, which keeps one row's port from
        // reaching the next.
        Attributes board = c.board;
        board.push_back({N::ATTR_NAME_CONTROLLER_NAME, "C"});
        DevicePtr controller = make(Types::CONTROLLER, board, DeviceFixtures::root());
        DevicePtr drive = make(Types::PHYSICAL_DRIVE, c.drive, controller);
        if (*c.portMode)
            associate(drive, N::ASSOCIATION_PORT_DEVICE, {make(Types::PORT, {{N::ATTR_NAME_PORT_MODE, c.portMode}}, controller)});
        EXPECT_EQ(CMFacade::physicalDriveType(drive), c.role) << c.what;
    }
    // The device type is checked as well as the attribute: a logical drive carrying a drive type
    // still yields an empty text.
    EXPECT_EQ(CMFacade::physicalDriveType(make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_TYPE, unsupported}})), "");
}

// Covers turning an interface value into a drive-type word and checking a word typed by the user.
// These are not inverses: sata_smr_dm is produced by getPDInterface but refused by
// IsValidDriveType, which does accept sata_smr_dm4k.
TEST_F(Relations, DriveTypeTextsAndTheirCheck) {
    const struct {
        const char* value;
        const char* word;
    } interfaces[] = {{"ATTR_VALUE_INTERFACE_SAS", "sas"},
                      {"ATTR_VALUE_INTERFACE_SATA_SMR_DM", "sata_smr_dm"},
                      {"ATTR_VALUE_INTERFACE_NVME_SSD", "ss_nvme"},
                      {"ATTR_VALUE_INTERFACE_NVME_SSD_4K", "ss_nvme_4k"},
                      {"ATTR_VALUE_INTERFACE_SAS_LOGICAL", ""},
                      {"ATTR_VALUE_INTERFACE_SAS_UNKNOWN", ""},
                      {"", ""}};
    for (const auto& c : interfaces)
        EXPECT_EQ(CMFacade::getPDInterface(make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, c.value}})), c.word) << c.value;
    // The same SAS value that gives a word on a physical drive gives nothing on a tape, so the
    // device type counts too.
    EXPECT_EQ(CMFacade::getPDInterface(make(Types::TAPE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}})), "");

    for (const char* accepted : {"", "?", "sas", "sata_smr_dm4k", "nvme", "ss_nvme_4k"}) {
        // The check takes its text by reference and may overwrite it, so each word needs its own
        // modifiable string. Accepted words, including the empty text and the question mark, must
        // come back unchanged.
        std::string text = accepted;
        EXPECT_TRUE(facade.IsValidDriveType(text)) << accepted;
        EXPECT_EQ(text, accepted);
    }
    EXPECT_EQ(printed(), "");
    // Matching is by case and without trimming, so both SAS and a leading space fail. A refused
    // text is replaced by a question mark, which the same check accepts, so the return value has
    // to be used at once: checking the string again would succeed.
    for (const char* refused : {"SAS", "sas_smr_dm", "sata_smr_dm", " sas", "ssd"}) {
        std::string text = refused;
        EXPECT_FALSE(facade.IsValidDriveType(text)) << refused;
        EXPECT_EQ(text, "?");
    }
    std::string expected;
    // One message is expected for each of the five refused words above, so the bound must change
    // along with that list.
    for (int i = 0; i < 5; ++i)
        expected += "Invalid drive type specified.\n";
    EXPECT_EQ(printed(), expected);
    // A refused word prints a message but leaves the error code alone. A caller that wants the
    // command to fail can't rely on the code here.
    EXPECT_EQ(CError::m_nErrorCode, 0);

    EXPECT_TRUE(CMFacade::isDriveTypeUnknown(make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA_UNKNOWN_4K"}})));
    EXPECT_FALSE(CMFacade::isDriveTypeUnknown(make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"}})));
    // A drive with no interface attribute does not count as unknown; only an explicit unknown
    // value does. A null device is accepted and answers false.
    EXPECT_FALSE(CMFacade::isDriveTypeUnknown(make(Types::PHYSICAL_DRIVE)));
    EXPECT_FALSE(CMFacade::isDriveTypeUnknown(make(Types::TAPE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_UNKNOWN"}})));
    EXPECT_FALSE(CMFacade::isDriveTypeUnknown(DevicePtr()));

    DevicePtr sas = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}});
    EXPECT_TRUE(CMFacade::isDriveArrayType(sas, make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}})));
    EXPECT_FALSE(CMFacade::isDriveArrayType(sas, make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"}})));
    // Two drives without an interface do not match each other, although their values are equally
    // absent. An equality test on the texts alone would break this.
    EXPECT_FALSE(CMFacade::isDriveArrayType(make(Types::PHYSICAL_DRIVE), make(Types::PHYSICAL_DRIVE)));
}

// Covers three kinds of answer: numbers shown to the user, addressing styles and counts. Stored
// drive numbers start at zero and shown ones at one, so the stored 4 of LD-4 is reported as 5.
TEST_F(Relations, AddressingNumbersAndCounts) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "C"}}, DeviceFixtures::root());
    DevicePtr array = make(Types::ARRAY, {}, board);
    make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, "LD-0"}, {N::ATTR_NAME_DRIVE_NUMBER, "0"}, {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}}, array);
    DevicePtr second = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, "LD-4"}, {N::ATTR_NAME_DRIVE_NUMBER, "4"}}, array);
    DevicePtr boxBay = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "2"}}, board);
    make(Types::TAPE, {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"}}, board);

    // The search starts from a drive that is a sibling of the array, not its parent or child, and
    // still finds the logical drive. An unknown identifier gives an empty text.
    EXPECT_EQ(CMFacade::getLDNumberFromUID(boxBay, "LD-0"), "1");
    EXPECT_EQ(CMFacade::getLDNumberFromUID(second, "LD-4"), "5");
    EXPECT_EQ(CMFacade::getLDNumberFromUID(boxBay, "LD-9"), "");

    // The answers with false match the physical drive, which has a box and a bay but no port.
    // Those with true match the tape, which has a port and a box. Swapping the flag therefore
    // swaps both results on the same controller.
    EXPECT_TRUE(CMFacade::isBoxBay(board, false));
    EXPECT_FALSE(CMFacade::isPortBoxBay(board, false));
    EXPECT_TRUE(CMFacade::isPortBoxBay(board, true));
    EXPECT_FALSE(CMFacade::isBoxBay(board, true));
    EXPECT_FALSE(CMFacade::isBoxBay(array, false));

    EXPECT_EQ(CMFacade::ArrayLDCount(array), 2);
    EXPECT_EQ(CMFacade::ArrayLDCount(make(Types::ARRAY)), 0);
    // An array without logical drives counts 0, while -1 means that the device is not an array.
    // Callers must keep the two apart.
    EXPECT_EQ(CMFacade::ArrayLDCount(board), -1);
    // The second logical drive has no status yet, and a missing status counts as not OK. One such
    // drive is enough to make the whole array fail until its status is set.
    EXPECT_FALSE(CMFacade::ArrayLDStatusOK(array));
    set(second, N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK);
    EXPECT_TRUE(CMFacade::ArrayLDStatusOK(array));
    // A device that is not an array answers true here, so true can't be taken as proof that an
    // array was checked.
    EXPECT_TRUE(CMFacade::ArrayLDStatusOK(board));
    // Unlike the logical drive count, an array with no data drive link answers -1 and not 0. The
    // count comes from the association: after linking it is 2, although one of the drives has no
    // place in the tree.
    EXPECT_EQ(CMFacade::ArrayPDCount(array), -1);
    associate(array, N::ASSOCIATION_DATA_DRIVE, {boxBay, make(Types::PHYSICAL_DRIVE)});
    EXPECT_EQ(CMFacade::ArrayPDCount(array), 2);
    EXPECT_EQ(CMFacade::ArrayPDCount(board), -1);
}

// The port type check answers through a return value and an error flag, and both must be read. The
// returned values fit a comparison of the array's boot flag with a single flag for the whole drive
// list.
TEST_F(Relations, DrivesOnOnePortTypeAndRapidParity) {
    const Attributes bootArray = {{N::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR, "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE"}};
    DevicePtr regular = make(Types::ARRAY);
    DevicePtr boot = make(Types::ARRAY, bootArray);
    DevicePtr bootDrive = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"}});
    DevicePtr plainDrive = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE"}});

    bool error = false;
    Core::DeviceList none;
    // An empty list acts like a list of boot drives: the regular array gets false and the boot
    // array true, with no error.
    EXPECT_FALSE(facade.ValidateArrayAndDrivesOnSamePortType(regular, none, error));
    EXPECT_TRUE(facade.ValidateArrayAndDrivesOnSamePortType(boot, none, error));
    Core::DeviceList boots;
    boots.push_back(bootDrive);
    boots.push_back(bootDrive);
    EXPECT_TRUE(facade.ValidateArrayAndDrivesOnSamePortType(boot, boots, error));
    EXPECT_FALSE(facade.ValidateArrayAndDrivesOnSamePortType(regular, boots, error));
    // A plain mismatch between array and drives shows up only in the return value. The flag stays
    // false and nothing is printed, so any message is left to the caller.
    EXPECT_FALSE(error);
    EXPECT_EQ(printed(), "");

    Core::DeviceList mixed;
    mixed.push_back(bootDrive);
    mixed.push_back(plainDrive);
    // A mixed list counts as not boot, so the regular array gets true here although the call has
    // failed. Only the error flag, the error code and the printed text reveal it.
    EXPECT_TRUE(facade.ValidateArrayAndDrivesOnSamePortType(regular, mixed, error));
    EXPECT_TRUE(error);
    EXPECT_EQ(CError::m_nErrorCode, 1);
    EXPECT_NE(printed().find("Error: Multiple physical drives were specified that are on different port types"), std::string::npos);
    // The flag is cleared by hand so that the next check proves that the second call sets it, and
    // not that it was left over from the first.
    error = false;
    EXPECT_FALSE(facade.ValidateArrayAndDrivesOnSamePortType(boot, mixed, error));
    EXPECT_TRUE(error);

    DevicePtr anyLevel = make(Types::CONTROLLER, {{N::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, "ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE"}});
    DevicePtr parityOnly = make(Types::CONTROLLER, {{N::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, "ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_FALSE"}});
    CLI_HELPERS::ParameterList raid5, raid1, none2;
    // The first parameter is a decoy: it holds a RAID 1 value under another name. The level must
    // be found by parameter name, so this list still counts as RAID 5.
    raid5.push_back({"ATTR_NAME_SIZE", "ATTR_VALUE_RAID_1"});
    raid5.push_back({N::ATTR_NAME_RAID, N::ATTR_VALUE_RAID_5});
    raid1.push_back({N::ATTR_NAME_RAID, "ATTR_VALUE_RAID_1"});
    EXPECT_TRUE(CMFacade::checkRPIRAID(parityOnly, "default", raid1));
    // Only the exact lower-case word rapid triggers the RAID check. Any other spelling, such as
    // Rapid, passes without a look at the level or the controller.
    EXPECT_TRUE(CMFacade::checkRPIRAID(parityOnly, "Rapid", raid1));
    EXPECT_TRUE(CMFacade::checkRPIRAID(parityOnly, "rapid", raid5));
    EXPECT_FALSE(CMFacade::checkRPIRAID(parityOnly, "rapid", raid1));
    // Without a RAID parameter the level is unknown and rapid is refused on a controller limited
    // to certain levels. A controller lacking the support attribute is treated like one that says
    // false.
    EXPECT_FALSE(CMFacade::checkRPIRAID(parityOnly, "rapid", none2));
    EXPECT_TRUE(CMFacade::checkRPIRAID(anyLevel, "rapid", raid1));
    EXPECT_FALSE(CMFacade::checkRPIRAID(make(Types::CONTROLLER), "rapid", raid1));
}

} // namespace
