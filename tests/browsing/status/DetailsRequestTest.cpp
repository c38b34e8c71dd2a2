// The layer's detail request on a built tree: the level rule and refresh,
// the dispatch by kind and pseudo suffix, the activity overlay, the status
// section, the empty id and the log line of every request.

#include <gtest/gtest.h>

#include "browsing/lists/SALCacheManager.h"
#include "browsing/operations/SALOperationModel.h"
#include "browsing/status/SALEncryptionManager.h"
#include "tests/browsing/DetailPageFixture.h"
#include "tests/browsing/FilterText.h"

namespace {

using namespace BrowsingTree;
using DetailPageFixture::titles;
using FilterText::pageText;
namespace SAL = VEKSAL_PRIVATE;

// Text that marks one request in the log. The tests count how often it occurs rather than compare
// whole log lines.
const char* const LOGGED = "SAL: Details Requested";

// Hands the device an attribute directly, without a refresh, so setting up a state does not depend
// on a discovery read.
void set(const DevicePtr& device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

unsigned int occurrences(const std::string& text, const std::string& part) {
    // The search resumes one character after each match, so overlapping matches count too. For "|"
    // in "1|2|3" the result is 2.
    unsigned int count = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The tree is given three running tasks: a rebuild on the logical drive with a percentage, an
// erase on the first drive without one, and an erase on the second drive with one. The overlay and
// status tests below rely on these, so a change here shifts their counts and messages.
class DetailsRequest : public Tree {
protected:
    // The base class must build the tree before its devices can be changed. The records are
    // cleared last, so that reads() shows only what the requests of a test cause.
    void SetUp() override {
        Tree::SetUp();
        set(ld, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING");
        set(ld, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "41.239");
        set(drives[0], "ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING");
        set(drives[1], "ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING");
        set(drives[1], "ATTR_NAME_ERASE_PERCENT_COMPLETE", "5");
        clearRecords();
    }
    void TearDown() override {
        // The selection is global and outlives the fixture. Left in place, it would change what an
        // empty id means in the next test.
        SALGlobals.m_selectedDeviceIds.clear();
        for (const DevicePtr& device : extra)
            root->clear(device);
        Tree::TearDown();
    }
    static void select(const std::vector<std::string>& ids) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& selected : ids)
            SALGlobals.m_selectedDeviceIds.push_back(selected);
    }
    // Refresh is off unless asked for, so a test that passes only a level sees the effect of the
    // level alone.
    static SAL::DetailPage details(const std::string& id, int level, bool refresh = false) {
        return VEKSAL::SALGetDeviceDetails(id, level, refresh);
    }
    // The status rows as "key=value" lines.
    static std::string status(const SAL::DetailPage& page) {
        // Each row ends with a line break, so a search for "STATUS_COUNT_TASKS=3\n" cannot match a
        // count such as 30.
        std::string text;
        for (const auto& row : DetailPageFixture::section(page, "STATUS"))
            text += row.first + "=" + row.second + "\n";
        return text;
    }
    // Devices a test adds directly under root. TearDown removes them, and whatever hangs below
    // them needs no entry of its own.
    std::vector<DevicePtr> extra;
};

TEST_F(DetailsRequest, LevelRuleOverlayAndStatusSection) {
    EXPECT_TRUE(details(id(ld), -1).empty());
    // Level 0 is the page of the builder without a status section. The overlay adds rows to its
    // first section, not a section of its own, so the number of sections matches the builder's.
    const SAL::DetailPage zero = details(id(ld), 0);
    ASSERT_FALSE(zero.empty());
    EXPECT_EQ(SAL::_SALGetLogicalDriveDetails(ld, 0).size(), zero.size());
    const DetailPageFixture::Rows header = DetailPageFixture::rowsOf(zero[0]);
    ASSERT_GE(header.size(), 2u);
    // The value 41.239 is cut to two decimals, not rounded, which would give 41.24. The percentage
    // comes just before the icon, and the icon is the last row of the header.
    EXPECT_EQ(std::make_pair(std::string("COMPLETION_PERCENTAGE"), std::string("41.23")), header[header.size() - 2]);
    EXPECT_EQ(std::make_pair(std::string("ICON_OVERLAY_ACTIVITY"), std::string("ICON_OVERLAY_ACTIVITY_REBUILD")),
              header.back());
    const SAL::DetailPage one = details(id(ld), 1);
    EXPECT_EQ("STATUS", one[one.size() - 1].first);
    EXPECT_EQ(zero.size() + 1, one.size());
    EXPECT_EQ(std::vector<std::string>{}, reads()) << "no refresh below level 10";
}

TEST_F(DetailsRequest, StatusRowsCountMessagesAndTasksOfTheDeviceOrItsSubtree) {
    // The order is fixed: total, tasks and four severities first, then a pair of codes and
    // messages for each severity, and the pair for the tasks at the end. The index arithmetic
    // below depends on it.
    const std::string keys[] = {"STATUS_COUNT_TOTAL", "STATUS_COUNT_TASKS", "STATUS_COUNT_INFO", "STATUS_COUNT_WARN",
                                "STATUS_COUNT_FAIL", "STATUS_COUNT_FATAL", "STATUS_CODES_INFO", "STATUS_MESSAGES_INFO",
                                "STATUS_CODES_WARN", "STATUS_MESSAGES_WARN", "STATUS_CODES_FAIL", "STATUS_MESSAGES_FAIL",
                                "STATUS_CODES_FATAL", "STATUS_MESSAGES_FATAL", "STATUS_CODES_TASKS", "STATUS_MESSAGES_TASKS"};
    // Level 1 reports on the controller alone and level 2 on everything below it as well. The rows
    // have the same shape in both.
    for (int level : {1, 2}) {
        const DetailPageFixture::Rows rows = DetailPageFixture::section(details(id(a), level), "STATUS");
        ASSERT_EQ(16u, rows.size()) << level;
        for (unsigned int i = 0; i < 16; ++i)
            EXPECT_EQ(keys[i], rows[i].first) << level;
        // The total covers tasks as well as messages, so the sum starts with the task count in row
        // 1 and adds the four severities from rows 2 to 5.
        unsigned long sum = std::stoul(rows[1].second);
        for (unsigned int count = 2; count < 6; ++count) {
            sum += std::stoul(rows[count].second);
            // Each count is the number of codes of its level.
            const std::string& codes = rows[6 + 2 * (count - 2)].second;
            // The codes of count row 2 are in row 6, those of row 3 in row 8, and so on up to row
            // 12. Codes are joined with "|", so two separators mean three codes. An empty text
            // needs its own case, or it would count as one.
            EXPECT_EQ(std::stoul(rows[count].second), codes.empty() ? 0u : occurrences(codes, "|") + 1) << keys[count];
        }
        EXPECT_EQ(std::to_string(sum), rows[0].second) << level;
    }
    // The controller itself has no task; below it the rebuild and the two erases.
    EXPECT_NE(std::string::npos, status(details(id(a), 1)).find("STATUS_COUNT_TASKS=0\n"));
    // Task codes are numbered through the subtree. Messages are separated by "||" and their parts
    // by "|". A task with a percentage uses the message with progress and shows two decimals, so 5
    // becomes 5.00, while the first drive has neither.
    const std::string subtree = status(details(id(a), 2));
    EXPECT_NE(std::string::npos, subtree.find("STATUS_COUNT_TASKS=3\n"));
    EXPECT_NE(std::string::npos, subtree.find("STATUS_CODES_TASKS=1|2|3\n"));
    EXPECT_NE(std::string::npos,
              subtree.find("STATUS_MESSAGES_TASKS=STR_MSG_DEVICE_REBUILDING_WITH_PROGRESS|LABEL|LD:A1|41.23||"
                           "STR_MSG_DEVICE_ERASING|LABEL|PD:A1||STR_MSG_DEVICE_ERASING_WITH_PROGRESS|LABEL|PD:A2|5.00\n"));
}

TEST_F(DetailsRequest, DeviceWithoutTaskGetsTheNoneOverlay) {
    const SAL::DetailPage page = details(id(a1), 1);
    const DetailPageFixture::Rows header = DetailPageFixture::rowsOf(page[0]);
    // The icon row is written even without a task, whereas the percentage row is left out. The
    // task rows of the status section likewise stay, with empty values.
    EXPECT_EQ("ICON_OVERLAY_ACTIVITY_NONE", header.back().second);
    EXPECT_FALSE(DetailPageFixture::hasKey(header, "COMPLETION_PERCENTAGE"));
    const std::string rows = status(page);
    EXPECT_NE(std::string::npos, rows.find("STATUS_COUNT_TASKS=0\n"));
    EXPECT_NE(std::string::npos, rows.find("STATUS_CODES_TASKS=\nSTATUS_MESSAGES_TASKS=\n"));
    // A first task without percentage: its icon, no percentage row.
    EXPECT_EQ("ICON_OVERLAY_ACTIVITY_ERASING", DetailPageFixture::rowsOf(details(id(drives[0]), 0)[0]).back().second);
    EXPECT_FALSE(DetailPageFixture::hasKey(DetailPageFixture::rowsOf(details(id(drives[0]), 0)[0]), "COMPLETION_PERCENTAGE"));
}

TEST_F(DetailsRequest, LevelsAboveNineRefreshOnceAndDropTen) {
    // Level 9 is the highest that does not refresh, and 10 the lowest that does. After the refresh
    // 10 is served as level 0.
    const SAL::DetailPage nine = details(id(a), 9);
    EXPECT_EQ(std::vector<std::string>{}, reads());
    const SAL::DetailPage ten = details(id(a), 10);
    EXPECT_FALSE(reads().empty()) << "level 10 refreshes";
    EXPECT_EQ(pageText(details(id(a), 0)), pageText(ten));
    clearRecords();
    const SAL::DetailPage twentyFive = details(id(a), 25);
    EXPECT_FALSE(reads().empty());
    // Level 25 drops to 15 and is not reduced again. The comparison page asks for 15 itself and so
    // is served as 5. Both are above 2, and the texts agree.
    EXPECT_EQ(pageText(details(id(a), 15)), pageText(twentyFive));
    EXPECT_EQ(pageText(nine), pageText(details(id(a), 15))) << "levels above 2 are the full page";
    clearRecords();
    // A refresh can be forced at any level by the flag. The records were cleared just before, so
    // the reads can come only from this request.
    details(id(a), 0, true);
    EXPECT_FALSE(reads().empty()) << "the flag refreshes too";
}

TEST_F(DetailsRequest, PseudoIdsOfAControllerPickTheirPages) {
    // A pseudo id is the controller id with a suffix. It has to be registered for the controller
    // first: the unlisted id further down carries a known suffix and still gets an empty page.
    const std::string x = id(a);
    for (const char* suffix : {":CM", ":CC", ":EM"})
        manager().RegisterPseudoDevice(x + suffix, x);
    const SAL::DetailPage cacheManager = details(x + ":CM", 3);
    EXPECT_EQ((std::vector<std::string>{"L0", "STATUS"}), titles(cacheManager));
    EXPECT_EQ("STR_DEVICE_NAME_CACHE_MANAGER", DetailPageFixture::value(cacheManager, "L0", "LABEL"));
    EXPECT_EQ("TypeCacheManager", DetailPageFixture::value(details(x + ":CM", 0), "L0", "DEVICE_TYPE"));
    EXPECT_EQ("TypeControllerCache", DetailPageFixture::value(details(x + ":CC", 0), "L0", "DEVICE_TYPE"));
    EXPECT_EQ("TypeEncryptionManager", DetailPageFixture::value(details(x + ":EM", 0), "L0", "DEVICE_TYPE"));
    // The plain id still gives the controller's own page. The one section more is the status
    // section, which the builder does not add.
    EXPECT_EQ(titles(SAL::_SALGetArrayControllerDetails(a, 3)).size() + 1, details(x, 3).size());
    EXPECT_EQ(titles(SAL::_SALGetArrayControllerDetails(a, 3))[0], details(x, 3)[0].first);
    EXPECT_TRUE(details(x + "-unlisted:CM", 3).empty()) << "nobody registered it";
    // A logical drive is never dispatched by suffix.
    manager().RegisterPseudoDevice("LD:A1:CM", id(ld));
    EXPECT_EQ(DetailPageFixture::value(details(id(ld), 0), "L0", "LABEL"),
              DetailPageFixture::value(details("LD:A1:CM", 0), "L0", "LABEL"));
}

TEST_F(DetailsRequest, UnknownIdsAndKindsWithoutPage) {
    // The log is emptied so that the count covers this request alone. An unknown id gives no page
    // and no refresh even with the flag set, but it is still logged.
    logText().clear();
    EXPECT_TRUE(details("NO:SUCH", 1, true).empty());
    EXPECT_EQ(std::vector<std::string>{}, reads()) << "nothing refreshed";
    EXPECT_EQ(1u, occurrences(logText(), LOGGED));
    // A registered device of a kind that has no page of its own: level 0 is empty, and from level
    // 1 on the status section stands alone.
    DevicePtr odd = add(root, "ATTR_VALUE_TYPE_PLACEHOLDER", "XX:odd", {});
    extra.push_back(odd);
    manager().RegisterDevice("XX:odd", odd);
    EXPECT_TRUE(details("XX:odd", 0).empty());
    EXPECT_EQ((std::vector<std::string>{"STATUS"}), titles(details("XX:odd", 1)));
}

TEST_F(DetailsRequest, EmptyIdStandsForTheSelection) {
    // Nothing is selected yet, so an empty id yields an empty page.
    EXPECT_TRUE(details("", 3).empty());
    // One selected device is treated as if its id had been requested, status section included.
    select({id(ld)});
    EXPECT_EQ(pageText(details(id(ld), 2)), pageText(details("", 2)));
    EXPECT_NE(std::string::npos, status(details("", 2)).find("|LABEL|LD:A1|"));
    // With several devices selected the summary ignores the level. Even -1, which gives an empty
    // page for a single device, returns it.
    select({id(a1), id(a2)});
    for (int level : {-1, 0, 3})
        EXPECT_EQ("STR_LESS_INFO\n  STR_SELECTED = 2\n", pageText(details("", level)));
    // Drives that are not all unassigned get the summary.
    select({id(drives[0]), id(drives[1]), id(drives[2])});
    EXPECT_EQ("STR_LESS_INFO\n  STR_SELECTED = 3\n", pageText(details("", 0)));
}

TEST_F(DetailsRequest, SeveralUnassignedDrivesGetTheirOwnPageAndRefreshTheMaster) {
    for (const DevicePtr& drive : drives)
        set(drive, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
    // The unassigned page is made for the master controller, so one has to be selected before the
    // request.
    ASSERT_TRUE(manager().SelectDevice(id(a)));
    select({id(drives[0]), id(drives[1])});
    step(3);
    clearRecords();
    // No array can be made of them on this controller: the page says why,
    // with no status section and no summary of its own.
    const std::string unassigned = "STR_LESS_INFO\n  STR_SELECTED = 2\n"
                                   "  STR_INFORMATION = STR_CANNOT_CREATE_ARRAY_OPERATION_NOT_AVAILABLE\n";
    EXPECT_EQ(unassigned, pageText(details("", 1)));
    EXPECT_EQ(std::vector<std::string>{}, reads()) << "no refresh without the flag";
    EXPECT_EQ(unassigned, pageText(details("", 10)));
    // Checked first because the next line reads the first record, which would not exist without a
    // refresh.
    ASSERT_FALSE(reads().empty());
    EXPECT_EQ(read(a), reads()[0]) << "the master, not a drive, is refreshed";
    // Another operation selected: the unassigned page has nothing, the summary follows.
    SALGlobals.m_operationDetails.reset(new VEKSAL::OperationDetails("OPERATION_WRITE_BLINK_PHYSICAL_DRIVES"));
    EXPECT_EQ("STR_LESS_INFO\n  STR_SELECTED = 2\n", pageText(details("", 0)));
    // The operation details are global like the selection, so they are dropped before the test
    // ends.
    SALGlobals.m_operationDetails.reset();
}

TEST_F(DetailsRequest, EveryRequestLogsOnce) {
    // These cover a controller, an empty id with nothing selected, an unknown id and a drive.
    // Level 11 takes the refreshing path, which must not add a second log line.
    const std::vector<std::string> ids = {id(a), "", "NO:SUCH", id(drives[0])};
    for (const std::string& requested : ids) {
        logText().clear();
        details(requested, 11);
        EXPECT_EQ(1u, occurrences(logText(), LOGGED)) << requested;
    }
    // The summary for several devices is a separate way out of the request and is checked for its
    // log line as well.
    select({id(a1), id(a2)});
    logText().clear();
    details("", 1);
    EXPECT_EQ(1u, occurrences(logText(), LOGGED));
}

TEST_F(DetailsRequest, DiskExtentIsHandedToThePartitionBuilderItself) {
    // The volume and the logical drive are linked in both directions, while the extent is placed
    // below the volume without a link. This separates what the extent itself holds from what could
    // be found through its parent.
    DevicePtr volume = add(root, "ATTR_VALUE_TYPE_STORAGE_VOLUME", "SV:1", {});
    extra.push_back(volume);
    set(volume, "ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdq");
    DetailPageFixture::associate(volume, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {ld});
    DetailPageFixture::associate(ld, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume});
    DevicePtr extent = add(volume, "ATTR_VALUE_TYPE_DISK_EXTENT", "DE:1", {});
    manager().RegisterDevice("DE:1", extent);
    // The extent carries no volume link of its own: no page of the drive's
    // partitions, the status section alone from level 1 on.
    EXPECT_TRUE(details("DE:1", 0).empty());
    const SAL::DetailPage status = details("DE:1", 1);
    ASSERT_EQ(1u, status.size());
    EXPECT_EQ("STATUS", status[0].first);
    // Linked to a volume, the extent's own link is what the page reads.
    DevicePtr other = add(root, "ATTR_VALUE_TYPE_STORAGE_VOLUME", "SV:2", {});
    extra.push_back(other);
    set(other, "ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdr");
    // Linked in one direction only, so this pair forms no cycle and needs no undoing at the end.
    DetailPageFixture::associate(extent, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {other});
    const SAL::DetailPage page = details("DE:1", 0);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ("STR_PARTITION_INFORMATION", page[0].first);
    // The page shows the access name of the linked volume, not /dev/sdq of the volume the extent
    // hangs under.
    EXPECT_EQ("/dev/sdr", DetailPageFixture::value(page, "STR_PARTITION_INFORMATION", "ATTR_NAME_DRIVE_ACCESS_NAME"));
    // The two links hold each other: undone so that both can go.
    volume->getAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE")->clear(ld);
}

} // namespace
