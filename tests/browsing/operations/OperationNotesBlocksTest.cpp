// The notes of replacement, healing, split mirrors, logical-drive moves,
// deletion, erase, caching, encryption, LED, join, SSD caching, port and
// drive write cache policy pages, from fixture inputs; the blocks that read
// the selected controller read a controller of the browsing scenario.

#include "tests/browsing/NotesFixture.h"

namespace {

using namespace NotesFixture;
using VEKSAL::OperationControl;

// Fixture for the note texts of single operations. Each test builds a small device tree, asks
// notes() for an operation on one device, and compares the whole returned string. A message is its
// kind, a blank, one or more text keys, parameters each led by a bar, and a closing semicolon.
// Because messages are joined in order, an expectation also fixes the order and proves that no
// further note appears.
class OperationNotesBlocks : public NotesFixture::Fixture {
protected:
    // An array of the data drives' count under the controller.
    static DevicePtr arrayOf(int dataDrives, const DevicePtr& controller, const Pairs& attributes = {}) {
        // The array hangs below the given controller, so blocks that look upwards from the array
        // or its logical drives reach that controller's attributes.
        const DevicePtr array = device(kArray, attributes, controller);
        std::vector<DevicePtr> members;
        // The members are made without naming the array as parent. They belong to it through the
        // association alone, which is what the expected drive counts rest on.
        for (int i = 0; i < dataDrives; ++i)
            members.push_back(device(kPhysicalDrive));
        associate(array, "ASSOCIATION_DATA_DRIVE", members);
        return array;
    }
    // The capability of a new-array value (argument and value named) whose
    // groups offer drives of these attributes.
    static CapabilityPtr newArray(const char* argument, const char* value, const std::vector<std::vector<Pairs> >& groups) {
        // The tree built here is root, argument, value option, unnamed node, group, unnamed node,
        // drive. The unnamed levels matter, as a reader has to step through them to reach the
        // groups and the drives.
        std::vector<CapabilityPtr> groupNodes;
        for (const std::vector<Pairs>& group : groups) {
            std::vector<CapabilityPtr> drives;
            // A drive node carries just the unique id of a device, so size and connector have to
            // be looked up on the device behind that id, not in the capability.
            for (const Pairs& drive : group)
                drives.push_back(node({{"ATTR_NAME_UNIQUE_ID", idOf(device(kPhysicalDrive, drive))}}));
            // One group stays one subtree, which lets a test place drives in the same group or in
            // different ones and get different notes.
            groupNodes.push_back(node({}, {node({}, drives)}));
        }
        // A second option without any groups comes first. Code that took the first option instead
        // of the one with the wanted value would find no drives, and the capacity and port notes
        // would be missing.
        const CapabilityPtr other = node({{argument, "ATTR_VALUE_OTHER"}}, {node({})});
        const CapabilityPtr option = node({{argument, value}}, {node({}, groupNodes)});
        // The argument's name is an attribute of the argument node, while the chosen value is an
        // attribute of the option node under that same name.
        return node({}, {node({{"ATTR_NAME_ATTRIBUTE_NAME", argument}}, {other, option})});
    }
    // Sizes are passed on as raw text, so a row can also hold something that is no number, such as
    // "x".
    static std::vector<Pairs> sized(const std::vector<const char*>& sizes) {
        std::vector<Pairs> drives;
        for (const char* size : sizes)
            drives.push_back({{"ATTR_NAME_TOTAL_KB", size}});
        // Each entry is the attribute list of one drive, ready to be one group of newArray().
        return drives;
    }
    // The browsing scenario's main controller as the selected controller.
    DevicePtr selectController() {
        // The second listed controller is taken, so the scenario must list at least two. Its
        // device comes back through the manager after the selection, and tests that dereference it
        // assert first that it is there.
        const Common::vector<std::string> controllers = listed("TypeDravinController");
        select(controllers[1]);
        return manager().master();
    }
};

// The rows fit this rule: capacity is wasted when, within one group, some size has at least as
// many drives as the array has data drives while another size has fewer. With 2 data drives and
// sizes 300, 300, 600, the 300s suffice (2) and the 600s do not (1), so the note comes. With 3
// data drives neither size suffices, and with 1 both do, so it stays away.
TEST_F(OperationNotesBlocks, ReplacementCountsDataDrivesAndWarnsOfWastedCapacity) {
    const char* const argument = "ATTR_NAME_REPLACE_TYPE";
    const char* const value = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
    const std::string time = "NOTE STR_NOTE_REPLACE_ARRAY_TIME_CONSUMING;";
    const std::string wasting = "NOTE STR_NOTE_REPLACE_ARRAY_WASTING_CAPACITY;";
    struct Case {
        // Both the number of drives associated with the array and the parameter expected in the
        // number-of-drives note.
        int dataDrives;
        // One inner list of sizes per drive group. The row with two groups shows that a single
        // wasteful group is enough: 300, 600 alone would not bring the note for 2 data drives, but
        // 300, 300, 600 does.
        std::vector<std::vector<const char*> > groups;
        bool wastes;
    } cases[] = {
        {1, {{"300", "600", "600"}}, false},
        {3, {{"300", "300", "600"}}, false},
        {2, {{"300", "300", "600"}}, true},
        {3, {{"300", "300", "600", "600"}}, false},
        {3, {{"300", "300", "300", "300", "300"}}, false},
        {2, {{"300", "600"}, {"300", "300", "600"}}, true},
        // Drives without a size are tallied together.
        {2, {{"", "x", "600"}}, true},
    };
    // This controller has no multipath attribute, which keeps the mixed-drives note out of all
    // rows.
    const DevicePtr controller = device(kController);
    for (const Case& c : cases) {
        std::vector<std::vector<Pairs> > groups;
        for (const std::vector<const char*>& g : c.groups)
            groups.push_back(sized(g));
        // The time and count notes are expected in every row. Just the capacity note depends on
        // the sizes, and it comes last.
        EXPECT_EQ(notes("OPERATION_WRITE_REPLACE_ARRAY", arrayOf(c.dataDrives, controller), {}, newArray(argument, value, groups)),
                  time + "NOTE STR_NOTE_REPLACE_ARRAY_NUMBER_OF_DRIVES|" + std::to_string(c.dataDrives) + ";" +
                      (c.wastes ? wasting : ""))
            << c.dataDrives;
    }
    // The multipath attribute on the controller brings the mixed-drives note, and it stands before
    // the time note.
    const DevicePtr multipath = device(kController, {{kMultiPath, ""}});
    // Replacing by the same array type gives neither the count nor the capacity note, although the
    // capability does offer a drive group.
    EXPECT_EQ(notes("OPERATION_WRITE_REPLACE_ARRAY", arrayOf(4, multipath), {},
                    newArray(argument, "ATTR_VALUE_REPLACE_TYPE_SAME_ARRAY", {sized({"1"})})),
              "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;" + time);
    // Without a capability no new-array option can be found, so the time note stands alone even
    // for an array of 4 data drives.
    EXPECT_EQ(notes("OPERATION_WRITE_REPLACE_ARRAY", arrayOf(4, controller)), time);

    // The limit sits on the argument node directly below the root, and its text "5" is passed
    // through as the parameter of the healing note.
    const CapabilityPtr heal = node({}, {node({{"ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", "5"}})});
    EXPECT_EQ(notes("OPERATION_WRITE_HEAL_ARRAY", arrayOf(2, multipath), {}, heal),
              "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;NOTE STR_NOTE_HEAL_ARRAY|5;");
    // A missing limit leaves the parameter empty but keeps its bar, so the text still gets the
    // parameter it expects.
    EXPECT_EQ(notes("OPERATION_WRITE_HEAL_ARRAY", arrayOf(2, controller), {}, node({}, {node({})})), "NOTE STR_NOTE_HEAL_ARRAY|;");
}

// Creating a split mirror backup looks at the spares of the array, splitting looks at its RAID
// level, and managing a backup looks at the array type.
TEST_F(OperationNotesBlocks, SplitMirrorsAskByRaidLevelAndSpares) {
    const DevicePtr controller = device(kController);
    const DevicePtr plain = device(kArray, {}, controller);
    const DevicePtr withSpares = device(kArray, {}, controller);
    // One associated spare drive is the whole difference between this array and the plain one.
    associate(withSpares, "ASSOCIATION_SPARE_DRIVE", {device(kPhysicalDrive)});
    const std::string question = "CONFIRMNOTE STR_WARNING_SPLIT_MIRROR_BACKUP_QUESTION;";
    EXPECT_EQ(notes("OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", plain), "CONFIRM STR_WARNING_SPLIT_MIRROR_BACKUP;" + question);
    // The spare text goes in front of the backup text inside the same CONFIRM message. It is not a
    // message of its own, hence the blank and not a semicolon between the keys.
    EXPECT_EQ(notes("OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", withSpares),
              "CONFIRM STR_WARNING_SPLIT_MIRROR_SPARE STR_WARNING_SPLIT_MIRROR_BACKUP;" + question);
    // Splitting takes no notice of the spares. As this array has no logical drive, there is no
    // RAID level to choose by and the general text is used.
    EXPECT_EQ(notes("OPERATION_WRITE_SPLIT_ARRAY", withSpares), "CONFIRMNOTE STR_WARNING_SPLIT_MIRROR;");
    // Pairs a RAID level with the text key it selects. RAID 1 and RAID 10 share a key, the two ZUR
    // levels have their own, and RAID 5 stands for the levels that fall back to the general text.
    struct Case {
        const char* raid;
        const char* key;
    } cases[] = {
        {"ATTR_VALUE_RAID_1", "STR_WARNING_SPLIT_MIRROR_1_10"},  {"ATTR_VALUE_RAID_10", "STR_WARNING_SPLIT_MIRROR_1_10"},
        {"ATTR_VALUE_RAID_1ZUR", "STR_WARNING_SPLIT_MIRROR_1ZUR"}, {"ATTR_VALUE_RAID_10ZUR", "STR_WARNING_SPLIT_MIRROR_10ZUR"},
        {"ATTR_VALUE_RAID_5", "STR_WARNING_SPLIT_MIRROR"},
    };
    for (const Case& c : cases) {
        const DevicePtr array = device(kArray, {}, controller);
        device(kLogicalDrive, {{"ATTR_NAME_RAID", c.raid}}, array);
        // A second logical drive of RAID 1 is added in every row. In the RAID 5 row the general
        // text is still expected, so the first logical drive decides and a later one cannot change
        // the choice.
        device(kLogicalDrive, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}}, array);
        EXPECT_EQ(notes("OPERATION_WRITE_SPLIT_ARRAY", array), std::string("CONFIRMNOTE ") + c.key + ";") << c.raid;
    }
    // The primary half of a split mirror set gets the rollback note in addition, ahead of the
    // activation note.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP",
                    device(kArray, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}}, controller)),
              "NOTE STR_NOTE_ROLLBACK_TO_OFFLINE_DRIVE_ONLY;NOTE STR_NOTE_ACTIVATE_BACKUP_ARRAY;");
    // An array without that array type keeps the activation note and loses the rollback note.
    EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP", plain), "NOTE STR_NOTE_ACTIVATE_BACKUP_ARRAY;");
}

