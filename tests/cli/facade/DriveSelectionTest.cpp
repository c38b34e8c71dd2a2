// Drive lists, one drive by its location, locations by unique id, the array
// a drive list names, the pending-HBA test and the drive-type checks, on a
// small hand-built controller.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "common/StringSplit.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
using ::testing::HasSubstr;
namespace N = FacadeNames;

// The drive name as typed is marked for the error reporter.
std::string cannotSelect(const std::string& name) {
    return "Cannot create/modify the array. Cannot select physical drive " + CError::typed(name);
}
// getPDList gives this text when a name leads to a drive that is already in the list. It compares
// the drives found, not the names, so a drive named once by its location and once by an alias
// counts as a repeat.
const std::string kDuplicate = "There cannot be duplicate drives specified.";
// getArray gives this text for too few drives and for a drive named twice, and also for a drive in
// HBA mode that belongs to no array. In that last case the returned array is null.
const std::string kExact = "The drives specified must match the drives in the targeted array exactly.";

// A controller with port 1I: bays 1 and 2 data drives of array A, bay 3
// unassigned, bay 4 a spare of A, bay 5 unassigned in predictive failure,
// bay 6 unassigned of an unknown interface; array B holds bay 7.
class Drives : public FacadeTest {
protected:
    // The drives are created in rising bay order, and the wildcard tests compare results in that
    // order, so a change of order here changes what those tests expect.
    Drives() {
        board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}, DeviceFixtures::root());
        arrayA = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_ARRAY_NUMBER, "0"}}, board);
        arrayB = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}, {N::ATTR_NAME_ARRAY_NUMBER, "1"}}, board);
        // Indexed by bay - 1, in step with the interface table below. Both tables need an entry
        // for each of the seven bays the loop creates.
        const char* types[] = {N::ATTR_VALUE_DRIVE_TYPE_DATA,       N::ATTR_VALUE_DRIVE_TYPE_DATA,
                               N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, N::ATTR_VALUE_DRIVE_TYPE_SPARE,
                               N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                               N::ATTR_VALUE_DRIVE_TYPE_DATA};
        // Of the unassigned bays, 3 and 5 are SATA and 6 has an unknown interface, so a type check
        // limited to unassigned drives has only "sata" to offer.
        const char* interfaces[] = {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS",
                                    "ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SAS",
                                    "ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SAS_UNKNOWN",
                                    "ATTR_VALUE_INTERFACE_SAS"};
        // Bay 3, for example, becomes unique id "UID3", location 1I:1:3 and device number 13. The
        // offset of 10 keeps the device number different from the bay, so a mix-up of the two
        // shows.
        for (int bay = 1; bay <= 7; ++bay) {
            const std::string b = std::to_string(bay);
            // Each drive hangs directly under the controller. The tree itself doesn't say which
            // array a drive belongs to; only the associations below do.
            bays.push_back(make(Types::PHYSICAL_DRIVE,
                                {{N::ATTR_NAME_UNIQUE_ID, "UID" + b},
                                 {N::ATTR_NAME_PORT, "1I"},
                                 {N::ATTR_NAME_BOX, "1"},
                                 {N::ATTR_NAME_BAY, b},
                                 {N::ATTR_NAME_DEVICE_NUMBER, std::to_string(bay + 10)},
                                 {N::ATTR_NAME_DRIVE_TYPE, types[bay - 1]},
                                 {N::ATTR_NAME_INTERFACE, interfaces[bay - 1]}},
                                board));
        }
        set(bay(5), N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
        // Membership is stated in both directions, from drive to array here and from array to its
        // drives below. The two groups have to agree, or the fixture describes a controller that
        // contradicts itself.
        associate(bay(1), N::ASSOCIATION_DATA_DRIVE, {arrayA});
        associate(bay(2), N::ASSOCIATION_DATA_DRIVE, {arrayA});
        associate(bay(4), N::ASSOCIATION_SPARE_DRIVE, {arrayA});
        associate(bay(7), N::ASSOCIATION_DATA_DRIVE, {arrayB});
        associate(arrayA, N::ASSOCIATION_DATA_DRIVE, {bay(1), bay(2)});
        associate(arrayA, N::ASSOCIATION_SPARE_DRIVE, {bay(4)});
        associate(arrayB, N::ASSOCIATION_DATA_DRIVE, {bay(7)});
    }

    // Takes the bay number as printed, counted from 1, so bay(3) is bays[2]. There is no range
    // check: only 1 to 7 are valid, and drives that a test creates itself are not reachable here.
    DevicePtr bay(int number) { return bays[number - 1]; }

    // Clears the error text first, so a message left by an earlier call can't pass for the result
    // of this one. The two flags are not reset here, because getPDList sets both of them on its
    // own.
    Core::DeviceList list(const std::string& drives, const std::string& type = "") {
        error.clear();
        return facade.getPDList(board, error, drives, type, allUnassigned, skippableUnassigned, aliases);
    }

    // Copies the list into a vector so that EXPECT_EQ compares drives and order together.
    std::vector<DevicePtr> vec(const Core::DeviceList& drives) { return std::vector<DevicePtr>(drives.begin(), drives.end()); }

    // Support is set on both uses, so the enabled and the disabled case differ only in the mode.
    void rebuildPredictive(const std::string& mode) {
        set(board, N::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED, N::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
        set(board, N::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, mode);
    }

    DevicePtr board, arrayA, arrayB;
    std::vector<DevicePtr> bays;
    std::string error;
    // Both flags start as true, so a test that expects false proves that getPDList wrote the flag
    // and did not just leave it alone.
    bool allUnassigned = true;
    bool skippableUnassigned = true;
    // Maps a typed name to the location it stands for. It goes into each list() call and is empty
    // unless a test fills it.
    Common::map<std::string, std::string> aliases;
};

