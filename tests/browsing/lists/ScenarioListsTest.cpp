// The browsing layer's lists on the browsing scenario's discovered tree:
// what each selection lists through the public calls, and every filter's
// positions agreeing with the public list of the same selection.

#include <set>

#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

using FilterText::idsText;

// Checks device lists on a discovered tree: a test selects devices, reads a type's list and
// compares its size, order or filter text with fixed expectations. The selection is shared state,
// so a count or an index into a list holds only for the select call before it. Filters carry
// positions instead of ids, so a filter must be read against a list taken under the same
// selection, and expectPositionsCover checks that those positions are in range and leave no list
// entry out.
class ScenarioLists : public BrowsingScenarioFixture::Fixture {
protected:
    // An empty list gives an empty string instead of a read past the end, so a caller can test the
    // result before selecting it.
    std::string first(const std::string& type) {
        Common::vector<std::string> ids = listed(type);
        return ids.empty() ? std::string() : ids[0];
    }
    // Every position of the filter lies in the list, and together they
    // cover it.
    static void expectPositionsCover(const VEKSAL::Filter& filter, const Common::vector<std::string>& ids,
                                     const std::string& what) {
        // A set, because one device turns up under several entries, groups and sort orders; PD:0,
        // for example, stands under both STR_SIZE and STR_LOCATION and must count once.
        std::set<unsigned int> seen;
        for (const VEKSAL::Filter::Entry& entry : filter.entries)
            for (const VEKSAL::Group& group : entry.second)
                for (const VEKSAL::Group::Bucket& bucket : group.buckets)
                    for (const VEKSAL::SortList& list : bucket.second)
                        for (unsigned int position : list.order) {
                            EXPECT_LT(position, ids.size()) << what;
                            seen.insert(position);
                        }
        // With every position below ids.size(), equal sizes mean that none is missing: for three
        // ids the set {0, 1, 2} passes and {0, 2} fails. A filter without positions passes only
        // for an empty list.
        EXPECT_EQ(seen.size(), ids.size()) << what;
    }
};

TEST_F(ScenarioLists, ControllersInSlotTextOrderAndAdapters) {
    const Common::vector<std::string> controllers = listed("TypeDravinController");
    // Stops the test here on a wrong size, since the checks below index up to controllers[3].
    ASSERT_EQ(controllers.size(), 4u) << idsText(controllers);
    // Slot 10 before slots 3 and 5 as text; the failed controller has no slot and stays last.
    EXPECT_EQ(VEKSAL::SALGetDeviceType(controllers[0]), "TypeDravinController");
    // compare over the first four characters gives 0 only when the id begins with "FAC:".
    EXPECT_EQ(controllers[3].compare(0, 4, "FAC:"), 0) << controllers[3];
    EXPECT_EQ(listed("TypeHostBusAdapter").size(), 1u);
    select(controllers[0]);
    EXPECT_TRUE(listed("TypeHostBusAdapter").empty());
}

