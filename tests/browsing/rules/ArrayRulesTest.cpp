// Parameter rules of array creation and clearing, spares, array drive
// transformations, healing and mirror splitting on the built tree.

#include "tests/browsing/ParameterRulesFixture.h"

namespace {

using namespace ParameterRulesFixture;

// A case row holds the operation, the device, the submitted pairs, whether the submission is
// confirmed, and the expected outcome. Names in braces such as {d0} stand for drive ids. The
// outcome has three parts divided by bars: whether the operation may run, followed by the result
// kind; the messages; and the arguments handed on. A passing outcome has neither kind nor
// messages, which leaves the double blanks after true. asks() writes the outcome of a question,
// and expand() fills in the ids where validate() is called directly.
class ArrayRules : public Fixture {};

// The drives differ so that a question can be traced to its cause: d2 is larger and a boot target,
// d1 is exposed to the OS and has the SED feature, and d0 has none of these.
TEST_F(ArrayRules, CreationWarnsAboutTheDrivesAndHandsOnIdsAndInterface) {
    for (const char* d : {"d0", "d1", "d2"}) {
        set(d, "ATTR_NAME_MARKETING_BLOCKS", "1000");
        set(d, "ATTR_NAME_INTERFACE", std::string("ATTR_VALUE_INTERFACE_SAS_") + d);
    }
    set("d2", "ATTR_NAME_MARKETING_BLOCKS", "2000");
    set("d2", "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
    set("d1", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    set("d1", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    // One ATTR_NAME_UNIQUE_ID is handed on per drive, but a single interface, taken from the first
    // drive: {d0}|{d2} ends in SAS_d0 although d2 has SAS_d2.
    const std::string plainArgs = " ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_SAS_d0;";
    const std::string mixedArgs =
        " ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d2}; ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_SAS_d0;";
    // For CREATE_ARRAY, 1000 against 2000 blocks and the boot target d2 raise one question each;
    // d0 alone raises none. An empty or absent selection passes without arguments, not even an
    // interface. CREATE_ARRAY_AND_RAID0 takes the drives under any control name (X here), counts
    // them in its question, 3 or 0, hands on no interface and does not ask about mixed sizes. Its
    // questions come in rule order, not drive order: d1, d2, then d1 again. Clearing replaces the
    // submitted A=1 with the forced flag and asks nothing.
    expectCases({
        {"OPERATION_WRITE_CREATE_ARRAY", "a", {{"ATTR_NAME_UNIQUE_ID", "{d0}"}}, false, "true  |  |" + plainArgs},
        {"OPERATION_WRITE_CREATE_ARRAY",
         "a",
         {{"ATTR_NAME_UNIQUE_ID", "{d0}|{d2}"}},
         false,
         asks("CONFIRM STR_WARNING_MIXED_CAP_CREATE;CONFIRM STR_WARNING_BOOT_DRIVE_IN_ARRAY;")},
        {"OPERATION_WRITE_CREATE_ARRAY", "a", {{"ATTR_NAME_UNIQUE_ID", "{d0}|{d2}"}}, true, "true  |  |" + mixedArgs},
        {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY",
         "a",
         {{"ATTR_NAME_UNIQUE_ID", "{d0}|{d2}"}},
         true,
         "true  |  |" + mixedArgs},
        {"OPERATION_WRITE_CREATE_ARRAY", "a", {{"ATTR_NAME_UNIQUE_ID", ""}}, false, "true  |  |"},
        {"OPERATION_WRITE_CREATE_ARRAY", "a", {}, true, "true  |  |"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
         "a",
         {{"X", "{d0}|{d1}|{d2}"}},
         false,
         asks("CONFIRM STR_CONFIRM_CREATE_ARRAY_AND_RAID0|3;CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;"
              "CONFIRM STR_WARNING_BOOT_DRIVE_CREATE_ARRAY_RAID_0;CONFIRM STR_WARNING_DATA_DRIVE_CONTAINS_SED;")},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
         "a",
         {},
         false,
         asks("CONFIRM STR_CONFIRM_CREATE_ARRAY_AND_RAID0|0;")},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
         "a",
         {{"X", "{d0}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d1};"},
        {"OPERATION_WRITE_CLEAR_CONFIGURATION",
         "a",
         {{"A", "1"}},
         false,
         "true  |  | ATTR_NAME_CLEAR_CONFIGURATION_FORCED=ATTR_VALUE_CLEAR_CONFIGURATION_FORCED_TRUE;"},
    });
}

TEST_F(ArrayRules, CreationAsksAboutFailingAndConfiguredDrives) {
    set("d0", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    set("d1", "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE");
    set("d1", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    // d0 causes the first question and d1 the other two, so one drive can raise several. The
    // drives are found under the name U as well.
    EXPECT_EQ(validate("OPERATION_WRITE_CREATE_ARRAY", "a", {{"U", "{d0}|{d1}"}}, false),
              asks("CONFIRM STR_WARNING_SMART_DRIVE_EXPAND_MOVE;"
                   "CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;CONFIRM STR_WARNING_DRIVE_HAS_DRAVIN_CONFIG;"));
}

// The data drive d0 sets the size that a roaming spare is measured against: 1000 blocks, with d1
// at 2000 as the larger spare.
TEST_F(ArrayRules, SparesRefuseFailedDrivesUnlessConfirmed) {
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0"});
    set("d0", "ATTR_NAME_MARKETING_BLOCKS", "1000");
    set("d1", "ATTR_NAME_MARKETING_BLOCKS", "2000");
    set("d2", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    set("d2", "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
    const NameValue roaming("ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING");
    const NameValue dedicated("ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");
    // A refusal hands on no arguments. The failed d2 is also a boot target and d1 is larger than
    // the data drive, yet the outcome holds this one error and none of those questions.
    const std::string refusal = "false ResubmitNeeded | ERROR STR_WARNING_FAILED_SPARE; |";
    const char* const spare = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
    // Drive d1 raises the size question as a roaming spare but not as a dedicated one. The order
    // of the pairs matters: with the mode first, both mode and drives are handed on; with the
    // drives first, the roaming pair after them is dropped and the larger d1 raises no question. A
    // mode without drives goes on by itself, and an empty selection leaves no arguments.
    expectCases({
        {spare, "a1", {roaming, {"ATTR_NAME_UNIQUE_ID", "{d1}|{d2}"}}, false, refusal},
        {spare,
         "a1",
         {roaming, {"ATTR_NAME_UNIQUE_ID", "{d1}|{d2}"}},
         true,
         "true  |  | ATTR_NAME_SPARE_REBUILD_MODE=ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING; ATTR_NAME_UNIQUE_ID={d1}; "
         "ATTR_NAME_UNIQUE_ID={d2};"},
        {spare,
         "a1",
         {roaming, {"ATTR_NAME_UNIQUE_ID", "{d1}"}},
         false,
         asks("CONFIRM STR_WARNING_ROAMING_SPARE_LARGER_SIZE;")},
        {spare,
         "a1",
         {dedicated, {"ATTR_NAME_UNIQUE_ID", "{d1}"}},
         false,
         "true  |  | ATTR_NAME_SPARE_REBUILD_MODE=ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED; ATTR_NAME_UNIQUE_ID={d1};"},
        {spare,
         "a1",
         {roaming, {"ATTR_NAME_UNIQUE_ID", "{d1}"}},
         true,
         "true  |  | ATTR_NAME_SPARE_REBUILD_MODE=ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING; ATTR_NAME_UNIQUE_ID={d1};"},
        {spare,
         "a1",
         {roaming},
         false,
         "true  |  | ATTR_NAME_SPARE_REBUILD_MODE=ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING;"},
        {spare,
         "a1",
         {{"ATTR_NAME_UNIQUE_ID", "{d0}|{d1}"}, roaming},
         false,
         "true  |  | ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d1};"},
        {spare, "a1", {{"ATTR_NAME_UNIQUE_ID", ""}}, false, "true  |  |"},
    });
}

TEST_F(ArrayRules, SparesAskAboutPredictiveBootAndSelfEncryptingDrives) {
    set("d0", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    set("d0", "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
    set("d1", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    // The drives come as the first pair, with no rebuild mode, and are checked all the same. d0 is
    // behind the first two questions, d1 behind the last.
    EXPECT_EQ(validate("OPERATION_WRITE_MANAGE_SPARE_DRIVE", "a1", {{"U", "{d0}|{d1}"}}, false),
              asks("CONFIRM STR_WARNING_SMART_DRIVE_SPARE;CONFIRM STR_WARNING_BOOT_DRIVE_IN_ARRAY;"
                   "CONFIRM STR_WARNING_SPARE_DRIVE_CONTAINS_SED;"));
}

TEST_F(ArrayRules, MovingOntoTheArraysOwnDrivesIsRefusedUnlessConfirmed) {
    // These two drives are what a selection is compared with to tell whether the move would change
    // anything.
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0", "d1"});
    const std::string refusal = "false ResubmitNeeded | ERROR STR_MOVE_ARRAY_NO_CHANGES_MADE; |";
    const NameValue moveType("ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY");
    // An unconfirmed move hands the drives on sorted by id, a confirmed one in the order
    // submitted. Which of d1 and d2 has the lower id is not assumed but worked out here, and the
    // cases submit the descending order so that the sorting becomes visible.
    const std::string sorted = id(drives[1]) < id(drives[2]) ? "{d1}|{d2}" : "{d2}|{d1}";
    const std::string descending = id(drives[1]) < id(drives[2]) ? "{d2}|{d1}" : "{d1}|{d2}";
    // Turns {d1}|{d2} into ATTR_NAME_UNIQUE_ID={d1}; ATTR_NAME_UNIQUE_ID={d2}; with a leading
    // blank. Searching from the start after each replacement still ends, because the inserted text
    // has no bar.
    auto args = [](std::string ids) {
        std::string out;
        for (std::size_t at = ids.find('|'); at != std::string::npos; at = ids.find('|'))
            ids.replace(at, 1, "; ATTR_NAME_UNIQUE_ID=");
        return " ATTR_NAME_UNIQUE_ID=" + ids + ";";
    };
    // {d1}|{d0} is refused although a1 lists d0 first: the drives are compared as a set. With d2
    // in place of d0 the move passes. An empty selection on a1 passes with no arguments, and for
    // MANAGE_DATA_DRIVES the transformation type is dropped too. On a2, which gets no drives in
    // this test, the same empty selection is refused, since it equals what the array has.
    expectCases({
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", "{d1}|{d0}"}}, false, refusal},
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", "{d1}|{d0}"}}, true, "true  |  |" + args("{d1}|{d0}")},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {moveType, {"U", "{d0}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY;" + args("{d0}|{d1}")},
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", descending}}, false, "true  |  |" + args(sorted)},
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", descending}}, true, "true  |  |" + args(descending)},
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", ""}}, false, "true  |  |"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES", "a1", {moveType, {"U", ""}}, false, "true  |  |"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {moveType, {"U", descending}},
         false,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY;" + args(sorted)},
        {"OPERATION_WRITE_MOVE_ARRAY", "a2", {{"U", ""}}, false, refusal},
    });
}

TEST_F(ArrayRules, MoveAndReplaceAskAboutSparesAndTheNewDrives) {
    // The spare b1 is behind the spare question in the cases below, whichever new drives are
    // chosen; the drives add their own questions to it.
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0"});
    associate("a1", "ASSOCIATION_SPARE_DRIVE", {"b1"});
    set("d1", "ATTR_NAME_MARKETING_BLOCKS", "1000");
    set("d2", "ATTR_NAME_MARKETING_BLOCKS", "2000");
    set("d1", "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA");
    const NameValue newArray("ATTR_NAME_REPLACE_TYPE", "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY");
    const NameValue sameArray("ATTR_NAME_REPLACE_TYPE", "ATTR_VALUE_REPLACE_TYPE_SAME_ARRAY");
    const NameValue acrossType("ATTR_NAME_TRANSFORMATION_TYPE",
                               "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY_ACROSS_BOOT_CONNECTOR");
    // Drives of 1000 and 2000 blocks add the capacity question to a move or a replacement by a new
    // array, but not to one of the type SAME_ARRAY. Confirmed, NEW_ARRAY renames U to
    // ATTR_NAME_UNIQUE_ID and appends the interface of the first drive, SATA from d1, while
    // SAME_ARRAY passes U and C on as submitted. The type ACROSS_BOOT_CONNECTOR asks the same
    // questions as NEW_ARRAY; without drives it hands on just the type, with no interface.
    expectCases({
        {"OPERATION_WRITE_MOVE_ARRAY", "a1", {{"U", "{d1}"}}, false, asks("CONFIRM STR_WARNING_MOVE_ARRAY_SPARE;")},
        {"OPERATION_WRITE_MOVE_ARRAY",
         "a1",
         {{"U", "{d1}|{d2}"}},
         false,
         asks("CONFIRM STR_WARNING_MOVE_ARRAY_SPARE;"
              "CONFIRM STR_WARNING_REPLACE_ARRAY_WASTING_CAPACITY;")},
        {"OPERATION_WRITE_REPLACE_ARRAY",
         "a1",
         {newArray, {"U", "{d1}"}},
         false,
         asks("CONFIRM STR_WARNING_REPLACE_ARRAY_SPARE;")},
        {"OPERATION_WRITE_REPLACE_ARRAY",
         "a1",
         {newArray, {"U", "{d1}|{d2}"}},
         false,
         asks("CONFIRM STR_WARNING_REPLACE_ARRAY_SPARE;"
              "CONFIRM STR_WARNING_REPLACE_ARRAY_WASTING_CAPACITY;")},
        {"OPERATION_WRITE_REPLACE_ARRAY",
         "a1",
         {sameArray, {"U", "{d1}|{d2}"}},
         false,
         asks("CONFIRM STR_WARNING_REPLACE_ARRAY_SPARE;")},
        {"OPERATION_WRITE_REPLACE_ARRAY",
         "a1",
         {newArray, {"U", "{d1}|{d2}"}},
         true,
         "true  |  | ATTR_NAME_REPLACE_TYPE=ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY; ATTR_NAME_UNIQUE_ID={d1}; "
         "ATTR_NAME_UNIQUE_ID={d2}; ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_SATA;"},
        {"OPERATION_WRITE_REPLACE_ARRAY",
         "a1",
         {sameArray, {"U", "{d1}"}, {"C", "3"}},
         true,
         "true  |  | ATTR_NAME_REPLACE_TYPE=ATTR_VALUE_REPLACE_TYPE_SAME_ARRAY; U={d1}; C=3;"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {acrossType, {"U", "{d1}|{d2}"}},
         false,
         asks("CONFIRM STR_WARNING_REPLACE_ARRAY_SPARE;"
              "CONFIRM STR_WARNING_REPLACE_ARRAY_WASTING_CAPACITY;")},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {acrossType},
         true,
         "true  |  | "
         "ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY_ACROSS_BOOT_CONNECTOR;"},
    });
}

TEST_F(ArrayRules, ShrinkComparesSparesWithTheDrivesThatStay) {
    // The added drives must be in the tree before the associations below refer to them by name.
    addDrive("a", "d3");
    addDrive("a", "s0");
    addDrive("a", "s1");
    // Four data drives, so that the drives submitted and the ones left over can be told apart in
    // the arguments.
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0", "d1", "d2", "d3"});
    associate("a1", "ASSOCIATION_SPARE_DRIVE", {"s0", "s1"});
    set("d1", "ATTR_NAME_MARKETING_BLOCKS", "1500");
    set("d3", "ATTR_NAME_MARKETING_BLOCKS", "1800");
    set("s0", "ATTR_NAME_MARKETING_BLOCKS", "1000");
    set("s1", "ATTR_NAME_MARKETING_BLOCKS", "2000");
    const NameValue shrink("ATTR_NAME_SHRINK", "ATTR_VALUE_SHRINK_DRIVES");
    const NameValue npg("ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG");
    // Shared by both ways to shrink: the smaller spare, s0 with 1000 blocks, is below d1 with 1500
    // and d3 with 1800.
    const std::string tooSmall = asks("CONFIRM STR_WARNING_SHRINK_ARRAY_SPARE_TOO_SMALL;");
    // The submitted drives are the ones that stay and are compared with the spares. What is handed
    // on differs: for {d3}|{d1}, SHRINK_ARRAY passes the remaining d0 and d2, while
    // MANAGE_DATA_DRIVES passes d3 and d1 themselves in the order submitted. With an empty
    // selection no drive stays, so nothing is compared and SHRINK_ARRAY hands on all four. a2 gets
    // no spares in this test and raises no question.
    expectCases({
        {"OPERATION_WRITE_SHRINK_ARRAY", "a1", {shrink, {"K", "{d3}|{d1}"}}, false, tooSmall},
        {"OPERATION_WRITE_SHRINK_ARRAY",
         "a1",
         {shrink, {"K", "{d3}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_SHRINK=ATTR_VALUE_SHRINK_DRIVES; ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d2};"},
        {"OPERATION_WRITE_SHRINK_ARRAY",
         "a1",
         {shrink, {"K", ""}},
         false,
         "true  |  | ATTR_NAME_SHRINK=ATTR_VALUE_SHRINK_DRIVES; ATTR_NAME_UNIQUE_ID={d0}; ATTR_NAME_UNIQUE_ID={d1}; "
         "ATTR_NAME_UNIQUE_ID={d2}; ATTR_NAME_UNIQUE_ID={d3};"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES", "a1", {npg, {"K", "{d3}|{d1}"}}, false, tooSmall},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {npg, {"K", "{d3}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG; "
         "ATTR_NAME_UNIQUE_ID={d3}; ATTR_NAME_UNIQUE_ID={d1};"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a2",
         {npg, {"K", "{d3}"}},
         false,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG; "
         "ATTR_NAME_UNIQUE_ID={d3};"},
    });
    set("s0", "ATTR_NAME_MARKETING_BLOCKS", "1500");
    // The smallest spare is now 1500, equal to d1, and equal is large enough. d3 with 1800 would
    // be too large for it but is not among the drives that stay, so it does not count.
    EXPECT_EQ(validate("OPERATION_WRITE_MANAGE_DATA_DRIVES", "a1", {npg, {"K", "{d1}"}}, false),
              expand("true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG; "
                     "ATTR_NAME_UNIQUE_ID={d1};"));
    // A last spare without a size clears the smallest spare size.
    set("s1", "ATTR_NAME_MARKETING_BLOCKS", "none");
    // s1 is the last spare because it was associated after s0. The question returns although s0
    // still has the 1500 blocks that were enough just before.
    EXPECT_EQ(validate("OPERATION_WRITE_MANAGE_DATA_DRIVES", "a1", {npg, {"K", "{d1}"}}, false), tooSmall);
}

TEST_F(ArrayRules, MirroringAlwaysAsksUnlessConfirmed) {
    set("d0", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    set("d1", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    const NameValue mirror("ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY");
    const char* const op = "OPERATION_WRITE_MANAGE_DATA_DRIVES";
    // Mirroring asks even when no drive is chosen: none gives the RAID_1 question, two give the
    // RAID_10 one, and the properties of the drives add theirs. A transformation type without
    // rules of its own passes through unchanged: the drive keeps the name U, and nobody is asked
    // about d0 being exposed to the OS.
    expectCases({
        {op, "a1", {mirror}, false, asks("CONFIRM STR_WARNING_MIRROR_ARRAY_RAID_1;")},
        {op,
         "a1",
         {mirror, {"U", "{d0}|{d1}"}},
         false,
         asks("CONFIRM STR_WARNING_MIRROR_ARRAY_RAID_10;CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;"
              "CONFIRM STR_WARNING_DATA_DRIVE_CONTAINS_SED;")},
        {op,
         "a1",
         {mirror, {"U", "{d0}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY; "
         "ATTR_NAME_UNIQUE_ID={d0}; "
         "ATTR_NAME_UNIQUE_ID={d1};"},
        {op,
         "a1",
         {{"ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_OTHER"}, {"U", "{d0}"}},
         false,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_OTHER; U={d0};"},
    });
}

TEST_F(ArrayRules, OddExpansionOfAMirrorOffersAMigrationOrIsRefusedUnlessConfirmed) {
    // Two data drives under a RAID 1 logical drive: the total stays even only if an even number of
    // drives is added.
    associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0", "d1"});
    set("ld", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_1");
    addDrive("a", "n0");
    addDrive("a", "n1");
    addDrive("a", "n2");
    const NameValue grow("ATTR_NAME_EXPAND", "ATTR_VALUE_EXPAND_DRIVES");
    const NameValue npg("ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG");
    // The kind is ExecutedWithError here, unlike the ResubmitNeeded of the spare and move
    // refusals.
    const std::string refusal = "false ExecutedWithError | ERROR STR_EXPAND_ARRAY_EVEN_REQUIRED; |";
    const char* const op = "OPERATION_WRITE_EXPAND_ARRAY";
    // One new drive makes 2 + 1 = 3 and is refused; two make 4 and pass without a question.
    // Confirmation lets the odd number through, in both operations. An empty selection passes but
    // drops the ATTR_NAME_EXPAND pair along with the drives.
    expectCases({
        {op, "a1", {grow, {"U", "{n0}"}}, false, refusal},
        {op, "a1", {grow, {"U", "{n0}"}}, true, "true  |  | ATTR_NAME_EXPAND=ATTR_VALUE_EXPAND_DRIVES; ATTR_NAME_UNIQUE_ID={n0};"},
        {"OPERATION_WRITE_MANAGE_DATA_DRIVES",
         "a1",
         {npg, {"U", "{n0}"}},
         true,
         "true  |  | ATTR_NAME_TRANSFORMATION_TYPE=ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG; "
         "ATTR_NAME_UNIQUE_ID={n0};"},
        {op,
         "a1",
         {grow, {"U", "{n0}|{n1}"}},
         false,
         "true  |  | ATTR_NAME_EXPAND=ATTR_VALUE_EXPAND_DRIVES; ATTR_NAME_UNIQUE_ID={n0}; ATTR_NAME_UNIQUE_ID={n1};"},
        {op, "a1", {grow, {"U", ""}}, false, "true  |  |"},
    });
    set("n0", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    // When there is also something to ask, the same error no longer ends in a refusal: it becomes
    // the first message of the question, and the confirmed submission below goes through.
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}"}}, false), asks("ERROR STR_EXPAND_ARRAY_EVEN_REQUIRED;"
                                                                     "CONFIRM STR_WARNING_DATA_DRIVE_CONTAINS_SED;"));
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}"}}, true),
              expand("true  |  | ATTR_NAME_EXPAND=ATTR_VALUE_EXPAND_DRIVES; ATTR_NAME_UNIQUE_ID={n0};"));
    set("n0", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_FALSE");

    set("a", "ATTR_NAME_PARITY_RAID_SUPPORTED", "ATTR_VALUE_PARITY_RAID_SUPPORTED_TRUE");
    // With parity RAID supported, the 3 drives raise an offer to migrate in place of the error.
    // The confirmed arguments are the same as without the offer and name no RAID level.
    const std::string raid5 = asks("CONFIRM STR_EXPAND_ARRAY_MIGRATE_RAID5;");
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}"}}, false), raid5);
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}"}}, true),
              expand("true  |  | ATTR_NAME_EXPAND=ATTR_VALUE_EXPAND_DRIVES; ATTR_NAME_UNIQUE_ID={n0};"));
    set("a", "ATTR_NAME_IS_ZAR_SUPPORTED", "ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE");
    // 2 + 3 = 5 drives, with ATTR_NAME_IS_ZAR_SUPPORTED set as well: the offer now names RAIDADG
    // instead of RAID5.
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}|{n1}|{n2}"}}, false),
              asks("CONFIRM STR_EXPAND_ARRAY_MIGRATE_RAIDADG;"));
    // A RAID 5 logical drive is no mirror.
    set("ld", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    set("d0", "ATTR_NAME_MARKETING_BLOCKS", "1000");
    set("d1", "ATTR_NAME_MARKETING_BLOCKS", "1000");
    set("n0", "ATTR_NAME_MARKETING_BLOCKS", "2000");
    set("n0", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    // The total is again 3, but the even rule and the migration offer are gone with the mirror.
    // What remains are the questions about the new drive: 2000 blocks beside two drives of 1000,
    // and its exposure to the OS.
    EXPECT_EQ(validate(op, "a1", {grow, {"U", "{n0}"}}, false),
              asks("CONFIRM STR_WARNING_MIXED_CAP_EXPAND;CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;"));
}

TEST_F(ArrayRules, HealAsksAboutReplacementsAndSplitTakesThePreselectedOptions) {
    set("d0", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    set("d0", "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
    const char* const heal = "OPERATION_WRITE_HEAL_ARRAY";
    // d1 and d2 have nothing to ask about and pass at once; d0 raises two questions. A submitted
    // Confirmed=No counts as not confirmed and brings the same questions again. An empty selection
    // passes without arguments.
    expectCases({
        {heal, "a1", {{"U", "{d1}|{d2}"}}, false, "true  |  | ATTR_NAME_UNIQUE_ID={d1}; ATTR_NAME_UNIQUE_ID={d2};"},
        {heal,
         "a1",
         {{"U", "{d0}"}},
         false,
         asks("CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;CONFIRM STR_WARNING_BOOT_DRIVE_IN_ARRAY;")},
        {heal, "a1", {{"U", "{d0}"}}, true, "true  |  | ATTR_NAME_UNIQUE_ID={d0};"},
        {heal,
         "a1",
         {{"U", "{d0}"}, {"Confirmed", "No"}},
         false,
         asks("CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;CONFIRM STR_WARNING_BOOT_DRIVE_IN_ARRAY;")},
        {heal, "a1", {{"U", ""}}, false, "true  |  |"},
    });

    // The split rules read the preselection from the page itself, so this test builds one and
    // passes it to validate().
    DetailsPtr page(new VEKSAL::OperationDetails("OPERATION_WRITE_SPLIT_ARRAY"));
    VEKSAL::OperationControl drivesControl;
    drivesControl.name = "ATTR_NAME_UNIQUE_ID";
    drivesControl.values.push_back("c");
    drivesControl.values.push_back("a");
    drivesControl.values.push_back("b");
    // The result is c, then a: the preselected options in the order of the page's values, not of
    // this text. b is not preselected, and z is dropped because the page has no such value.
    drivesControl.AddAttribute("DEFAULT_VALUE", "a|c|z");
    page->controls.push_back(drivesControl);
    // Both operations follow the same rule. The submitted X=b has no effect: b is neither handed
    // on nor added to the preselected ones.
    for (const char* op : {"OPERATION_WRITE_SPLIT_ARRAY", "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP"})
        EXPECT_EQ(validate(op, "a1", {{"X", "b"}}, false, page),
                  "true  |  | ATTR_NAME_UNIQUE_ID=c; ATTR_NAME_UNIQUE_ID=a;");
}

} // namespace