// The first expectation brings all the notes of a move together, and the later ones take away one
// condition after another to show which note depends on what.
TEST_F(OperationNotesBlocks, LogicalDriveMoveEscapesTheLabelSoNoBarAddsAParameterAndNotesDualDomainWasteAndPorts) {
    const char* const argument = "ATTR_NAME_MOVE_TYPE";
    const char* const value = "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY";
    const char* const boot = "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR";
    const std::string time = "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_TIME_CONSUMING;";
    // The multipath attribute leads to the dual-domain note for a move, where the replacement of
    // an array shows the mixed-drives note.
    const DevicePtr multipath = device(kController, {{kMultiPath, "ATTR_VALUE_MULTI_PATH_SUPPORTED_FALSE"}});
    const DevicePtr onlyArray = arrayOf(2, multipath, {{"ATTR_NAME_ARRAY_LABEL", "R&D|1"}});
    // As the one logical drive on its array, moving it away empties the array. That is why the
    // note about deleting the array is expected, with the label as parameter.
    const DevicePtr only = device(kLogicalDrive, {}, onlyArray);
    // The drives x and y have the same size and differ in their connector, so they affect the port
    // note without affecting the capacity note.
    const Pairs x = {{boot, "X"}, {"ATTR_NAME_TOTAL_KB", "300"}};
    const Pairs y = {{boot, "Y"}, {"ATTR_NAME_TOTAL_KB", "300"}};
    // This drive names no connector and has another size. It can cause the capacity note but takes
    // no part in the port comparison.
    const Pairs silent = {{"ATTR_NAME_TOTAL_KB", "600"}};
    // The label is escaped like every free text: no bar can add a parameter.
    EXPECT_EQ(notes("OPERATION_WRITE_MOVE_LOGICAL_DRIVE", only, {}, newArray(argument, value, {{x, silent, x, y}})),
              time + "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_DELETE_ARRAY|R&amp;D&#x7C;1;"
                     "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_NUMBER_OF_DRIVES|2;NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_DUAL_DOMAIN;"
                     "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_WASTING_CAPACITY;NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_INCOMPATIBLE_PORT_TYPE;");
    const DevicePtr shared = arrayOf(1, device(kController));
    const DevicePtr first = device(kLogicalDrive, {}, shared);
    // The second logical drive stays behind when the first one moves, so the array survives and
    // the note about its deletion must not appear.
    device(kLogicalDrive, {}, shared);
    // Connectors are compared within one group. X fills the first group and Y the second, with the
    // silent drive ignored, so no port note comes. With 1 data drive both sizes suffice, so there
    // is no capacity note either.
    EXPECT_EQ(notes("OPERATION_WRITE_MOVE_LOGICAL_DRIVE", first, {}, newArray(argument, value, {{x, x}, {y, silent, y}})),
              time + "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_NUMBER_OF_DRIVES|1;");
    // A move to an existing array creates none, so the count, dual-domain, capacity and port notes
    // all fall away. The source array is still emptied, and its deletion is still told.
    EXPECT_EQ(notes("OPERATION_WRITE_MOVE_LOGICAL_DRIVE", only, {}, newArray(argument, "ATTR_VALUE_MOVE_TYPE_EXISTING", {{x}})),
              time + "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_DELETE_ARRAY|R&amp;D&#x7C;1;");
    // A logical drive without an array keeps the notes that need none.
    EXPECT_EQ(notes("OPERATION_WRITE_MOVE_LOGICAL_DRIVE", orphan(kLogicalDrive), {}, newArray(argument, value, {{x, y}})),
              time + "NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_NUMBER_OF_DRIVES|0;NOTE STR_NOTE_MOVE_LOGICAL_DRIVE_INCOMPATIBLE_PORT_TYPE;");
}