TEST_F(ScenarioLists, UnassignedDrivesOfTwoInterfacesInACageAndAShelf) {
    // Entry 0 is the controller in slot 10, because slots are ordered as text.
    const std::string side = listed("TypeDravinController")[0];
    select(side);
    const Common::vector<std::string> ids = listed("TypeUnassignedDrive");
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(listed("TypePort").size(), 2u);
    EXPECT_EQ(listed("TypeTapeDrive").size(), 1u);
    EXPECT_EQ(listed("TypeStorageEnclosure").size(), 2u);
    // By location the drives run 1I:1:1, 1I:1:2, 2E:2:1, 2E:2:3, which gives PD:1 PD:0 PD:3 PD:2,
    // while the size order expected below puts both SAS drives ahead of the SATA ones. Only the
    // STR_ALL entry has a group by interface; an entry of one interface goes without it.
    std::string text = filterOf("TypeUnassignedDrive", ids);
    // Strips the controller id and its comma from each drive id, leaving short names such as PD:0.
    // The next search starts at the same place, because the erased text has been replaced by what
    // followed it.
    for (std::string::size_type at = text.find(side + ","); at != std::string::npos; at = text.find(side + ",", at))
        text.replace(at, side.size() + 1, "");
    // PD:0 SAS 1I:1:2, PD:1 SATA 1I:1:1, PD:2 SAS 2E:2:3, PD:3 SATA 2E:2:1.
    EXPECT_EQ(text,
              "ATTR_NAME_INTERFACE\n"
              "  STR_ALL\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_SIZE: PD:0 PD:2 PD:1 PD:3\n"
              "        STR_LOCATION: PD:1 PD:0 PD:3 PD:2\n"
              "    ATTR_NAME_INTERFACE\n"
              "      ATTR_VALUE_INTERFACE_SAS\n"
              "        STR_SIZE: PD:0 PD:2\n"
              "        STR_LOCATION: PD:0 PD:2\n"
              "      ATTR_VALUE_INTERFACE_SATA\n"
              "        STR_SIZE: PD:1 PD:3\n"
              "        STR_LOCATION: PD:1 PD:3\n"
              "    STR_ENCLOSURE\n"
              "      SE:ENBS000210\n"
              "        Bay: PD:3 PD:2\n"
              "      SE:BPBS000100\n"
              "        Bay: PD:1 PD:0\n"
              "  ATTR_VALUE_INTERFACE_SAS\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_SIZE: PD:0 PD:2\n"
              "        STR_LOCATION: PD:0 PD:2\n"
              "    STR_ENCLOSURE\n"
              "      SE:ENBS000210\n"
              "        STR_NONE: PD:2\n"
              "      SE:BPBS000100\n"
              "        STR_NONE: PD:0\n"
              "  ATTR_VALUE_INTERFACE_SATA\n"
              "    STR_NONE\n"
              "      none\n"
              "        STR_SIZE: PD:1 PD:3\n"
              "        STR_LOCATION: PD:1 PD:3\n"
              "    STR_ENCLOSURE\n"
              "      SE:ENBS000210\n"
              "        STR_NONE: PD:3\n"
              "      SE:BPBS000100\n"
              "        STR_NONE: PD:1\n");
}

TEST_F(ScenarioLists, EachListBySelection) {
    // A controller's devices come in when it is first selected.
    const Common::vector<std::string> controllers = listed("TypeDravinController");
    ASSERT_EQ(controllers.size(), 4u);
    for (const std::string& controller : controllers)
        select(controller);
    // Goes back to no selection before indexing: with a controller selected the controller list
    // has one entry, so index 1 would lie past its end.
    select("");
    const std::string ctrl = listed("TypeDravinController")[1];  // BR-MAIN, slot 3
    select(ctrl);
    const std::string array = first("TypeLogicalArray");
    const std::string drive = first("TypeLogicalDrive");
    const std::string physical = first("TypePhysicalDrive");
    // An empty id would make select clear the selection, and the array and drive columns would
    // then be compared with the lists for nothing selected.
    ASSERT_FALSE(array.empty());
    ASSERT_FALSE(drive.empty());

    // The five numbers are the expected list sizes for the selections the loop makes, in the same
    // order: nothing, the controller, one of its arrays, one of its logical drives, two physical
    // drives together. TypeLogicalDrive, for instance, lists 4, 4, 2, 0 and 0.
    struct Case {
        const char* type;
        unsigned int none, controller, array, drive, twoIds;
    } cases[] = {
        {"TypeDravinController", 4, 1, 1, 0, 0},
        {"TypeHostBusAdapter", 1, 0, 0, 0, 0},
        {"TypeLogicalArray", 3, 3, 1, 0, 0},  // the caching array is left out: its volume is supported
        {"TypeLogicalDrive", 4, 4, 2, 0, 0},
        {"TypePhysicalDrive", 0, 13, 0, 0, 0},
        {"TypeAssignedDrive", 0, 13, 0, 0, 0},
        {"TypeConfiguredDrive", 0, 15, 0, 0, 0},  // four volumes, eleven data and spare drives outside the caching array
        {"TypePhysicalDevices", 0, 14, 0, 0, 0},
        {"TypeStorageEnclosure", 4, 1, 0, 0, 0},
        {"TypeTapeDrive", 1, 0, 0, 0, 0},
        {"TypePort", 5, 0, 0, 0, 0},
        {"TypeSolidStateDevice", 3, 2, 0, 0, 0},  // with nothing selected the adapter's NVMe drive too
        {"TypeUnassignedDrive", 0, 0, 0, 0, 0},
    };
    // Each case starts by clearing the selection, so the pair of drives left selected by the case
    // before cannot affect its first count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        select("");
        EXPECT_EQ(listed(c.type).size(), c.none);
        // Listing with nothing selected must not leave a selection behind in the globals.
        EXPECT_TRUE(VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds.empty());
        select(ctrl);
        EXPECT_EQ(listed(c.type).size(), c.controller);
        select(array);
        EXPECT_EQ(listed(c.type).size(), c.array);
        select(drive);
        EXPECT_EQ(listed(c.type).size(), c.drive);
        // Physical drives are listed under a controller but not under a logical drive (13 against
        // 0 in the table), so the controller is selected again before two of them are picked.
        select(ctrl);
        const Common::vector<std::string> drives = listed("TypePhysicalDrive");
        VEKSAL::SALClearDeviceSelection(false);
        // The last count has meaning only with both drives selected, so a refused selection ends
        // the test. Two ids list nothing for any type in the table.
        ASSERT_TRUE(VEKSAL::SALSelectDevices(FilterText::pair(drives[0], drives[1])));
        EXPECT_EQ(listed(c.type).size(), c.twoIds);
    }
}