// Keeps the order of the arguments and any repeats, as getArray is to see them.
Core::DeviceList listOf(std::initializer_list<DevicePtr> drives) {
    Core::DeviceList result;
    for (const DevicePtr& drive : drives)
        result.push_back(drive);
    return result;
}

// The number of pieces is the number of separators plus one: "a,,b," has three commas and gives
// four pieces, the last one empty. A caller that doesn't want empty pieces has to drop them
// itself.
TEST(StringSplit, KeepsEmptyPiecesAndTheRest) {
    EXPECT_EQ(VEKCOMMON::split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    // Empty input still gives one empty piece, so the result can be indexed at 0 here.
    EXPECT_EQ(VEKCOMMON::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(VEKCOMMON::split("1I:1:3", ":"), (std::vector<std::string>{"1I", "1", "3"}));
}

// A wildcard picks drives by their drive type and lists them as they stand under the controller.
// Bay 6 is included despite its unknown interface, unlike when it is named.
TEST_F(Drives, WildcardsSelectByRoleInTreeOrder) {
    const std::vector<DevicePtr> unassigned = {bay(3), bay(5), bay(6)};
    // An empty list means the same as the two words for unassigned drives.
    for (const char* word : {"", "all", "allunassigned"}) {
        EXPECT_EQ(vec(list(word)), unassigned) << word;
        EXPECT_TRUE(allUnassigned);
        // This flag is raised only by a starred name, and a wildcard has none.
        EXPECT_FALSE(skippableUnassigned);
        EXPECT_EQ(error, "");
    }
    // The word covers the whole controller, so bays 1 and 2 of array A come together with bay 7 of
    // array B.
    EXPECT_EQ(vec(list("alldata")), (std::vector<DevicePtr>{bay(1), bay(2), bay(7)}));
    EXPECT_FALSE(allUnassigned);
    EXPECT_EQ(vec(list("allspares")), (std::vector<DevicePtr>{bay(4)}));
    EXPECT_FALSE(allUnassigned);
    // A drive-type filter on the wildcard; none of the type gives nothing.
    EXPECT_EQ(vec(list("all", "sata")), (std::vector<DevicePtr>{bay(3), bay(5)}));
    // A filter that leaves no drive is not an error. The caller gets an empty list and an empty
    // text and has to tell this case apart itself.
    EXPECT_TRUE(list("all", "ss_nvme").empty());
    EXPECT_EQ(error, "");
    // Capital letters are a drive name.
    EXPECT_TRUE(list("ALL").empty());
    // The wildcard words are matched with their case. "ALL" is therefore looked up as a location,
    // and one piece can't name a drive here.
    EXPECT_EQ(error, cannotSelect("ALL"));
}

TEST_F(Drives, NamedDrivesKeepTheirOrderAndPassOverWhatMayBeSkipped) {
    // Named drives come back as typed, bay 2 before bay 1, not in tree order. Both are data
    // drives, which clears the flag checked next.
    EXPECT_EQ(vec(list("1I:1:2,1I:1:1")), (std::vector<DevicePtr>{bay(2), bay(1)}));
    EXPECT_FALSE(allUnassigned);
    // The text splits into "1I:1:3", "", "?", "1I:1:9*" and "". Empty pieces and "?" are passed
    // over, and the star turns the missing bay 9 from an error into a skip. Only bay 3 is left to
    // decide the flag, so it ends true.
    EXPECT_EQ(vec(list("1I:1:3,,?,1I:1:9*,")), (std::vector<DevicePtr>{bay(3)}));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(allUnassigned);
    // Every name skippable: the flag ends false; a skippable unassigned
    // drive raises the other flag.
    EXPECT_EQ(vec(list("1I:1:3*,1I:1:9*")), (std::vector<DevicePtr>{bay(3)}));
    // The star does not keep bay 3 out of the list; it only moves the drive from one flag to the
    // other. Without a plain name, allUnassigned can't end true.
    EXPECT_FALSE(allUnassigned);
    EXPECT_TRUE(skippableUnassigned);
    // A lone question mark selects nothing and is not taken for a drive that can't be found.
    EXPECT_TRUE(list("?").empty());
    EXPECT_EQ(error, "");
    // An unknown interface is passed over when named but listed by "all".
    EXPECT_TRUE(list("1I:1:6").empty());
    // The list is empty although bay 6 exists, and no error tells of it, so an empty error text
    // does not prove that a named drive was selected.
    EXPECT_EQ(error, "");
}

TEST_F(Drives, NamesThatCannotBeResolvedOrRepeat) {
    // The names fail for different reasons: two pieces where the drives have a port, four pieces,
    // a single piece, a bay that isn't there and a port that isn't there. The error quotes the
    // name as it was typed.
    for (const char* name : {"1:3", "1I:1:3:7", "5", "1I:1:9", "2I:1:1"}) {
        EXPECT_TRUE(list(name).empty()) << name;
        EXPECT_EQ(error, cannotSelect(name));
    }
    // The list holds what came before the failing name.
    EXPECT_EQ(vec(list("1I:1:3,1I:1:9,1I:1:1")), (std::vector<DevicePtr>{bay(3)}));
    // The first failing name ends the work: bay 1 comes after it and is not added, although it
    // exists.
    EXPECT_EQ(error, cannotSelect("1I:1:9"));
    // The first mention stays in the list and the second one stops the call, so the caller
    // receives a list with one drive together with an error.
    EXPECT_EQ(vec(list("1I:1:1,1I:1:1")), (std::vector<DevicePtr>{bay(1)}));
    EXPECT_EQ(error, kDuplicate);
    // The data drive clears the flag although it is then refused.
    EXPECT_EQ(vec(list("1I:1:3,1I:1:3")), (std::vector<DevicePtr>{bay(3)}));
    EXPECT_EQ(error, kDuplicate);
    // Bay 3 is unassigned at both mentions, so nothing in this list speaks against the flag.
    EXPECT_TRUE(allUnassigned);
}

TEST_F(Drives, AliasesResolveNamesWithoutADrive) {
    // No drive sits at 2E:1:3, so the name is resolved through the alias and leads to bay 3.
    aliases["2E:1:3"] = "1I:1:3";
    // This alias leads to a location that holds no drive either, which makes the name fail after
    // the alias has been followed.
    aliases["2E:1:8"] = "2E:9:9";
    EXPECT_EQ(vec(list("2E:1:3")), (std::vector<DevicePtr>{bay(3)}));
    // The two names differ as text but lead to the same drive, and that is what counts as a
    // duplicate.
    EXPECT_EQ(vec(list("1I:1:3,2E:1:3")), (std::vector<DevicePtr>{bay(3)}));
    EXPECT_EQ(error, kDuplicate);
    list("2E:1:8");
    // The message shows the name the user typed, not the location the alias stands for.
    EXPECT_EQ(error, cannotSelect("2E:1:8"));
}

TEST_F(Drives, PredictiveFailureLeftOutWhileSparesRebuildOnIt) {
    // While this mode is enabled, bay 5 with its predictive failure drops out of the wildcard and
    // is passed over by name, in both cases without an error.
    rebuildPredictive(N::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    EXPECT_EQ(vec(list("all")), (std::vector<DevicePtr>{bay(3), bay(6)}));
    EXPECT_EQ(vec(list("1I:1:5,1I:1:3")), (std::vector<DevicePtr>{bay(3)}));
    EXPECT_EQ(error, "");
    rebuildPredictive("ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED");
    // With the mode disabled the drive's status no longer matters, and bay 5 is back in its place
    // between 3 and 6.
    EXPECT_EQ(vec(list("all")), (std::vector<DevicePtr>{bay(3), bay(5), bay(6)}));
    // The type filter applies to named drives too. Bays 3 and 5 are both SATA, so asking for SAS
    // leaves none of them.
    EXPECT_EQ(vec(list("1I:1:5,1I:1:3", "sas")), (std::vector<DevicePtr>{}));
}

TEST_F(Drives, FindDriveAndLocationsById) {
    // The star that marks a skippable name is ignored when the bay is compared, so "3*" finds bay
    // 3.
    EXPECT_EQ(CMFacade::findDrive(board, {"1I", "1", "3*"}, false), bay(3));
    EXPECT_EQ(CMFacade::findDrive(board, {"1I", "1", "3"}, true), bay(3));
    // The last argument limits the search to unassigned drives. Bay 3 passes that test above,
    // while bay 1 holds data and gives a null pointer.
    EXPECT_FALSE(CMFacade::findDrive(board, {"1I", "1", "1"}, true).get());
    // On an array only its data drives.
    EXPECT_EQ(CMFacade::findDrive(arrayA, {"1I", "1", "2"}, false), bay(2));
    // Bay 3 belongs to no array and bay 4 is the spare of A. Both exist on the controller, yet a
    // search that starts at the array finds neither.
    EXPECT_FALSE(CMFacade::findDrive(arrayA, {"1I", "1", "3"}, false).get());
    EXPECT_FALSE(CMFacade::findDrive(arrayA, {"1I", "1", "4"}, false).get());

    EXPECT_EQ(CMFacade::getPDNameFromUID(board, "UID3"), "1I:1:3");
    // The search covers the whole controller whichever device is passed: from array B it finds a
    // drive of array A, and from bay 2 it finds bay 7.
    EXPECT_EQ(CMFacade::getPDNameFromUID(arrayB, "UID1"), "1I:1:1");
    EXPECT_EQ(CMFacade::getPDNameFromUID(bay(2), "UID7"), "1I:1:7");
    // An id without a drive gives an empty name, not an error.
    EXPECT_EQ(CMFacade::getPDNameFromUID(board, "UID9"), "");
    set(bay(3), N::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HOST_MANAGED");
    // The host-managed recording attribute adds nothing to the name; it stays the plain location.
    EXPECT_EQ(CMFacade::getPDNameFromUID(board, "UID3"), "1I:1:3");
}

// The views show an unknown port as "Unknown"; typed back, in any case,
// that name finds the drive rather than none, as the port value does.
TEST_F(Drives, TheShownNameOfAnUnknownPortFindsTheDriveRatherThanNone) {
    // This drive is not put into bays, so bay() can't return it. It has no interface attribute at
    // all, and list() still accepts it below; only an interface that is given as unknown is passed
    // over.
    DevicePtr lost = make(Types::PHYSICAL_DRIVE,
                          {{N::ATTR_NAME_PORT, "ATTR_VALUE_PORT_UNKNOWN"}, {N::ATTR_NAME_BOX, "0"}, {N::ATTR_NAME_BAY, "8"},
                           {N::ATTR_NAME_DEVICE_NUMBER, "30"}, {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}},
                          board);
    // The stored value and the shown name in two spellings of case have to lead to the same drive.
    for (const char* port : {"ATTR_VALUE_PORT_UNKNOWN", "UNKNOWN", "Unknown"})
        EXPECT_EQ(CMFacade::findDrive(board, {port, "0", "8"}, false), lost) << port;
    // The unknown port stands in only for the port. Box and bay still have to match, and a drive
    // on port 1I is not found under this name.
    EXPECT_FALSE(CMFacade::findDrive(board, {"UNKNOWN", "0", "9"}, false).get());
    EXPECT_FALSE(CMFacade::findDrive(board, {"UNKNOWN", "1", "3"}, false).get()) << "a known port keeps its own name";
    EXPECT_EQ(vec(list("UNKNOWN:0:8")), (std::vector<DevicePtr>{lost}));
    EXPECT_EQ(error, "");
}

TEST_F(Drives, BoxAndBayDrivesWithoutPorts) {
    // A controller of its own is needed here, because the drives on the shared board all have
    // ports.
    DevicePtr plain = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q10"}}, DeviceFixtures::root());
    DevicePtr drive = make(Types::PHYSICAL_DRIVE,
                           {{N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "3"}, {N::ATTR_NAME_DEVICE_NUMBER, "4"},
                            {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}},
                           plain);
    // Without a port a location has two pieces, box and bay.
    EXPECT_EQ(CMFacade::findDrive(plain, {"1", "3"}, false), drive);
    // Box and bay would match, but a location with a port does not find a drive that has none, and
    // the port is not simply dropped.
    EXPECT_FALSE(CMFacade::findDrive(plain, {"1I", "1", "3"}, false).get());
    std::string error;
    bool all = false, skip = false;
    EXPECT_TRUE(facade.getPDList(plain, error, "1I:1:3", "", all, skip, aliases).empty());
    EXPECT_EQ(error, cannotSelect("1I:1:3"));
}

TEST_F(Drives, ArrayByItsDataDrives) {
    const std::string dataText =
        "One or more of the drives specified are data drives which suggest an array is being targeted. When "
        "targeting an array, make sure to target only the drives within the array. Do not specify unassigned or "
        "spare drives. When creating a logical drive on a new array, do not specify any physical drives or spares "
        "that already belong to another array.";
    // The field chosen tells whether array A or a null pointer is expected. It is separate from
    // the error: several rows expect the array together with a text, so a caller can't take a
    // returned array as a sign of success.
    struct Case {
        std::vector<int> bays;
        std::string error;
        bool chosen;
    } cases[] = {
        {{}, dataText, false},
        {{2, 1}, "", true},
        {{1}, kExact, true},
        {{1, 2, 1}, kExact, true},
        {{1, 4, 2}, dataText, true},
        {{3}, dataText, false},
        {{1, 2, 7},
         "Not all specified drives belong to the same array. Both array B and array A are being referred to. When "
         "targeting an array, make sure to target only the drives within the array.",
         true},
    };
    // Order does not matter, as {2, 1} is accepted. {1, 2, 1} names three drives against two in
    // the array and is not an exact match. The spare in {1, 4, 2} brings the longer text although
    // A is still found. For {1, 2, 7} the message names B, the array met later, before A, and A is
    // returned.
    for (const Case& c : cases) {
        Core::DeviceList drives;
        for (int b : c.bays)
            drives.push_back(bay(b));
        std::string text;
        const DevicePtr found = facade.getArray(drives, text);
        EXPECT_EQ(text, c.error) << c.bays.size();
        EXPECT_EQ(found, c.chosen ? arrayA : DevicePtr());
    }
    // A drive in no array cannot name one.
    DevicePtr hbaDrive = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DEVICE_NUMBER, "40"},
                                                       {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE}}, board);
    std::string text;
    EXPECT_FALSE(facade.getArray(listOf({hbaDrive}), text).get());
    EXPECT_EQ(text, kExact);
    // getArray hands these refusals back as text and leaves the printing to its caller.
    EXPECT_EQ(printed(), "");
}

TEST_F(Drives, PartOfAnArrayInHbaModePrintsTheRefusal) {
    set(board, N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
    std::string text;
    // Bay 1 alone is only part of array A and would otherwise give the exact-match text. In HBA
    // mode the text stays empty, the array is returned, and the refusal is seen only in the output
    // and the error code.
    EXPECT_EQ(facade.getArray(listOf({bay(1)}), text), arrayA);
    EXPECT_EQ(text, "");
    EXPECT_THAT(printed(), HasSubstr("perform \n       RAID operations.\n"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    set(board, N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    // Only the wording matters here: with encryption enabled the same refusal also names
    // encryption operations.
    facade.getArray(listOf({bay(2)}), text);
    EXPECT_THAT(printed(), HasSubstr("perform \n       RAID or encryption operations.\n"));
}

// Builds controllers whose ports have a current and a pending mode. Each case takes a new
// controller, because the check looks at the ports below it and those of an earlier case would
// count as well.
class HbaPending : public FacadeTest {
protected:
    // Takes the attributes by value, so adding the name does not touch the shared constant that
    // many tests pass in.
    DevicePtr controller(Attributes attributes) {
        attributes.push_back({N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q20"});
        return make(Types::CONTROLLER, attributes, DeviceFixtures::root());
    }
    // An empty mode leaves the attribute out altogether instead of storing an empty text, which is
    // how a port without modes is made.
    DevicePtr port(const DevicePtr& board, const std::string& id, const std::string& mode, const std::string& pending,
                   bool changed = false) {
        Attributes attributes = {{N::ATTR_NAME_UNIQUE_ID, id}};
        if (!mode.empty())
            attributes.push_back({N::ATTR_NAME_PORT_MODE, mode});
        if (!pending.empty())
            attributes.push_back({N::ATTR_NAME_PENDING_PORT_MODE, pending});
        if (changed)
            attributes.push_back({N::ATTR_NAME_PORT_MODE_CHANGED, "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"});
        return make(Types::PORT, attributes, board);
    }
    // Current and pending modes have different prefixes, so the two can't be compared as whole
    // texts; only what follows the prefix says RAID or HBA.
    const std::string raid = "ATTR_VALUE_PORT_MODE_RAID";
    const std::string hba = "ATTR_VALUE_PORT_MODE_HBA";
    const std::string pendingRaid = "ATTR_VALUE_PENDING_PORT_MODE_RAID";
    const std::string pendingHba = N::ATTR_VALUE_PENDING_PORT_MODE_HBA;
    // With mixed mode supported and no choice made on the controller itself, the ports decide the
    // answer in the tests below.
    const Attributes mixed = {{N::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, N::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE}};
};

TEST_F(HbaPending, ControllerChoiceThenPortsDecide) {
    // HBA mode is enabled but is not the controller's current mode, so it is pending. No port is
    // needed for this answer.
    EXPECT_TRUE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(
        controller({{N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}})));
    // The same setting on a controller that already runs in HBA mode is nothing pending. The port
    // added next would switch to HBA, but it is not allowed to change the answer.
    const DevicePtr current = controller({{N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA},
                                          {N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}});
    port(current, "P1", raid, pendingHba);
    EXPECT_FALSE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(current));

    // Ports exist but none has a mode, and without a port that is about to switch the answer is
    // false.
    const DevicePtr noModes = controller(mixed);
    port(noModes, "P1", "", "");
    EXPECT_FALSE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(noModes));

    // The plain true case: three ports go from RAID to HBA.
    const DevicePtr all = controller(mixed);
    for (const char* id : {"P1", "P2", "P3"})
        port(all, id, raid, pendingHba);
    EXPECT_TRUE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(all));

    // A single port that stays with RAID is enough for false, although P2 would switch.
    const DevicePtr firstStays = controller(mixed);
    port(firstStays, "P1", raid, pendingRaid);
    port(firstStays, "P2", raid, pendingHba);
    EXPECT_FALSE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(firstStays));

    // P1 is in HBA mode already, so for it HBA is current and not just pending. That settles the
    // controller as false even though P2 still has to switch.
    const DevicePtr already = controller(mixed);
    port(already, "P1", hba, pendingHba);
    port(already, "P2", raid, pendingHba);
    EXPECT_FALSE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(already));

    // Texts too short for their prefix carry no mode: skipped, never read past the end.
    const DevicePtr shortTexts = controller(mixed);
    // Had P1 been counted as a port that is not switching, it would make the answer false, as in
    // the cases above. The expected true shows that P2 decides alone.
    port(shortTexts, "P1", "HBA", "PENDING");
    port(shortTexts, "P2", raid, pendingHba);
    EXPECT_TRUE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(shortTexts));
}