// The main warning is one message that grows by text keys, followed by a separate question. The
// rows vary the last deletable number and the RAID levels of the drives sharing the array.
TEST_F(OperationNotesBlocks, LogicalDriveDeletionConfirmsWithTheTextsThatApply) {
    const char* const number = "ATTR_NAME_DRIVE_NUMBER";
    const char* const raid = "ATTR_NAME_RAID";
    struct Case {
        // Value of the array's attribute for the last deletable logical drive. It is compared with
        // the deleted drive's number as a number, not as text: "  3" and "3 " are equal, while
        // "x3" does not count as 3.
        const char* last;
        std::vector<std::pair<const char*, const char*> > drives;  // (number, raid); the first is deleted
        // Extra text keys, each with its leading blank because it is appended straight after the
        // main key. The spare text fits the rows where other drives remain and all of them are
        // RAID 0. Deleting drive 1 with RAID 5 and keeping drive 0 with RAID 0 brings it, while
        // one more remaining drive of RAID 5 suppresses it.
        const char* texts;
    } cases[] = {
        {"2", {{"2", "ATTR_VALUE_RAID_5"}}, ""},
        {"2", {{"1", "ATTR_VALUE_RAID_5"}}, " STR_WARNING_DELETE_LOGICAL_DRIVE_NOT_LAST"},
        {"", {{"", "ATTR_VALUE_RAID_5"}}, ""},
        {"  3", {{"3 ", "ATTR_VALUE_RAID_5"}}, ""},
        {"x3", {{"3", "ATTR_VALUE_RAID_5"}}, " STR_WARNING_DELETE_LOGICAL_DRIVE_NOT_LAST"},
        {"1", {{"1", "ATTR_VALUE_RAID_5"}, {"0", "ATTR_VALUE_RAID_0"}}, " STR_WARNING_DELETE_LD_SPARE"},
        {"1", {{"1", "ATTR_VALUE_RAID_0"}, {"0", "ATTR_VALUE_RAID_5"}}, ""},
        {"1", {{"1", "ATTR_VALUE_RAID_5"}, {"0", "ATTR_VALUE_RAID_5"}, {"2", "ATTR_VALUE_RAID_0"}}, ""},
        {"1", {{"0", ""}, {"2", "ATTR_VALUE_RAID_0"}},
         " STR_WARNING_DELETE_LOGICAL_DRIVE_NOT_LAST STR_WARNING_DELETE_LD_SPARE"},
    };
    const DevicePtr controller = device(kController);
    for (const Case& c : cases) {
        // Every row gets a fresh array, since drives left over from an earlier row would count as
        // remaining drives.
        const DevicePtr array = device(kArray, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", c.last}}, controller);
        std::vector<DevicePtr> drives;
        for (const std::pair<const char*, const char*>& d : c.drives) {
            Pairs attributes = {{number, d.first}};
            // An empty RAID level in a row means that the attribute is left off altogether, which
            // is not the same as setting it to an empty text.
            if (*d.second)
                attributes.push_back({raid, d.second});
            drives.push_back(device(kLogicalDrive, attributes, array));
        }
        // The notes are asked for after all drives of the row exist, because the spare text
        // depends on the siblings of the first drive.
        EXPECT_EQ(notes("OPERATION_WRITE_DELETE_LOGICAL_DRIVE", drives[0]),
                  std::string("CONFIRMCRITICAL STR_WARNING_DELETE_LOGICAL_DRIVE") + c.texts +
                      ";CONFIRMNOTE STR_WARNING_DELETE_LOGICAL_DRIVE_QUESTION;")
            << "[" << c.last << "]";
    }
}

// The single-drive form reads the drive and the controller above it. The form for several drives
// reads the selection and the selected controller, and it words the exposed and boot warnings
// separately.
TEST_F(OperationNotesBlocks, EraseWarnsOfSanitizeLocksAndExposedDrivesOnce) {
    const char* const sanitize = "ATTR_NAME_SANITIZE_ERASE_SUPPORTED";
    const char* const exposed = "ATTR_NAME_DRIVE_EXPOSED_TO_OS";
    const char* const boot = "ATTR_NAME_BOOT_TARGET";
    const std::string sanitizeWarnings = "WARNING STR_NOTE_ERASE_SANITIZE;WARNING STR_NOTE_ERASE_SANITIZE_RESTRICTED_OEM;";
    // Both the current and the pending lock are frozen here. Just the warning for the current lock
    // is expected, so the current one takes precedence.
    const Pairs frozen = {{"ATTR_NAME_CONTROLLER_NAME", "Vekton R8"},
                          {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
                          {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE"}};
    // With the pending lock alone, the pending text takes the place of the current one.
    const Pairs pending = {{"ATTR_NAME_CONTROLLER_NAME", "Vekton R8"},
                           {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE"}};
    struct Case {
        // The lock warnings need a device of the controller type: the HBA row carries the same
        // frozen attributes and gets none.
        const char* controllerType;
        Pairs controller;
        // A boot target is mentioned just when the drive is also exposed to the operating system.
        // Both together give one combined warning, exposure alone gives the shorter one, and a
        // boot target alone gives nothing.
        Pairs drive;
        std::string messages;
    } cases[] = {
        {kController, frozen,
         {{sanitize, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"}, {exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
          {boot, "ATTR_VALUE_BOOT_TARGET_TRUE"}},
         sanitizeWarnings + "WARNING STR_NOTE_SANITIZE_LOCK_FREEZE;NOTE STR_NOTE_ERASE;NOTE STR_NOTE_ERASE_UPD;"
                            "WARNING STR_NOTE_ERASE_EXPOSED_TO_OS_BOOT_DRIVE;"},
        {kController, pending, {{exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}},
         "WARNING STR_NOTE_PENDING_SANITIZE_LOCK_FREEZE;NOTE STR_NOTE_ERASE;NOTE STR_NOTE_ERASE_UPD;"
         "WARNING STR_NOTE_ERASE_EXPOSED_TO_OS;"},
        {"ATTR_VALUE_TYPE_HBA", frozen, {{boot, "ATTR_VALUE_BOOT_TARGET_TRUE"}}, "NOTE STR_NOTE_ERASE;NOTE STR_NOTE_ERASE_UPD;"},
        {kController, {}, {{sanitize, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"}}, "NOTE STR_NOTE_ERASE;NOTE STR_NOTE_ERASE_UPD;"},
    };
    for (const Case& c : cases) {
        const DevicePtr controller = device(c.controllerType, c.controller);
        // The drive sits two levels below the controller, with an array between them, so the lock
        // has to be found by climbing past the direct parent.
        EXPECT_EQ(notes("OPERATION_WRITE_ERASE_DRIVE", device(kPhysicalDrive, c.drive, device(kArray, {}, controller))),
                  c.messages);
    }

    // Several drives: the lock of the selected drives' controller (the
    // selected controller), each warning once however many drives match.
    const DevicePtr master = selectController();
    // The device is dereferenced further down, so a missing selection has to end the test here.
    ASSERT_TRUE(master.get());
    const DevicePtr plainDrive = device(kPhysicalDrive);
    const DevicePtr capable = device(kPhysicalDrive, {{sanitize, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"}});
    // This one drive meets both conditions, and the multiple form answers with two separate
    // warnings where the single form has one combined text.
    const DevicePtr both = device(kPhysicalDrive, {{exposed, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}, {boot, "ATTR_VALUE_BOOT_TARGET_TRUE"}});
    const std::string erase = "NOTE STR_NOTE_ERASE;NOTE STR_NOTE_ERASE_MUL_UPD;";
    // The matching drive is selected twice to show that a warning is not repeated. The drive
    // handed to notes() matches nothing itself, so the warnings must come from the selection.
    selectIds({plainDrive, capable, both, both});
    EXPECT_EQ(notes("OPERATION_WRITE_ERASE_DRIVES", plainDrive),
              sanitizeWarnings + erase + "WARNING STR_NOTE_ERASE_MUL_EXPOSED_TO_OS;WARNING STR_NOTE_ERASE_MUL_BOOT_DRIVE;");
    set(master, {{"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
                 {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE"}});
    // A null entry in the selection adds no note and does not disturb the others.
    selectIds({plainDrive, DevicePtr()});
    EXPECT_EQ(notes("OPERATION_WRITE_ERASE_DRIVES", plainDrive), "WARNING STR_NOTE_SANITIZE_LOCK_FREEZE;" + erase);
    // Taking away the current lock uncovers the pending one, which was set all along but hidden
    // behind it.
    master->Clear("ATTR_NAME_SANITIZE_LOCK");
    EXPECT_EQ(notes("OPERATION_WRITE_ERASE_DRIVES", plainDrive), "WARNING STR_NOTE_PENDING_SANITIZE_LOCK_FREEZE;" + erase);
    // With both locks gone only the erase notes remain. This also takes back what the test had set
    // on the scenario's controller.
    master->Clear("ATTR_NAME_PENDING_SANITIZE_LOCK");
    EXPECT_EQ(notes("OPERATION_WRITE_ERASE_DRIVES", plainDrive), erase);
}

// Deleting a caching logical drive asks about the array it lies on, and disabling the feature asks
// about the controller above the array.
TEST_F(OperationNotesBlocks, CachingDeletionAndBypassFollowTheArray) {
    const std::string disable = "CONFIRMCRITICAL STR_WARNING_DISABLE_CACHORA;";
    const std::string question = "CONFIRMNOTE STR_WARNING_DISABLE_CACHORA_QUESTION;";
    const DevicePtr korhba = device(kController, {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA"}});
    const DevicePtr labelled = device(kArray, {{"ATTR_NAME_ARRAY_LABEL", "B"}}, korhba);
    const DevicePtr cache = device(kLogicalDrive, {}, labelled);
    // The cache is the last logical drive on its array, so a second critical message with the
    // array's label stands between the first one and the question.
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", cache),
              disable + "CONFIRMCRITICAL STR_WARNING_DELETE_LAST_CACHE_LUN|B;" + question);
    // A sibling on the same array is enough to drop the last-drive message.
    device(kLogicalDrive, {}, labelled);
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", cache), disable + question);
    // A logical drive without an array has no label to name and gets the plain pair of messages.
    EXPECT_EQ(notes("OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", orphan(kLogicalDrive)), disable + question);

    EXPECT_EQ(notes("OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", labelled), "NOTE STR_NOTE_DISABLE_DORVEX_KORHBA;");
    // The adapter type is the same, but the device is not of the controller type. The general text
    // is expected, so the attribute counts just on a real controller.
    const DevicePtr notController = device("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA"}});
    EXPECT_EQ(notes("OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", device(kArray, {}, notController)), "NOTE STR_NOTE_DISABLE_DORVEX;");
}

// These blocks take their limits from the controls of the page. The rows show what happens when a
// control is present, is missing, has one limit only, or is nested below another control.
TEST_F(OperationNotesBlocks, EncryptionPasswordsKeysAndFactoryMode) {
    const OperationControl kek = control("ATTR_NAME_KEK_NAME", {{"MINIMUM_VALUE", "8"}, {"MAXIMUM_VALUE", "16"}});
    // Without a minimum the first parameter stays empty and the maximum keeps its second place, as
    // in "||16".
    const OperationControl onlyMaximum = control("ATTR_NAME_KEK_NAME", {{"MAXIMUM_VALUE", "16"}});
    const OperationControl password = control("ATTR_NAME_NEW_PASSWORD", {{"MINIMUM_VALUE", "8"}, {"MAXIMUM_VALUE", "32"}});
    // The key-name control is hidden below a choice of another control. Both rows that use it act
    // as if it were absent, so these blocks look at the top level only.
    const OperationControl holder = withChildren(control("ATTR_NAME_HOLDER", {}, {"A"}), "A", {kek});
    // The locked state changes the outcome for removing the boot password: a locked controller
    // gets a critical confirmation, an unlocked one an ordinary confirmation, and the question
    // after it is the same.
    const DevicePtr locked = device(kController, {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
    const DevicePtr unlocked = device(kController, {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"}});
    const std::string record = "NOTE STR_NOTE_SET_ENCRYPTION_KEK_RECORD;";
    const std::string removeQuestion = "CONFIRMNOTE STR_CONFIRMATION_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE;";
    // One row names the operation, the device it is asked on, the controls on its page and the
    // complete expected text. An empty text means that no note may appear.
    struct Case {
        const char* name;
        DevicePtr on;
        std::vector<OperationControl> controls;
        std::string messages;
    } cases[] = {
        {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", locked, {kek}, "WARNING STR_NOTE_RETURN_TO_FACTORY_MODE;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", locked, {holder},
         "WARNING STR_NOTE_RETURN_TO_FACTORY_MODE_NO_ENCRYPTED_LUN;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", locked, {password},
         "WARNING STR_NOTE_SET_BOOT_PASSWORD;NOTE STR_NOTE_SET_CONTROLLER_PASSWORD|8|32;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", locked, {}, "WARNING STR_NOTE_SET_BOOT_PASSWORD;NOTE STR_NOTE_SET_CONTROLLER_PASSWORD||;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_KEK", locked, {onlyMaximum}, "NOTE STR_NOTE_SET_ENCRYPTION_KEK||16;" + record},
        {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", locked, {}, "NOTE STR_NOTE_SET_ENCRYPTION_REKEY_CONTROLLER;"},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", locked, {},
         "CONFIRMCRITICAL STR_NOTE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE_LOCKED;" + removeQuestion},
        {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", unlocked, {},
         "CONFIRM STR_NOTE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE;" + removeQuestion},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", locked, {kek}, "NOTE STR_NOTE_SET_ENCRYPTION_KEK|8|16;" + record},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", locked, {holder}, ""},
    };
    // The operation name is printed on failure, but several rows share a name, so the compared
    // texts have to tell such rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(notes(c.name, c.on, c.controls), c.messages) << c.name;
}

// The key-management control with a key-name child per (choice, min, max).
OperationControl keyManagement(const std::string& current, const std::vector<std::vector<std::string> >& choices) {
    // The current value is stored as a property of the control, while the choices are added below
    // one at a time.
    OperationControl made = control("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", {{"CURRENT_VALUE", current}});
    // Each inner list must have at least three entries, as they are read by index without a check:
    // the choice, the minimum and the maximum.
    for (const std::vector<std::string>& c : choices) {
        made.values.push_back(c[0]);
        // The result of withChildren() is assigned back, so the children of earlier choices are
        // kept while the next one is added.
        made = withChildren(made, c[0], {control("ATTR_NAME_KEK_NAME", {{"MINIMUM_VALUE", c[1]}, {"MAXIMUM_VALUE", c[2]}})});
    }
    return made;
}

// The expected order is express setup, password rules, remote management, key-name limits and the
// reminder to record the key name. Each row switches some of these off through a controller
// attribute or a control.
TEST_F(OperationNotesBlocks, EncryptionSetupTellsExpressPasswordRemoteAndKeyNameLimits) {
    const char* const local = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
    const char* const remote = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
    // The automatic choice is deliberately the second one, so it has to be searched for among the
    // values and not just read from the first place.
    const OperationControl setupAuto =
        control("ATTR_NAME_ENCRYPTION_SETUP_TYPE", {}, {"ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL", "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO"});
    // Without the automatic choice the note that express setup cannot encode is added, provided
    // that express setup is offered at all.
    const OperationControl setupManual = control("ATTR_NAME_ENCRYPTION_SETUP_TYPE", {}, {"ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL"});
    const OperationControl management = keyManagement("", {{local, "8", "16"}, {remote, "1", "64"}});
    // With both modes possible but no remote choice, the two remote limits stay empty: "|8|16||".
    const OperationControl localOnly = keyManagement("", {{local, "8", "16"}});
    const OperationControl password = control("ATTR_NAME_NEW_PASSWORD", {{"MINIMUM_VALUE", "8"}, {"MAXIMUM_VALUE", "16"}});
    // The password control lies below the automatic choice and its limits are still found, unlike
    // the key-name control of the other encryption pages.
    const OperationControl nestedPassword = withChildren(setupAuto, "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO", {password});
    const std::string oneButton = "NOTE STR_NOTE_SET_ENCRYPTION_ONE_BUTTON;";
    const std::string remoteNote = "NOTE STR_NOTE_SET_ENCRYPTION_REMOTE_MANAGEMENT_MODE;";
    const std::string record = "NOTE STR_NOTE_SET_ENCRYPTION_KEK_RECORD;";
    // The password rules form one message. The limits 8 and 16 belong to the first key, and the
    // remaining keys are list items between the opening and closing list marks.
    const std::string rules =
        "NOTE STR_NOTE_SET_ENCRYPTION_PASSWORD_1|8|16 HTML_BEGIN_UL STR_NOTE_SET_ENCRYPTION_PASSWORD_2 "
        "STR_NOTE_SET_ENCRYPTION_PASSWORD_3 STR_NOTE_SET_ENCRYPTION_PASSWORD_4 STR_NOTE_SET_ENCRYPTION_PASSWORD_5 HTML_END_UL;";
    // These three features count as available unless the controller says FALSE: the row with no
    // attributes still gets the express and remote notes.
    const char* const express = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS";
    const char* const localMode = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE";
    const char* const remoteMode = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE";
    // The password rules are left out when the officer password is already set, even though the
    // page has a password control.
    const char* const officer = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
    struct Case {
        // The modes decide whose key-name limits are shown. Both modes give 8, 16, 1 and 64 in one
        // note, remote switched off leaves 8 and 16, local switched off leaves 1 and 64, and with
        // both off there is no key-name note and no reminder.
        Pairs controller;
        std::vector<OperationControl> controls;
        std::string messages;
    } cases[] = {
        {{{officer, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"}}, {setupAuto, password, management},
         oneButton + remoteNote + "NOTE STR_NOTE_SET_ENCRYPTION_KEK_BOTH_MODE|8|16|1|64;" + record},
        {{{remoteMode, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE_FALSE"}}, {setupAuto, management},
         oneButton + "NOTE STR_NOTE_SET_ENCRYPTION_KEK|8|16;" + record},
        {{{localMode, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE_FALSE"}}, {setupAuto, management},
         oneButton + remoteNote + "NOTE STR_NOTE_SET_ENCRYPTION_KEK|1|64;" + record},
        {{{localMode, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE_FALSE"},
          {remoteMode, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE_FALSE"}},
         {setupAuto, management}, oneButton},
        {{{express, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS_FALSE"}}, {setupManual},
         remoteNote},
        {{}, {setupManual}, oneButton + "NOTE STR_NOTE_SET_ENCRYPTION_ONE_BUTTON_CANNOT_ENCODE;" + remoteNote},
        {{{officer, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}}, {nestedPassword, localOnly},
         oneButton + rules + remoteNote + "NOTE STR_NOTE_SET_ENCRYPTION_KEK_BOTH_MODE|8|16||;" + record},
        // No setup-type control: treated as one without the automatic choice.
        {{}, {}, oneButton + "NOTE STR_NOTE_SET_ENCRYPTION_ONE_BUTTON_CANNOT_ENCODE;" + remoteNote},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_MODE", device(kController, c.controller), c.controls), c.messages);
}

// Enabling encryption and changing the key manager both show key-name limits, but they find the
// control in different places.
TEST_F(OperationNotesBlocks, EncryptionModesKeyManagerUnlockAndEncode) {
    const char* const local = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
    const char* const remote = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
    const std::string record = "NOTE STR_NOTE_SET_ENCRYPTION_KEK_RECORD;";
    const OperationControl kek = control("ATTR_NAME_KEK_NAME", {{"MINIMUM_VALUE", "1"}, {"MAXIMUM_VALUE", "32"}});
    const OperationControl other = control("ATTR_NAME_OTHER");
    // The two choices let the rows place the key-name control below the first or the second one.
    // It is taken only as the first child of the first choice. Behind another child, below "B", or
    // with this control itself nested, it is passed over.
    const OperationControl enabled = control("ATTR_NAME_ENCRYPTION_ENABLED", {}, {"A", "B"});
    const std::string enable = "WARNING STR_NOTE_ENCRYPTION_ENABLE_ENCRYPTION;";
    const std::string confirm = "CONFIRMNOTE STR_NOTE_ENCRYPTION_ENABLE_ENCRYPTION_CONFIRM;";
    const DevicePtr controller = device(kController);
    struct Case {
        const char* name;
        // For the key manager the limits are those of the mode being changed to, not of the
        // current one. From local (2, 3) the note shows the remote limits 4 and 5 and adds the
        // remote note, and from remote it shows 2 and 3.
        std::vector<OperationControl> controls;
        std::string messages;
    } cases[] = {
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", {withChildren(enabled, "A", {kek})},
         enable + "NOTE STR_NOTE_SET_ENCRYPTION_KEK|1|32;" + record + confirm},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", {withChildren(enabled, "A", {other, kek})}, enable + confirm},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
         {withChildren(withChildren(enabled, "A", {other}), "B", {kek})}, enable + confirm},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
         {withChildren(control("ATTR_NAME_HOLDER", {}, {"A"}), "A", {withChildren(enabled, "A", {kek})})}, enable + confirm},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", {keyManagement(local, {{local, "2", "3"}, {remote, "4", "5"}})},
         "NOTE STR_NOTE_SET_ENCRYPTION_REMOTE_MANAGEMENT_MODE;NOTE STR_NOTE_SET_ENCRYPTION_KEK|4|5;" + record},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", {keyManagement(remote, {{local, "2", "3"}, {remote, "4", "5"}})},
         "NOTE STR_NOTE_SET_ENCRYPTION_KEK|2|3;" + record},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", {keyManagement("", {{remote, "4", "5"}})},
         "NOTE STR_NOTE_SET_ENCRYPTION_KEK||;" + record},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER",
         {withChildren(control("ATTR_NAME_HOLDER", {}, {"A"}), "A", {keyManagement(local, {})})}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes(c.name, controller, c.controls), c.messages) << c.name;

    // These counts are treated as no volumes. 65536 is among them because it becomes 0 when cut to
    // 16 bits, and "x" because it holds no number.
    for (const char* count : {"0", "65536", "x", ""})
        EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
                        device(kController, {{"ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", count}})),
                  "NOTE STR_NOTE_SET_ENCRYPTION_UNLOCK_VOLUMES_NO_VOLUMES;")
            << count;
    // Signs and leading blanks are accepted. The value -1 counts as volumes being present, since
    // anything other than 0 after the conversion does.
    for (const char* count : {"2", "+2", "-1", "  2"})
        EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
                        device(kController, {{"ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT", count}})),
                  "NOTE STR_NOTE_SET_ENCRYPTION_UNLOCK_VOLUMES;")
            << count;

    // A device that does not offer encoding cannot preserve data.
    selectController();
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_ENCODE", controller),
              "NOTE STR_NOTE_SET_ENCRYPTION_ENCODE_NO_DATA_PRESERVATION;");
}

// The encode operation of a device, with the capability it publishes.
class EncodeOperation : public Core::DeviceOperation {
public:
    // The capability is kept as given and may be null, which one row of the encoding test uses.
    explicit EncodeOperation(const CapabilityPtr& capability)
        : Core::DeviceOperation(TYPE_MODIFIER_TOP_DOWN), m_capability(capability) {}
    // Does nothing, as the tests only ask for notes and never run the operation.
    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }
    // The device argument is ignored, so the answer is the same capability whichever device is
    // asked about.
    CapabilityPtr getCapabilityPtr(DevicePtr) override { return m_capability; }

protected:
    // Must be the very name that Encoder::getOperation() compares with and that the test passes to
    // notes().
    std::string nameImpl() const override { return "OPERATION_WRITE_SET_ENCRYPTION_ENCODE"; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }

private:
    CapabilityPtr m_capability;
};

// A controller that offers the encode operation, in contrast to the plain devices of the fixture.
// It owns the operation together with whoever has asked for it.
class Encoder : public TestKinds::Plain {
public:
    // The unique id has to be given here and again as an attribute, because this device is not
    // made by the fixture's own device() helper.
    Encoder(const std::string& id, const CapabilityPtr& capability)
        : Plain(kController, id), m_operation(new EncodeOperation(capability)) {}
    // The same operation object is handed out on every call. Other names go to the base class, so
    // the device otherwise behaves like a plain one.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        return name == "OPERATION_WRITE_SET_ENCRYPTION_ENCODE" ? m_operation : Plain::getOperation(name);
    }

private:
    Common::shared_ptr<Core::DeviceOperation> m_operation;
};

// Only the direct options of the first argument count, and one TRUE among them is enough even
// after a FALSE.
TEST_F(OperationNotesBlocks, EncodingPreservesDataOnlyWhereAnOptionOfTheFirstArgumentSaysSo) {
    const char* const preserve = "ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA";
    const Pairs yes = {{preserve, "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE"}};
    const Pairs no = {{preserve, "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE"}};
    const std::string preserved = "NOTE STR_NOTE_SET_ENCRYPTION_ENCODE;";
    const std::string lost = "NOTE STR_NOTE_SET_ENCRYPTION_ENCODE_NO_DATA_PRESERVATION;";
    // The rows that lose data place the TRUE on the second argument, on the argument itself or one
    // level below an option, or have no arguments or no capability at all.
    struct Case {
        CapabilityPtr capability;
        std::string notes;
    } cases[] = {
        {node({}, {node({}, {node(no), node(yes)}), node({}, {node(no)})}), preserved},
        {node({}, {node({}, {node(no)}), node({}, {node(yes)})}), lost},
        {node({}, {node(yes, {node(no)})}), lost},
        {node({}, {node({}, {node(no, {node(yes)})})}), lost},
        {node({}), lost},
        {CapabilityPtr(), lost},
    };
    selectController();
    int count = 0;
    for (const Case& c : cases) {
        // The running number gives each encoder its own id. With a shared id, a lookup could
        // return the encoder of an earlier row with another capability.
        const std::string id = "NOTES:encoder-" + std::to_string(++count);
        const DevicePtr encoder(new Encoder(id, c.capability));
        // The steps below make the device complete: it gets its id as an attribute, is placed
        // under the holder and is registered with the manager, all before its notes are asked for.
        encoder->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)));
        holder()->receive(encoder);
        manager().RegisterDevice(id, encoder);
        EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_ENCODE", encoder), c.notes) << count;
    }
}

// The LED note depends on a control at the top level of the page. The join note names the array
// itself first and the target array second.
TEST_F(OperationNotesBlocks, LedsAndJoiningNameWhatTheyTouchWithLabelsEscapedAgainstMarkup) {
    const OperationControl leds = control("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS");
    const DevicePtr controller = device(kController);
    EXPECT_EQ(notes("OPERATION_WRITE_DEVICE_BLINK", controller, {leds}),
              "NOTE STR_NOTE_DEVICE_IDENTIFICATION_LEDS_PREVIOUS_WILL_BE_OFF;");
    // The same control below a choice of another control brings no note.
    EXPECT_EQ(notes("OPERATION_WRITE_DEVICE_BLINK", controller, {withChildren(control("ATTR_NAME_HOLDER", {}, {"A"}), "A", {leds})}),
              "");
    const DevicePtr a = device(kArray, {{"ATTR_NAME_ARRAY_LABEL", "A"}}, controller);
    // The label has markup characters so that the expectation can show them replaced: "B<1>"
    // appears as "B&lt;1&gt;".
    const DevicePtr b = device(kArray, {{"ATTR_NAME_ARRAY_LABEL", "B<1>"}}, controller);
    const DevicePtr unlabelled = device(kArray, {}, controller);
    // The target array is named by the control's default value, which holds a unique id that has
    // to be resolved to a device before its label can be read.
    const OperationControl toB = control("ATTR_NAME_UNIQUE_ID", {{"DEFAULT_VALUE", idOf(b)}}, {idOf(b)});
    EXPECT_EQ(notes("OPERATION_WRITE_JOIN_ARRAY", a, {toB}), "NOTE STR_NOTE_ARRAY_RESYNC|A|B&lt;1&gt;;");
    // An array without a label leaves the first parameter empty, and the target label keeps its
    // second place.
    EXPECT_EQ(notes("OPERATION_WRITE_JOIN_ARRAY", unlabelled, {toB}), "NOTE STR_NOTE_ARRAY_RESYNC||B&lt;1&gt;;");
    // An id that belongs to no device leaves the target empty, and so does a page without the
    // control, as the next expectation shows.
    EXPECT_EQ(notes("OPERATION_WRITE_JOIN_ARRAY", a, {control("ATTR_NAME_UNIQUE_ID", {{"DEFAULT_VALUE", "NOTES:none"}})}),
              "NOTE STR_NOTE_ARRAY_RESYNC|A|;");
    EXPECT_EQ(notes("OPERATION_WRITE_JOIN_ARRAY", a), "NOTE STR_NOTE_ARRAY_RESYNC|A|;");
}

// Operation name and text key end in the same mode name, so one loop covers all eight modes and a
// mix-up between two of them would show.
TEST_F(OperationNotesBlocks, ControllerModesAskForConfirmationEach) {
    for (const char* mode : {"DRAVIN", "DRAVIN_CANCEL", "RAID", "RAID_CANCEL", "HBA", "HBA_CANCEL", "HBA_RAID", "HBA_RAID_CANCEL"})
        EXPECT_EQ(notes(std::string("OPERATION_WRITE_ENABLE_") + mode, device(kController)),
                  std::string("CONFIRM STR_NOTE_ENABLE_") + mode + ";CONFIRMNOTE STR_CONFIRM_CONTINUE;");
    // The power mode notes need nothing from the controller: a bare one already gets both.
    EXPECT_EQ(notes("OPERATION_WRITE_SET_POWER_MODE", device(kController)),
              "NOTE STR_NOTE_SET_POWER_MODE_CHANGE_REBOOT;NOTE STR_NOTE_SET_POWER_MODE_CONFIG_CHANGE_REBOOT;");
}

// The attributes that matter here are set on the selected controller or on a volume below it,
// while the device passed to notes() is often unrelated to them. The changes are undone along the
// way and at the end.
TEST_F(OperationNotesBlocks, SelectedControllerSteersCachingOptionsAndPorts) {
    const DevicePtr master = selectController();
    ASSERT_TRUE(master.get());
    // The cache volume is a logical drive of the selected controller.
    Core::DeviceFinder finder(master);
    // The search runs downwards from the selected controller and accepts a device of the
    // logical-drive type.
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string(kLogicalDrive))));
    const DevicePtr volume = finder.find(Core::DeviceFinder::DOWN);
    ASSERT_TRUE(volume.get());
    // Kept so that the volume's real RAID level can be put back after the caching checks.
    const std::string raid = volume->getValueFor("ATTR_NAME_RAID");
    // The volume's own number is read and not assumed, so the cache references below fit whatever
    // the scenario holds.
    const std::string number = volume->getValueFor("ATTR_NAME_DRIVE_NUMBER");
    const std::string writeback = "NOTE STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK;";
    const std::string raid0 = "NOTE STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0;";
    set(volume, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    // The reference is read as a leading number. Blanks before it, a leading zero and text after
    // it make no difference, and each form has to find the same volume and its RAID 0 level.
    for (const std::string& lun : {number, "  " + number, number + " drives", "0" + number})
        EXPECT_EQ(notes("OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", device(kLogicalDrive, {{"ATTR_NAME_CACHE_LUN", lun}})),
                  writeback + raid0)
            << "[" << lun << "]";
    // A number that matches no volume gives no RAID level, so the write-back note stands alone.
    EXPECT_EQ(notes("OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", device(kLogicalDrive, {{"ATTR_NAME_CACHE_LUN", "999"}})),
              writeback);
    set(volume, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
    // The volume is found again, but with RAID 1 the additional warning about RAID 0 does not
    // apply.
    EXPECT_EQ(notes("OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", device(kLogicalDrive, {{"ATTR_NAME_CACHE_LUN", number}})),
              writeback);
    set(volume, {{"ATTR_NAME_RAID", raid}});

    // Tells whether keys are managed locally: TRUE brings the local note for the drive options,
    // FALSE the remote one.
    const char* const standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
    // Where the connector mode can be changed at run time the reboot note is left out. The port
    // operations read this from the selected controller.
    const char* const runtime = "ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED";
    const std::string options = "NOTE STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS;";
    set(master, {{standalone, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"}});
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", master), options + "NOTE STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS_REMOTE;");
    set(master, {{standalone, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", master), options + "NOTE STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS_LOCAL;");

    const DevicePtr dravinPort = device("ATTR_VALUE_TYPE_PORT", {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_DRAVIN"}});
    const DevicePtr hbaPort = device("ATTR_VALUE_TYPE_PORT", {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}});
    const std::string port = "NOTE STR_NOTE_SET_PORT_MODE;";
    const std::string lun = "NOTE STR_NOTE_HBA_MODE_UNAVAILABLE_WITH_LUN;";
    const std::string hbaWarning = "WARNING STR_WARNING_SET_PORT_MODE_HBA;";
    set(master, {{runtime, "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_TRUE"}});
    // Changing this single DRAVIN port gives no HBA warning, while the change for all ports below
    // gives it even with the same port.
    EXPECT_EQ(notes("OPERATION_WRITE_SET_PORT_MODE", dravinPort), port + lun);
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ALL_PORTS_MODE", dravinPort), port + lun + hbaWarning);
    set(master, {{runtime, "ATTR_VALUE_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED_FALSE"}});
    EXPECT_EQ(notes("OPERATION_WRITE_SET_PORT_MODE", hbaPort), port + "NOTE STR_NOTE_SET_PORT_MODE_REBOOT;" + lun + hbaWarning);
    // The reboot text for all ports has a key of its own, in the plural, at the same place in the
    // order.
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ALL_PORTS_MODE", hbaPort), port + "NOTE STR_NOTE_SET_PORTS_MODE_REBOOT;" + lun + hbaWarning);
    // Even without a port the notes appear, as the run-time attribute comes from the selected
    // controller. The HBA warning is shown here as well.
    EXPECT_EQ(notes("OPERATION_WRITE_SET_PORT_MODE", DevicePtr()), port + "NOTE STR_NOTE_SET_PORT_MODE_REBOOT;" + lun + hbaWarning);

    // Takes the two attributes set above off the scenario's controller again.
    master->Clear(standalone);
    master->Clear(runtime);
}

TEST_F(OperationNotesBlocks, KeyCacheDriveWriteCachePolicyAndSecurityRefresh) {
    // The two values pick between two texts for the key cache, and exactly one of them is shown.
    const char* const persistent = "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT";
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
                    device(kController, {{persistent, "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"}})),
              "NOTE STR_NOTE_SET_ENCRYPTION_LOCAL_KEK_CACHE1;");
    EXPECT_EQ(notes("OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
                    device(kController, {{persistent, "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_FALSE"}})),
              "NOTE STR_NOTE_SET_ENCRYPTION_LOCAL_KEK_CACHE2;");

    // The control for configured drives has to be at the top level. The last row nests it and gets
    // neither its note nor the one about leaving the setting unchanged.
    const OperationControl configured = control("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED");
    // The controls for unconfigured and HBA drives are found at the top level as well as below
    // another control's choice.
    const OperationControl unconfigured = control("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED");
    const OperationControl hba = control("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA");
    // Hides a control below the choice of a holder, so that a row can test the nested position.
    const auto nested = [](const OperationControl& c) { return withChildren(control("ATTR_NAME_HOLDER", {}, {"A"}), "A", {c}); };
    // The attribute allows the additional note about leaving the cache setting unchanged, which
    // appears only together with the note for configured drives.
    const DevicePtr unchanged = device(kController, {{"ATTR_NAME_DWC_UNCHANGED_SUPPORTED", "ATTR_VALUE_DWC_UNCHANGED_SUPPORTED_TRUE"}});
    const DevicePtr plainController = device(kController);
    const std::string warning = "WARNING STR_WARNING_MANAGE_DRIVE_WRITE_CACHE_POLICY;";
    const std::string configuredNote = "NOTE STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_CONFIGURED_DRIVE;";
    // Ends with a bar because the parameter is itself a text key. It names unconfigured drives,
    // HBA drives or, when both controls are present, the combined text.
    const std::string other = "NOTE STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_OTHER_DRIVE|";
    // The warning is expected in every row, even when the page has no controls.
    struct Case {
        DevicePtr on;
        std::vector<OperationControl> controls;
        std::string messages;
    } cases[] = {
        {unchanged, {}, warning},
        {unchanged, {configured, unconfigured, hba},
         warning + configuredNote + "NOTE STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_CONFIGURED_DRIVE_UNCHANGED;" + other +
             "STR_DRIVE_UNCONFIGURED_OR_HBA;"},
        {plainController, {configured, nested(unconfigured)}, warning + configuredNote + other + "STR_DRIVE_UNCONFIGURED;"},
        {unchanged, {nested(configured), nested(hba)}, warning + other + "STR_DRIVE_HBA;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes("OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY", c.on, c.controls), c.messages);

    // The question is asked for a physical drive only, as the same operation on a controller
    // yields nothing.
    EXPECT_EQ(notes("OPERATION_READ_REFRESH_SED_SECURITY_STATUS", device(kPhysicalDrive)),
              "CONFIRMNOTE STR_WARNING_READ_REFRESH_SED_SECURITY_STATUS_QUESTION;");
    EXPECT_EQ(notes("OPERATION_READ_REFRESH_SED_SECURITY_STATUS", plainController), "");
}

} // namespace
