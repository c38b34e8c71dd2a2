// The per-kind device lists of the browsing layer on a built tree: what each
// selection lists, the filter shapes, and the host bus adapter's page.

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/lists/SALDeviceLists.h"
#include "core/DeviceAssociation.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/browsing/FilterText.h"

namespace {

using namespace BrowsingTree;
using FilterText::filterText;
using FilterText::idsText;
namespace SAL = VEKSAL_PRIVATE;

const char* const FAILED = "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";
const char* const ENCLOSURE = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const TAPE = "ATTR_VALUE_TYPE_TAPE_DRIVE";
const char* const ARRAY_TYPE = "ATTR_NAME_ARRAY_TYPE";
const char* const LD_TYPE = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
const char* const OFFSET = "ATTR_NAME_DATA_OFFSET";
const char* const DATA_ARRAY = "ATTR_VALUE_ARRAY_TYPE_DATA";
const char* const CACHE_ARRAY = "ATTR_VALUE_ARRAY_TYPE_CACHE";
const char* const DATA_LD = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const PRIMARY_LD = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";

class DeviceLists : public Tree {
protected:
    void TearDown() override {
        SALGlobals.m_selectedDeviceIds.clear();
        unlink();
        for (const DevicePtr& device : extra)
            root->clear(device);
        Tree::TearDown();
    }
    static DevicePtr with(const DevicePtr& device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
        return device;
    }
    // A device added straight below the root, taken away again at the end.
    DevicePtr top(const char* type, const std::string& text) {
        DevicePtr device = add(root, type, text, {});
        extra.push_back(device);
        return device;
    }
    // Registers what was added since set-up.
    void rescan() {
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        manager().Rescan();
    }
    static void select(const std::vector<std::string>& ids) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& selected : ids)
            SALGlobals.m_selectedDeviceIds.push_back(selected);
    }
    static std::string listed(SAL::SALDeviceLister list) {
        Common::vector<std::string> ids;
        list(ids);
        return idsText(ids);
    }
    // Links back and forth hold each other: emptied again at the end.
    void associate(const DevicePtr& device, const char* name, const std::vector<DevicePtr>& others) {
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
        for (const DevicePtr& other : others)
            link->receive(other);
        device->receive(link);
        links.push_back({link, others});
    }
    void unlink() {
        for (auto& link : links)
            for (const DevicePtr& other : link.second)
                link.first->clear(other);
        links.clear();
    }

    std::vector<DevicePtr> extra;
    std::vector<std::pair<Common::shared_ptr<Core::DeviceAssociation>, std::vector<DevicePtr> > > links;
};

struct SelectionCase {
    std::vector<std::string> selected;
    std::string expected;
};

TEST_F(DeviceLists, ControllersBySelectionInSlotTextOrder) {
    with(a, "ATTR_NAME_SLOT", "2");
    with(b, "ATTR_NAME_SLOT", "10");
    DevicePtr failed = with(top(FAILED, "FC:3"), "ATTR_NAME_SLOT", "3");
    DevicePtr enclosure = add(hba, ENCLOSURE, "ENC:H", {});
    rescan();
    const SelectionCase cases[] = {
        {{}, id(b) + " " + id(a) + " FC:3"},  // slots as text: 10, 2, 3
        {{id(a1)}, id(a)},
        {{id(b)}, id(b)},
        {{"ENC:H"}, id(hba)},  // the device it hangs below, an adapter too
        {{"FC:3"}, ""},
        {{id(ld)}, ""},
        {{id(a), id(b)}, ""},
        {{"AC:unknown"}, ""},
    };
    for (const SelectionCase& c : cases) {
        select(c.selected);
        EXPECT_EQ(listed(SAL::_SALEnumerateDravinControllers), c.expected) << idsText(idList(c.selected));
        EXPECT_EQ(listed(SAL::_SALEnumerateNonDVControllers), c.selected.empty() ? id(hba) : "");
    }
    select({});
    EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeDravinController")), id(b) + " " + id(a) + " FC:3");
    EXPECT_EQ(manager().GetDevicePtr("FC:3").get(), failed.get());
    EXPECT_EQ(VEKSAL::SALGetDeviceFilterInfo("TypeDravinController").name, "EMPTY_FILTER");
    hba->clear(enclosure);
}

TEST_F(DeviceLists, ControllersWithoutSlotsKeepTreeOrderFailedLast) {
    top(FAILED, "FC:1");
    rescan();
    select({});
    EXPECT_EQ(listed(SAL::_SALEnumerateDravinControllers), id(a) + " " + id(b) + " FC:1");
}