TEST_F(HbaPending, ADriveOnAPortAnswersForItsOwnPort) {
    const DevicePtr board = controller(mixed);
    // The last argument marks the port's mode as changed, which the earlier test leaves out.
    const DevicePtr p = port(board, "P", raid, pendingHba, true);
    const DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, board);
    associate(drive, N::ASSOCIATION_PORT_DEVICE, {p});
    EXPECT_TRUE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(drive));
    // The drive and its port P stay as they were. A second changed port that is not the drive's
    // own is enough to turn its answer to false.
    port(board, "Q", raid, pendingHba, true);
    EXPECT_FALSE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(drive));
    // The controller itself sits on no port: both ports count by their modes.
    EXPECT_TRUE(CMFacade::IsHBAModeNotCurrentAndHBAModePending(board));
}

TEST_F(Drives, DriveTypesOfTheDrivesPresent) {
    // A question mark prints the choices and returns false while the error code stays 0, so false
    // alone does not mean that something failed. Seven drives give two lines: each type is shown
    // once, and bay 6 with its unknown interface adds none.
    EXPECT_FALSE(facade.driveTypeCheck(board, "?", false));
    EXPECT_EQ(printed(), "\nAvailable options are:\n   sas\n   sata\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    EXPECT_TRUE(facade.driveTypeCheck(board, "sas", false));
    EXPECT_TRUE(facade.driveTypeCheck(board, "sata", true));
    // The output is the same as before the two accepted types, so acceptance prints nothing.
    EXPECT_EQ(printed(), "\nAvailable options are:\n   sas\n   sata\n\n");

    // Words follow the byte order of the interface values.
    make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_NVME_SSD"},
                                 {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_DATA}}, board);
    make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS_SSD"},
                                 {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_DATA}}, board);
    // printed() holds the output of the whole test so far. The mark cuts off what came before, so
    // only the next call is compared.
    std::size_t mark = printed().size();
    // NVME_SSD sorts before SAS, SAS before the longer SAS_SSD, and that before SATA, since S
    // comes before T at the third letter. The shown words themselves are not in alphabetical
    // order.
    EXPECT_FALSE(facade.driveTypeCheck(board, "?", false));
    EXPECT_EQ(printed().substr(mark), "\nAvailable options are:\n   ss_nvme\n   sas\n   ss_sas\n   sata\n\n");

    mark = printed().size();
    // The last argument limits the choices to unassigned drives. The SAS SSD added above holds
    // data, so its type is refused here, and the list shrinks to the SATA type of bays 3 and 5.
    EXPECT_FALSE(facade.driveTypeCheck(board, "ss_sas", true));
    EXPECT_THAT(printed().substr(mark), HasSubstr("Error: \"drivetype=ss_sas\" is not a valid option for " +
                                     CMFacade::deviceName(board, 0)));
    EXPECT_THAT(printed(), HasSubstr("\nAvailable options are:\n   sata\n\n"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(Drives, NoDriveTypeAvailable) {
    DevicePtr empty = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q10"}}, DeviceFixtures::root());
    // Neither an unknown interface nor a missing one counts as a type, so this controller has
    // drives but no type to choose.
    make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_UNKNOWN"}}, empty);
    make(Types::PHYSICAL_DRIVE, {}, empty);
    // With no type to compare against, the check lets the word pass and prints nothing.
    EXPECT_TRUE(facade.driveTypeCheck(empty, "sas", false));
    EXPECT_FALSE(facade.driveTypeCheck(empty, "?", false));
    EXPECT_EQ(printed(), "\n   There are no options currently available.\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(Drives, ArrayDriveTypeFromTheFirstDataDrive) {
    // The result is the stored interface value, not the word "sas" that a user types.
    EXPECT_EQ(CMFacade::ArrayDriveType(arrayA), "ATTR_VALUE_INTERFACE_SAS");
    // A device that is not an array gives an empty text, and so does an array without data drives,
    // so callers have to expect an empty type.
    EXPECT_EQ(CMFacade::ArrayDriveType(board), "");
    EXPECT_EQ(CMFacade::ArrayDriveType(bay(1)), "");
    DevicePtr bare = make(Types::ARRAY, {}, board);
    EXPECT_EQ(CMFacade::ArrayDriveType(bare), "");
}

} // namespace