TEST_F(ScenarioLists, FilterPositionsAgreeWithThePublicList) {
    select(listed("TypeDravinController")[1]);
    for (const char* type : {"TypeLogicalArray", "TypeLogicalDrive", "TypeAssignedDrive", "TypeConfiguredDrive"}) {
        // The list and the filter are taken under one selection, as positions into another list
        // would point at other devices.
        const Common::vector<std::string> ids = listed(type);
        expectPositionsCover(VEKSAL::SALGetDeviceFilterInfo(type), ids, type);
    }
    const Common::vector<std::string> drives = listed("TypePhysicalDrive");
    ASSERT_EQ(drives.size(), 13u);
    // The positions count into the 13 physical drives, not into the TypePhysicalDevices list,
    // which has 14 entries for this controller.
    expectPositionsCover(VEKSAL::SALGetDeviceFilterInfo("TypePhysicalDevices"), drives, "TypePhysicalDevices");
    // Every drive sits in the scenario's one backplane.
    const std::string enclosure = first("TypeStorageEnclosure");
    const VEKSAL::Filter devices = VEKSAL::SALGetDeviceFilterInfo("TypePhysicalDevices");
    // Without an entry, size() - 1 below would wrap around to a huge index.
    ASSERT_FALSE(devices.entries.empty());
    const VEKSAL::Filter::Entry& all = devices.entries[devices.entries.size() - 1];
    EXPECT_EQ(all.first, "STR_ALL");
    ASSERT_EQ(all.second[0].buckets.size(), 1u);
    EXPECT_EQ(all.second[0].buckets[0].first, enclosure);
    // One enclosure means one bucket, so its first sort list has to hold all 13 drives.
    EXPECT_EQ(all.second[0].buckets[0].second[0].order.size(), drives.size());

    // The assigned drives grouped by their four arrays, the caching one among them.
    const VEKSAL::Filter assigned = VEKSAL::SALGetDeviceFilterInfo("TypeAssignedDrive");
    ASSERT_EQ(assigned.entries.size(), 1u);
    ASSERT_EQ(assigned.entries[0].second.size(), 2u);
    EXPECT_EQ(assigned.entries[0].second[1].name, "Array");
    // Four buckets although the TypeLogicalArray list has three entries for this controller: that
    // list leaves out the caching array, this grouping does not.
    EXPECT_EQ(assigned.entries[0].second[1].buckets.size(), 4u);
}

} // namespace