TEST_F(DeviceLists, AdapterPage) {
    struct Case {
        const char* marketing;  // nullptr: no attribute
        const char* adapterType;
        std::string page;
    } cases[] = {
        {"Corvel N4", "ATTR_VALUE_ADAPTER_TYPE_NVME",
         "L0\n  NAME = Corvel N4\n  LABEL = Standard NVM Express Controller\n  ICON = ICON_NVME_CONTROLLER\n"
         "  DEVICE_TYPE = TypeHostBusAdapter\n"},
        {nullptr, "ATTR_VALUE_ADAPTER_TYPE_NVME",
         "L0\n  NAME = ATTR_VALUE_TYPE_HBA\n  LABEL = Standard NVM Express Controller\n"
         "  ICON = ICON_STANDUP_NONDV_ARRAY_CONTROLLER\n  DEVICE_TYPE = TypeHostBusAdapter\n"},
        {"Corvel S2", nullptr,
         "L0\n  NAME = Corvel S2\n  LABEL = Corvel S2\n  ICON = ICON_STANDUP_NONDV_ARRAY_CONTROLLER\n"
         "  DEVICE_TYPE = TypeHostBusAdapter\n"},
        {"", nullptr,  // present but empty counts as none
         "L0\n  NAME = ATTR_VALUE_TYPE_HBA\n  LABEL = ATTR_VALUE_TYPE_HBA\n"
         "  ICON = ICON_STANDUP_NONDV_ARRAY_CONTROLLER\n  DEVICE_TYPE = TypeHostBusAdapter\n"},
    };
    for (const Case& c : cases) {
        DevicePtr adapter = TestKinds::plain(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:page");
        if (c.marketing)
            with(adapter, "ATTR_NAME_MARKETING_NAME", c.marketing);
        if (c.adapterType)
            with(adapter, "ATTR_NAME_ADAPTER_TYPE", c.adapterType);
        EXPECT_TRUE(SAL::_SALGetNonDVControllerDetails(adapter, -1).empty());
        for (int level : {0, 3, 5})
            EXPECT_EQ(FilterText::pageText(SAL::_SALGetNonDVControllerDetails(adapter, level)), c.page) << level;
    }
}

TEST_F(DeviceLists, ArraysBySelectionAndTheirFilter) {
    with(a, "ATTR_NAME_SLOT", "2");
    with(b, "ATTR_NAME_SLOT", "10");
    with(with(a1, ARRAY_TYPE, DATA_ARRAY), SM::Array::ATTR_NAME_ARRAY_NUMBER, "2");
    with(with(a2, ARRAY_TYPE, DATA_ARRAY), SM::Array::ATTR_NAME_ARRAY_NUMBER, "10");
    with(a3, ARRAY_TYPE, CACHE_ARRAY);  // listed only while a drive below it is unusable
    with(add(a3, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A3", {}), "ATTR_NAME_STATUS",
         "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER");
    DevicePtr b2 = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:B2", {}), ARRAY_TYPE, DATA_ARRAY);
    rescan();
    const SelectionCase cases[] = {
        {{}, "AR:B2 AR:A1 AR:A2 AR:A3"},  // controller b's slot text comes first
        {{id(a)}, "AR:A1 AR:A2 AR:A3"},
        {{"AR:A2"}, "AR:A2"},
        {{id(ld)}, ""},
        {{id(a), id(b)}, ""},
        {{"AR:unknown"}, ""},
    };
    for (const SelectionCase& c : cases) {
        select(c.selected);
        EXPECT_EQ(listed(SAL::_SALEnumerateArrays), c.expected) << idsText(idList(c.selected));
    }

    select({id(a)});
    Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeLogicalArray");
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeLogicalArray"), ids),
              "ATTR_NAME_ARRAY_TYPE\n"
              "  STR_ALL\n"
              "    Array Type\n"
              "      ATTR_VALUE_ARRAY_TYPE_CACHE\n"
              "        None: AR:A3\n"
              "      ATTR_VALUE_ARRAY_TYPE_DATA\n"
              "        Label: AR:A1 AR:A2\n"  // list order
              "  ATTR_VALUE_ARRAY_TYPE_CACHE\n"
              "    None\n"
              "      none\n"
              "        None: AR:A3\n"
              "  ATTR_VALUE_ARRAY_TYPE_DATA\n"
              "    None\n"
              "      none\n"
              "        Label: AR:A2 AR:A1\n");  // array number as text: 10 before 2

    select({id(b)});
    ids = VEKSAL::SALEnumerateDevices("TypeLogicalArray");
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeLogicalArray"), ids),
              "ATTR_NAME_ARRAY_TYPE\n  ATTR_VALUE_ARRAY_TYPE_DATA\n    None\n      none\n        None: AR:B2\n");
    select({id(a), id(b)});
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeLogicalArray"), ids), "EMPTY_FILTER\n");

    // An id the manager does not hold counts in no entry.
    VEKSAL::Filter filter;
    SAL::_SALGetLogicalArrayFilters(idList({"AR:unknown", "AR:B2"}), filter);
    EXPECT_EQ(filterText(filter, idList({"AR:unknown", "AR:B2"})),
              "ATTR_NAME_ARRAY_TYPE\n  ATTR_VALUE_ARRAY_TYPE_DATA\n    None\n      none\n        None: AR:B2\n");
    b->clear(b2);
}

TEST_F(DeviceLists, EqualArrayNumbersAreExchangedAtEveryComparison) {
    for (const DevicePtr& array : {a1, a2, a3})
        with(with(array, ARRAY_TYPE, DATA_ARRAY), SM::Array::ATTR_NAME_ARRAY_NUMBER, "5");
    rescan();
    select({id(a)});
    const Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeLogicalArray");
    ASSERT_EQ(idsText(ids), "AR:A1 AR:A2 AR:A3");
    // Three ties under the exchange sort end reversed; list order is not kept.
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeLogicalArray"), ids),
              "ATTR_NAME_ARRAY_TYPE\n  ATTR_VALUE_ARRAY_TYPE_DATA\n    None\n      none\n        Label: AR:A3 AR:A2 AR:A1\n");
}

TEST_F(DeviceLists, ArrayIdOrder) {
    SAL::_ArraySortPredicate before;
    EXPECT_TRUE(before("AC:9:2", "AC:1:10"));
    EXPECT_FALSE(before("AC:1:10", "AC:9:2"));
    EXPECT_FALSE(before("X:3", "Y:3"));  // equal numbers are equivalent
    EXPECT_FALSE(before("Y:3", "X:3"));
    EXPECT_TRUE(before("7", "AR:8"));    // no colon: read whole
    EXPECT_TRUE(before("AR:x", "AR:1"));  // not a number: 0
}

TEST_F(DeviceLists, LogicalDrivesBySelectionAndTheirFilter) {
    with(with(ld, LD_TYPE, DATA_LD), OFFSET, "200");
    DevicePtr l2 = with(with(add(a1, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A1b", {}), LD_TYPE, PRIMARY_LD),
                        OFFSET, "0");
    DevicePtr l3 = with(with(add(a1, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A1c", {}), LD_TYPE, DATA_LD),
                        OFFSET, "100");
    DevicePtr l4 = with(with(add(a2, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A2", {}), LD_TYPE, DATA_LD),
                        OFFSET, "0");
    DevicePtr extent = add(ld, "ATTR_VALUE_TYPE_DISK_EXTENT", "DE:A1", {});
    DevicePtr lb = add(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:B1", {}), SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                       "LD:B1", {});
    rescan();
    const SelectionCase cases[] = {
        {{}, "LD:A1 LD:A1b LD:A1c LD:A2 LD:B1"},  // controllers in tree order, not by slot
        {{id(a)}, "LD:A1 LD:A1b LD:A1c LD:A2"},
        {{"AR:A2"}, "LD:A2"},
        {{id(ld)}, ""},
        {{id(drives[0])}, ""},
        {{id(a), id(b)}, ""},
    };
    for (const SelectionCase& c : cases) {
        select(c.selected);
        EXPECT_EQ(listed(SAL::_SALEnumerateLogicalDrives), c.expected) << idsText(idList(c.selected));
    }
    for (const SelectionCase& c : {SelectionCase{{id(ld)}, "DE:A1"}, SelectionCase{{id(a1)}, ""},
                                   SelectionCase{{id(ld), "LD:A2"}, ""}}) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeLogicalDrivePartition")), c.expected);
    }

    select({id(a)});
    Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeLogicalDrive");
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeLogicalDrive"), ids),
              "Drive Type\n"
              "  STR_ALL\n"
              "    None\n"
              "      none\n"
              "        None: LD:A1 LD:A1b LD:A1c LD:A2\n"
              "    Array\n"
              "      AR:A1\n"
              "        Location: LD:A1b LD:A1c LD:A1\n"  // offsets 0, 100, 200
              "      AR:A2\n"
              "        Location: LD:A2\n"
              "  ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA\n"
              "    None\n"
              "      none\n"
              "        None: LD:A1 LD:A1c LD:A2\n"
              "    Array\n"
              "      AR:A1\n"
              "        Location: LD:A1c LD:A1\n"
              "      AR:A2\n"
              "        Location: LD:A2\n"
              "  ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY\n"
              "    None\n"
              "      none\n"
              "        None: LD:A1b\n"
              "    Array\n"
              "      AR:A1\n"
              "        Location: LD:A1b\n");

    // One type: no "STR_ALL"; a drive without an offset keeps its place.
    ld->Receive(Core::Attribute(OFFSET, Core::AttributeValue(std::string("300"))));
    VEKSAL::Filter filter;
    const Common::vector<std::string> one = idList({"LD:A1", "LD:unknown", "LD:A1c", "LD:A2"});
    DevicePtr bare = with(add(a1, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:bare", {}), LD_TYPE, DATA_LD);
    manager().RegisterDevice("LD:bare", bare);
    const Common::vector<std::string> withBare = idList({"LD:A1", "LD:bare", "LD:A1c"});
    SAL::_SALGetLogicalDriveFilters(withBare, filter);
    EXPECT_EQ(filterText(filter, withBare),
              "Drive Type\n"
              "  ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA\n"
              "    None\n"
              "      none\n"
              "        None: LD:A1 LD:bare LD:A1c\n"
              "    Array\n"
              "      AR:A1\n"
              "        Location: LD:A1 LD:bare LD:A1c\n");
    VEKSAL::Filter unknown;
    SAL::_SALGetLogicalDriveFilters(one, unknown);
    EXPECT_EQ(unknown.entries.size(), 1u) << "the unknown id counts in no entry";
    EXPECT_EQ(filterText(unknown, one).find("LD:unknown"), std::string::npos);
    for (const DevicePtr& drive : {l2, l3, bare})
        a1->clear(drive);
    a2->clear(l4);
    ld->clear(extent);
    (void)lb;
}

TEST_F(DeviceLists, PhysicalAndAssignedDrivesWithASharedSpare) {
    const char* DATA = SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_DATA;
    const char* SPARE = SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_SPARE;
    DevicePtr spare = add(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:S", {});
    DevicePtr loose = add(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:U", {});
    with(loose, SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    with(spare, SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SPARE);
    for (const DevicePtr& drive : drives)
        with(drive, SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, DATA);
    rescan();  // before the links: re-enumerating a plain device drops them
    associate(a1, "ASSOCIATION_DATA_DRIVE", {drives[1], drives[0]});
    associate(a1, "ASSOCIATION_SPARE_DRIVE", {spare});
    associate(a2, "ASSOCIATION_DATA_DRIVE", {drives[2]});
    associate(a2, "ASSOCIATION_SPARE_DRIVE", {spare});
    associate(drives[0], "ASSOCIATION_DATA_DRIVE", {a1});
    associate(drives[1], "ASSOCIATION_DATA_DRIVE", {a1});
    associate(drives[2], "ASSOCIATION_DATA_DRIVE", {a2});
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {a2, a1});

    const SelectionCase physical[] = {
        {{id(a)}, "PD:A1 PD:A2 PD:A3 PD:S PD:U"},
        {{}, ""},
        {{id(a1)}, ""},
        {{id(hba)}, ""},
        {{id(a), id(b)}, ""},
    };
    for (const SelectionCase& c : physical) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypePhysicalDrive")), c.expected);
        if (!c.selected.empty() && c.selected[0] != id(a)) {
            EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeAssignedDrive"), {}), "Array Type\n");
        }
    }

    select({id(a)});
    Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeAssignedDrive");
    // The spare stands once per array; both places fall to its first array's bucket.
    EXPECT_EQ(idsText(ids), "PD:A2 PD:A1 PD:S PD:A3 PD:S");
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeAssignedDrive"), ids),
              "Array Type\n"
              "  STR_ALL\n"
              "    None\n"
              "      none\n"
              "        None: PD:A2 PD:A1 PD:S PD:A3 PD:S\n"
              "    Array\n"
              "      AR:A1\n"
              "        None: PD:A2 PD:A1\n"
              "      AR:A2\n"
              "        None: PD:S PD:A3 PD:S\n");

    // A drive without the association its type selects counts under "STR_ALL" only.
    associate(a2, "ASSOCIATION_DATA_DRIVE", {drives[2], loose});
    ids = VEKSAL::SALEnumerateDevices("TypeAssignedDrive");
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeAssignedDrive"), ids),
              "Array Type\n"
              "  STR_ALL\n"
              "    None\n"
              "      none\n"
              "        None: PD:A2 PD:A1 PD:S PD:A3 PD:U PD:S\n"
              "    Array\n"
              "      AR:A1\n"
              "        None: PD:A2 PD:A1\n"
              "      AR:A2\n"
              "        None: PD:S PD:A3 PD:S\n");
    a->clear(spare);
    a->clear(loose);
}

TEST_F(DeviceLists, TapeDrivesAndEnclosures) {
    DevicePtr t1 = add(a, TAPE, "TD:1", {});
    DevicePtr t2 = add(a, TAPE, "TD:2", {});
    DevicePtr t3 = add(b, TAPE, "TD:3", {});
    DevicePtr e1 = add(a, ENCLOSURE, "ENC:1", {});
    DevicePtr held = add(a1, TAPE, "TD:in-array", {});  // never attached so in practice
    rescan();
    struct Case {
        std::vector<std::string> selected;
        std::string tapes;
        std::string enclosures;
    } cases[] = {
        {{}, "TD:in-array TD:1 TD:2 TD:3", "ENC:1"},  // the array comes before the drives in the tree
        {{id(b)}, "TD:3", ""},
        {{id(a1)}, "TD:in-array", ""},  // the array's subtree is searched for tapes only
        {{"ENC:1"}, "", ""},
        {{id(ld)}, "", ""},
        {{id(a), id(b)}, "", ""},
    };
    for (const Case& c : cases) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeTapeDrive")), c.tapes);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeStorageEnclosure")), c.enclosures);
    }
    EXPECT_EQ(VEKSAL::SALGetDeviceFilterInfo("TypeTapeDrive").name, "EMPTY_FILTER");
    for (const DevicePtr& device : {t1, t2, e1})
        a->clear(device);
    b->clear(t3);
    a1->clear(held);
}


TEST_F(DeviceLists, UnassignedDrivesByInterfaceAndEnclosure) {
    const char* SAS = "ATTR_VALUE_INTERFACE_SAS";
    const char* SATA = "ATTR_VALUE_INTERFACE_SATA";
    DevicePtr cage = add(a, "ATTR_VALUE_TYPE_DRIVE_CAGE", "CAGE:1", {});
    DevicePtr shelf = with(with(with(add(a, ENCLOSURE, "ENC:1", {}), "ATTR_NAME_MARKETING_NAME", "Corvel Shelf"),
                                "ATTR_NAME_PORT", "1E"),
                           "ATTR_NAME_BOX", "1");
    auto drive = [&](const DevicePtr& holder, const char* text, const char* interface, const char* kib, const char* port,
                     const char* bay) {
        DevicePtr d = add(holder, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, text, {});
        for (const std::pair<const char*, const char*>& attribute :
             std::vector<std::pair<const char*, const char*> >{{"ATTR_NAME_INTERFACE", interface},
                                                               {"ATTR_NAME_TOTAL_KB", kib},
                                                               {"ATTR_NAME_PORT", port},
                                                               {"ATTR_NAME_BOX", "1"},
                                                               {"ATTR_NAME_BAY", bay}})
            with(d, attribute.first, attribute.second);
        return d;
    };
    DevicePtr u1 = drive(cage, "PD:U1", SAS, "2000", "1I", "3");
    DevicePtr u2 = drive(cage, "PD:U2", SATA, "1000", "1I", "1");
    DevicePtr u3 = drive(shelf, "PD:U3", SAS, "2000", "1E", "2");
    rescan();
    associate(a, "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE", {u1, u2, u3});

    for (const SelectionCase& c : {SelectionCase{{}, ""}, SelectionCase{{id(a), id(b)}, ""},
                                   SelectionCase{{id(b)}, ""}, SelectionCase{{id(a1)}, ""},
                                   SelectionCase{{id(a)}, "PD:U1 PD:U2 PD:U3"}}) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeUnassignedDrive")), c.expected);
    }
    const Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeUnassignedDrive");
    // The cage gives way to the controller that holds it; "Corvel Shelf:1E:1"
    // sorts before the controller's "Storage Enclosure".
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeUnassignedDrive"), ids),
              "ATTR_NAME_INTERFACE\n"
              "  STR_ALL\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_SIZE: PD:U2 PD:U1 PD:U3\n"
              "        STR_LOCATION: PD:U2 PD:U1 PD:U3\n"
              "    ATTR_NAME_INTERFACE\n"
              "      ATTR_VALUE_INTERFACE_SAS\n"
              "        STR_SIZE: PD:U1 PD:U3\n"
              "        STR_LOCATION: PD:U1 PD:U3\n"
              "      ATTR_VALUE_INTERFACE_SATA\n"
              "        STR_SIZE: PD:U2\n"
              "        STR_LOCATION: PD:U2\n"
              "    STR_ENCLOSURE\n"
              "      ENC:1\n"
              "        STR_NONE: PD:U3\n"
              "      " + id(a) + "\n"
              "        Bay: PD:U2 PD:U1\n"
              "  ATTR_VALUE_INTERFACE_SAS\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_SIZE: PD:U1 PD:U3\n"
              "        STR_LOCATION: PD:U1 PD:U3\n"
              "    STR_ENCLOSURE\n"
              "      ENC:1\n"
              "        STR_NONE: PD:U3\n"
              "      " + id(a) + "\n"
              "        STR_NONE: PD:U1\n"
              "  ATTR_VALUE_INTERFACE_SATA\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_NONE: PD:U2\n"
              "    STR_ENCLOSURE\n"
              "      " + id(a) + "\n"
              "        STR_NONE: PD:U2\n");

    VEKSAL::Filter empty;
    SAL::_SALGetPhysicalDriveByTypeFilters({}, empty);
    EXPECT_EQ(filterText(empty, {}), "ATTR_NAME_DRIVE_TYPE\n");

    // Bay and size orders: by id where either drive lacks the attribute.
    manager().RegisterDevice("PD:bare", TestKinds::plain(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:bare"));
    const Common::vector<std::string> pair = idList({"PD:U3", "PD:bare", "PD:unknown"});
    EXPECT_TRUE(SAL::BaySorter(pair)(0, 1));  // "PD:U3" before "PD:bare" in byte order
    EXPECT_FALSE(SAL::BaySorter(pair)(1, 0));
    EXPECT_FALSE(SAL::SizeSorter(pair)(1, 0));
    EXPECT_FALSE(SAL::SizeSorter(pair)(2, 2));  // equal ids
    for (const DevicePtr& d : {u1, u2})
        cage->clear(d);
    shelf->clear(u3);
    a->clear(cage);
    a->clear(shelf);
}

TEST_F(DeviceLists, EnclosureSortingNames) {
    struct Case {
        std::vector<std::pair<const char*, const char*> > attributes;
        std::string name;
    } cases[] = {
        {{{"ATTR_NAME_MARKETING_NAME", "Storage Enclosure"}, {"ATTR_NAME_PRODUCT_ID", "KV-400"}, {"ATTR_NAME_PORT", "2E"}},
         "KV-400:2E"},
        {{{"ATTR_NAME_MARKETING_NAME", "Corvel Shelf"}, {"ATTR_NAME_PRODUCT_ID", "KV-400"}}, "Corvel Shelf"},
        {{{"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}, {"ATTR_NAME_SERIAL_NUMBER", "CG0001"},
          {"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "2"}},
         "Internal Drive Cage:1I:2"},
        {{{"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}, {"ATTR_NAME_SERIAL_NUMBER", ""}, {"ATTR_NAME_PORT", "1I"}},
         "Storage Enclosure:1I"},
        {{{"ATTR_NAME_BOX", "3"}}, "Storage Enclosure"},  // a box without a port adds nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "ENC:name" + std::to_string(++n);
        DevicePtr enclosure = TestKinds::plain(ENCLOSURE, key);
        for (const auto& attribute : c.attributes)
            with(enclosure, attribute.first, attribute.second);
        manager().RegisterDevice(key, enclosure);
        EXPECT_EQ(SAL::EnclosureSortPredicate::_GetEnclosureNameForSorting(key), c.name) << key;
    }
    // Equal names keep the order their keys came in; the port order keeps first appearance.
    SAL::SALEnclosureTable table;
    for (const char* key : {"ENC:name5", "ENC:name4", "ENC:name2", "ENC:unknown"})
        table[key].push_back(0);
    std::string order;
    for (const auto& entry : table)
        order += entry.first + " ";
    EXPECT_EQ(order, "ENC:name2 ENC:name5 ENC:unknown ENC:name4 ");
    Common::map<std::string, SAL::SALPositions, SAL::PortSortPredicate> ports;
    for (const char* key : {"P:9", "P:1", "P:5"})
        ports[key];
    order.clear();
    for (const auto& entry : ports)
        order += entry.first + " ";
    EXPECT_EQ(order, "P:9 P:1 P:5 ");
}

TEST_F(DeviceLists, ConfiguredDrivesInThreeViews) {
    const char* DATA = SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_DATA;
    const char* NUMBER = SM::Array::ATTR_NAME_ARRAY_NUMBER;
    DevicePtr c10 = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "CA:10", {}), NUMBER, "2");
    DevicePtr c2 = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "CA:2", {}), NUMBER, "1");
    with(add(c10, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:10a", {}), OFFSET, "200");
    with(add(c10, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:10b", {}), OFFSET, "0");
    add(c2, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:2a", {});
    std::vector<DevicePtr> d;
    for (const char* text : {"PD:D1", "PD:D2", "PD:D3", "PD:N"})
        d.push_back(with(add(b, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, text, {}),
                         SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, DATA));
    DevicePtr spare = with(add(b, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:S", {}),
                           SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_SPARE);
    rescan();
    associate(d[0], "ASSOCIATION_DATA_DRIVE", {c2});
    associate(d[1], "ASSOCIATION_DATA_DRIVE", {c10});
    associate(d[2], "ASSOCIATION_TRANSIENT_DATA_DRIVE", {c10});
    associate(spare, "ASSOCIATION_SPARE_DRIVE", {c10, c2});

    for (const SelectionCase& c : {SelectionCase{{}, ""}, SelectionCase{{id(a), id(b)}, ""},
                                   SelectionCase{{"CA:2"}, ""}}) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeConfiguredDrive")), c.expected);
    }
    select({});
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeConfiguredDrive"), {}), "STR_SHOW\n");

    select({id(b)});
    const Common::vector<std::string> ids = VEKSAL::SALEnumerateDevices("TypeConfiguredDrive");
    // The drive without an array is left out but registered.
    EXPECT_EQ(idsText(ids), "LD:10a LD:10b LD:2a PD:D1 PD:D2 PD:D3 PD:S");
    EXPECT_EQ(manager().GetDevicePtr("PD:N").get(), d[3].get());
    // Arrays by the number of their ids (2 before 10); the shared spare in both.
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypeConfiguredDrive"), ids),
              "STR_SHOW\n"
              "  STR_ALL\n"
              "    STR_ARRAY\n"
              "      CA:2\n"
              "        None: LD:2a PD:D1 PD:S\n"
              "      CA:10\n"
              "        None: LD:10b LD:10a PD:D2 PD:D3 PD:S\n"
              "  STR_LOGICAL_VIEW\n"
              "    STR_ARRAY\n"
              "      CA:2\n"
              "        None: LD:2a\n"
              "      CA:10\n"
              "        None: LD:10b LD:10a\n"
              "  STR_PHYSICAL_VIEW\n"
              "    STR_ARRAY\n"
              "      CA:2\n"
              "        None: PD:D1 PD:S\n"
              "      CA:10\n"
              "        None: PD:D2 PD:D3 PD:S\n");
}


TEST_F(DeviceLists, PortsAndPhysicalDevicesByEnclosureAndPort) {
    const char* PORT = SM::Port::ATTR_VALUE_TYPE_PORT;
    DevicePtr p1 = with(add(a, PORT, "PORT:1I", {}), "ATTR_NAME_PORT_NAME", "1I");
    DevicePtr p2 = with(add(a, PORT, "PORT:2E", {}), "ATTR_NAME_PORT_NAME", "2E");
    DevicePtr pb = add(b, PORT, "PORT:B", {});
    DevicePtr empty = add(a, ENCLOSURE, "ENC:empty", {});
    DevicePtr shelf = with(add(a, ENCLOSURE, "ENC:shelf", {}), "ATTR_NAME_MARKETING_NAME", "Corvel Shelf");
    auto drive = [&](const DevicePtr& holder, const char* text, const char* interface, const char* port) {
        DevicePtr d = with(add(holder, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, text, {}), "ATTR_NAME_INTERFACE",
                           interface);
        return port ? with(d, "ATTR_NAME_PORT", port) : d;
    };
    DevicePtr s1 = drive(shelf, "PD:E1", "ATTR_VALUE_INTERFACE_SAS", "2E");
    DevicePtr s2 = drive(a, "PD:D1", "ATTR_VALUE_INTERFACE_SATA", "1I");
    DevicePtr s3 = drive(a, "PD:D2", "ATTR_VALUE_INTERFACE_SAS", nullptr);  // port unknown
    rescan();
    const SelectionCase portCases[] = {
        {{}, "PORT:1I PORT:2E PORT:B"},
        {{id(a)}, "PORT:1I PORT:2E"},
        {{id(a1)}, ""},
        {{id(a), id(b)}, ""},
    };
    for (const SelectionCase& c : portCases) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypePort")), c.expected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypePhysicalDevices")),
                  c.selected.size() == 1 && c.selected[0] == id(a) ? "PD:A1 PD:A2 PD:A3 PD:E1 PD:D1 PD:D2 ENC:empty ENC:shelf"
                                                                     : "");
    }
    select({id(b)});
    // b's one drive has no interface: it counts under the empty value too.
    const std::string ofB = "    STR_ENCLOSURE\n      " + id(b) + "\n        None: ?\n    STR_PORT\n      PORT:B\n"
                            "        None:\n      STR_UNKNOWN\n        None: ?\n";
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypePhysicalDevices"), {}),
              "STR_SHOW\n  \n" + ofB + "  STR_ALL\n" + ofB);

    select({id(a)});
    manager().ClearMasterDevice();
    ASSERT_TRUE(VEKSAL::SALSelectDevice(id(a)));  // the master device the ports are found under
    const Common::vector<std::string> drives = VEKSAL::SALEnumerateDevices("TypePhysicalDrive");
    ASSERT_EQ(idsText(drives), "PD:A1 PD:A2 PD:A3 PD:E1 PD:D1 PD:D2");  // the shelf comes before the loose drives
    // Filter positions are those of the physical-drive list; the empty
    // enclosure keeps a bucket; drives found nowhere go to "STR_UNKNOWN".
    EXPECT_EQ(filterText(VEKSAL::SALGetDeviceFilterInfo("TypePhysicalDevices"), drives),
              "STR_SHOW\n"
              "  \n"
              "    STR_ENCLOSURE\n"
              "      ENC:shelf\n"
              "        None:\n"
              "      ENC:empty\n"
              "        None:\n"
              "      " + id(a) + "\n"
              "        None: PD:A1 PD:A2 PD:A3\n"
              "    STR_PORT\n"
              "      PORT:1I\n"
              "        None:\n"
              "      PORT:2E\n"
              "        None:\n"
              "      STR_UNKNOWN\n"
              "        None: PD:A1 PD:A2 PD:A3\n"
              "  ATTR_VALUE_INTERFACE_SAS\n"
              "    STR_ENCLOSURE\n"
              "      ENC:shelf\n"
              "        None: PD:E1\n"
              "      ENC:empty\n"
              "        None:\n"
              "      " + id(a) + "\n"
              "        None: PD:D2\n"
              "    STR_PORT\n"
              "      PORT:1I\n"
              "        None:\n"
              "      PORT:2E\n"
              "        None: PD:E1\n"
              "      STR_UNKNOWN\n"
              "        None: PD:D2\n"
              "  ATTR_VALUE_INTERFACE_SATA\n"
              "    STR_ENCLOSURE\n"
              "      ENC:shelf\n"
              "        None:\n"
              "      ENC:empty\n"
              "        None:\n"
              "      " + id(a) + "\n"
              "        None: PD:D1\n"
              "    STR_PORT\n"
              "      PORT:1I\n"
              "        None: PD:D1\n"
              "      PORT:2E\n"
              "        None:\n"
              "      STR_UNKNOWN\n"
              "        None:\n"
              "  STR_ALL\n"
              "    STR_ENCLOSURE\n"
              "      ENC:shelf\n"
              "        None: PD:E1\n"
              "      ENC:empty\n"
              "        None:\n"
              "      " + id(a) + "\n"
              "        None: PD:A1 PD:A2 PD:A3 PD:D1 PD:D2\n"
              "    STR_PORT\n"
              "      PORT:1I\n"
              "        None: PD:D1\n"
              "      PORT:2E\n"
              "        None: PD:E1\n"
              "      STR_UNKNOWN\n"
              "        None: PD:A1 PD:A2 PD:A3 PD:D2\n");
    shelf->clear(s1);
    for (const DevicePtr& device : {s2, s3, p1, p2, empty, shelf})
        a->clear(device);
    b->clear(pb);
}

TEST_F(DeviceLists, PortPageByLevel) {
    DevicePtr port = TestKinds::plain(SM::Port::ATTR_VALUE_TYPE_PORT, "PORT:page");
    for (const std::pair<const char*, const char*>& attribute : std::vector<std::pair<const char*, const char*> >{
             {"ATTR_NAME_PORT_NAME", "1I"},
             {"ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE"},
             {"ATTR_NAME_PORT_LOCATION", "ATTR_VALUE_PORT_LOCATION_INTERNAL"},
             {"ATTR_NAME_PORT_CONNECTION_NUMBER", "0"},
             {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"},
             {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
             {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"},
             {"ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"},
             {"ATTR_NAME_CURRENT_TARGET_COUNT", "ATTR_VALUE_CURRENT_TARGET_COUNT_4"},
             {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"},
             {"ATTR_NAME_PENDING_TARGET_COUNT", "ATTR_VALUE_PENDING_TARGET_COUNT_8"}})
        with(port, attribute.first, attribute.second);
    EXPECT_TRUE(SAL::_SALGetPortDetails(port, -1).empty());
    const std::string header =
        "L0\n  LABEL = STR_PORT_NAME_BOOT|1I\n  ICON = ICON_PORT\n  DEVICE_TYPE = TypePort\n"
        "  ATTR_NAME_PORT_LOCATION = ATTR_VALUE_PORT_LOCATION_INTERNAL\n"
        "  ATTR_NAME_PORT_MODE = STR_PORT_MODE_CURRENT_PENDING|ATTR_VALUE_PORT_MODE_MIXED_SHORT|ATTR_VALUE_PORT_MODE_HBA_SHORT\n";
    EXPECT_EQ(FilterText::pageText(SAL::_SALGetPortDetails(port, 0)), header);
    EXPECT_EQ(FilterText::pageText(SAL::_SALGetPortDetails(port, 2)), header);
    const std::string full = FilterText::pageText(SAL::_SALGetPortDetails(port, 3));
    ASSERT_EQ(full.compare(0, header.size(), header), 0);
    const std::string details = full.substr(header.size());
    // Same protocol after the prefixes: no next-reboot row; counts differ: the pending count row.
    EXPECT_EQ(details.find("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL"), std::string::npos) << details;
    for (const char* row : {"STR_PORT_DETAILS\n", "ATTR_NAME_PORT_CONNECTION_NUMBER = 0", "ATTR_NAME_PENDING_PORT_MODE =",
                            "ATTR_NAME_PORT_MODE_CHANGED =", "ATTR_NAME_CURRENT_TARGET_COUNT",
                            "ATTR_NAME_PENDING_TARGET_COUNT"})
        EXPECT_NE(details.find(row), std::string::npos) << row << "\n" << details;

    // Values no longer than their prefixes compare as the empty text.
    EXPECT_EQ(SAL::_SALTextAfter("short", 22), "");
    EXPECT_EQ(SAL::_SALTextAfter("ATTR_VALUE_CURRENT_TARGET_COUNT_4", 32), "4");
    EXPECT_EQ(SAL::_SALTextAfter(std::string(32, 'x'), 32), "");
}

TEST_F(DeviceLists, SolidStateDevicesOfOneOrEveryController) {
    with(a, "ATTR_NAME_SLOT", "2");
    with(b, "ATTR_NAME_SLOT", "1");
    auto drive = [&](const DevicePtr& holder, const char* type, const char* text, const char* interface,
                     const char* name, const char* value) {
        return with(with(add(holder, type, text, {}), "ATTR_NAME_INTERFACE", interface), name, value);
    };
    const char* PDT = SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    const char* NDT = "ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE";
    drive(a, PDT, "SSD:A-bay9", "ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_NAME_PORT", "2I");
    drive(a, PDT, "SSD:A-bay1", "ATTR_VALUE_INTERFACE_NVME_SSD_4K", "ATTR_NAME_PORT", "1I");
    drive(a, PDT, "SSD:A-4K", "ATTR_VALUE_INTERFACE_SAS_SSD_4K", "ATTR_NAME_PORT", "1I");  // not listed
    drive(a, PDT, "HDD:A", "ATTR_VALUE_INTERFACE_SAS", "ATTR_NAME_PORT", "1I");
    drive(b, PDT, "SSD:B", "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_NAME_PORT", "1I");
    drive(hba, NDT, "NV:2", "ATTR_VALUE_INTERFACE_NVME_SSD", "ATTR_NAME_SERIAL_NUMBER", "SN-B");
    drive(hba, NDT, "NV:1", "ATTR_VALUE_INTERFACE_NVME_SSD", "ATTR_NAME_SERIAL_NUMBER", "SN-A");
    rescan();
    const SelectionCase cases[] = {
        {{id(a)}, "SSD:A-bay1 SSD:A-bay9"},
        {{id(hba)}, "NV:1 NV:2"},
        {{id(a1)}, ""},
        {{id(a), id(b)}, ""},
        {{}, "SSD:B SSD:A-bay1 SSD:A-bay9 NV:1 NV:2"},  // b's slot comes first, adapters last
    };
    for (const SelectionCase& c : cases) {
        select(c.selected);
        EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeSolidStateDevice")), c.expected);
        EXPECT_EQ(SALGlobals.m_selectedDeviceIds.size(), c.selected.size()) << "emptied again with nothing selected";
    }
    // A controller whose selection does not take is skipped.
    top(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:unregistered");
    select({});
    EXPECT_EQ(idsText(VEKSAL::SALEnumerateDevices("TypeSolidStateDevice")), "SSD:B SSD:A-bay1 SSD:A-bay9 NV:1 NV:2");
    EXPECT_TRUE(SALGlobals.m_selectedDeviceIds.empty());
}

} // namespace
