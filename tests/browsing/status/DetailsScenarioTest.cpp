// The details request on the discovered tree of the browsing scenario with
// two encrypting controllers (tests/data/sim/browsing-details.json): every
// listed device and pseudo device has its page with overlay and status
// section, the cache manager's lists and pages, the tasks of the rebuild,
// the expansion and the erase, and the encryption overviews.

#include <gtest/gtest.h>

#include "browsing/status/SALActiveTasks.h"
#include "browsing/status/SALDashboard.h"
#include "browsing/details/SALDetailPages.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
using FilterText::idsText;

typedef std::vector<std::pair<std::string, std::string> > Rows;

// Copies the rows into a vector of string pairs, which gives the tests size(), back() and access
// by index whatever container the section uses.
Rows rowsOf(const SAL::DetailSection& section) {
    Rows rows;
    for (const auto& row : section.second)
        rows.push_back({row.first, row.second});
    return rows;
}

// Looks through the sections with this title in page order and returns the value of the first row
// with the key. A missing section and a missing row give the same marker text, so a row with an
// empty value still differs from an absent one.
std::string value(const SAL::DetailPage& page, const std::string& title, const std::string& key) {
    for (const SAL::DetailSection& section : page)
        if (section.first == title)
            for (const auto& row : section.second)
                if (row.first == key)
                    return row.second;
    return "<none>";
}

class DetailsScenario : public BrowsingScenarioFixture::Fixture {
protected:
    DetailsScenario() : Fixture("../../tests/data/sim/browsing-details.json") {}

    // The listed controller of the serial number.
    static std::string controllerOf(const std::string& serial) {
        // The search starts from this selection and leaves it in place. Tests therefore fetch the
        // id first and select the controller afterwards; the other way round they would list from
        // the wrong place.
        select("");
        for (const std::string& id : listed("TypeDravinController"))
            if (manager().GetDevicePtr(id)->getValueFor("ATTR_NAME_CONTROLLER_SERIAL_NUMBER") == serial ||
                manager().GetDevicePtr(id)->getValueFor("ATTR_NAME_SERIAL_NUMBER") == serial)
                return id;
        // A non-fatal failure, since gtest's fatal assertions cannot be used in a function that
        // returns a value. The test goes on with an empty id.
        ADD_FAILURE() << "no controller " << serial;
        return std::string();
    }
    static SAL::DetailPage details(const std::string& id, int level) { return VEKSAL::SALGetDeviceDetails(id, level, false); }
    // The overlay rows at the end of the first section, "|" between them.
    static std::string overlay(const std::string& id) {
        const SAL::DetailPage page = details(id, 0);
        if (page.empty() || page[0].second.empty())
            return "<no page>";
        const Rows rows = rowsOf(page[0]);
        std::string text = rows.back().second;
        // A percentage counts only when it stands directly before the overlay row, as in
        // "75.00|ICON_OVERLAY_ACTIVITY_EXPANDING". The size test comes first because with one row
        // the unsigned size() - 2 would wrap around.
        if (rows.size() > 1 && rows[rows.size() - 2].first == "COMPLETION_PERCENTAGE")
            text = rows[rows.size() - 2].second + "|" + text;
        return text;
    }
    // Ends each message with a line break, so the compared text also fixes the order of the tasks,
    // and an empty list gives an empty text.
    static std::string tasks(const VEKSAL::ActiveTaskList& list) {
        std::string text;
        for (const VEKSAL::ActiveTask& task : list)
            text += task.GetTaskMessage() + "\n";
        return text;
    }
};

TEST_F(DetailsScenario, EveryListedDeviceAndPseudoDeviceHasItsPageWithStatus) {
    std::vector<std::string> ids;
    select("");
    for (const char* top : {"TypeDravinController", "TypeHostBusAdapter"})
        for (const std::string& id : listed(top))
            ids.push_back(id);
    // A copy, because the loop below appends to ids while it runs; iterating over ids itself would
    // use iterators that push_back can invalidate.
    const std::vector<std::string> controllers(ids.begin(), ids.end());
    for (const std::string& controller : controllers) {
        select(controller);
        for (const char* type : {"TypeLogicalArray", "TypeLogicalDrive", "TypePhysicalDrive", "TypeStorageEnclosure",
                                 "TypeTapeDrive", "TypePort", "TypeCacheManager", "TypeEncryptionManager"})
            for (const std::string& id : listed(type))
                ids.push_back(id);
    }
    ASSERT_GT(ids.size(), 60u);
    unsigned int pseudo = 0;
    for (const std::string& id : ids) {
        // A level below zero gives no page at all. Level 0 gives the page without a status
        // section, and level 1 adds exactly one section, at the end, with sixteen rows.
        EXPECT_TRUE(details(id, -1).empty()) << id;
        const SAL::DetailPage zero = details(id, 0);
        ASSERT_FALSE(zero.empty()) << id;
        EXPECT_EQ("ICON_OVERLAY_ACTIVITY", rowsOf(zero[0]).back().first) << id;
        EXPECT_NE("STATUS", zero[zero.size() - 1].first) << id;
        const SAL::DetailPage one = details(id, 1);
        ASSERT_EQ(zero.size() + 1, one.size()) << id;
        EXPECT_EQ("STATUS", one[one.size() - 1].first) << id;
        EXPECT_EQ(16u, one[one.size() - 1].second.size()) << id;
        pseudo += id.find(":CM") != std::string::npos || id.find(":EM") != std::string::npos;
    }
    EXPECT_EQ(6u, pseudo) << "four cache managers (the slot 10 controller has no cache) and two encryption managers";
}

TEST_F(DetailsScenario, RebuildExpansionAndEraseShowTheirProgress) {
    const std::string main = controllerOf("BR-MAIN");
    select(main);
    std::string overlays;
    // The texts join in list order: two idle drives, one expanding at 75.00 and one rebuilding at
    // 50.00.
    for (const std::string& id : listed("TypeLogicalDrive"))
        overlays += overlay(id) + " ";
    EXPECT_EQ("ICON_OVERLAY_ACTIVITY_NONE ICON_OVERLAY_ACTIVITY_NONE 75.00|ICON_OVERLAY_ACTIVITY_EXPANDING "
              "50.00|ICON_OVERLAY_ACTIVITY_REBUILD ",
              overlays);
    // A task message holds its key, the word LABEL, the drive's id and the percentage, with a bar
    // between them.
    const std::string expected = "STR_MSG_DEVICE_EXPANDING_WITH_PROGRESS|LABEL|" + main + ",LD:2|75.00\n"
                                 "STR_MSG_DEVICE_REBUILDING_WITH_PROGRESS|LABEL|" + main + ",LD:4|50.00\n";
    EXPECT_EQ(expected, tasks(VEKSAL::SALGetControllerActiveTasks()));
    EXPECT_EQ(expected, tasks(VEKSAL::SALGetActiveTasks(1)));
    EXPECT_EQ("", tasks(VEKSAL::SALGetActiveTasks(0)));
    const SAL::DetailPage page = details(main, 2);
    // Level 2 takes in the two tasks of the logical drives; the same page at level 1 counts none,
    // though the tasks are still listed.
    EXPECT_EQ("2", value(page, "STATUS", "STATUS_COUNT_TASKS"));
    EXPECT_EQ("1|2", value(page, "STATUS", "STATUS_CODES_TASKS"));
    EXPECT_EQ("0", value(details(main, 1), "STATUS", "STATUS_COUNT_TASKS"));

    const std::string keys = controllerOf("BD-KEYS");
    select(keys);
    listed("TypePhysicalDrive");
    // An erase at 0.00 still shows its percentage, so zero progress is not treated as a missing
    // value.
    EXPECT_EQ("0.00|ICON_OVERLAY_ACTIVITY_ERASING", overlay(keys + ",PD:4"));
    EXPECT_EQ("STR_MSG_DEVICE_ERASING_WITH_PROGRESS|LABEL|" + keys + ",PD:4|0.00",
              value(details(keys, 2), "STATUS", "STATUS_MESSAGES_TASKS"));
}

TEST_F(DetailsScenario, CacheManagerListsAndPagesOfTheCachingController) {
    const std::string main = controllerOf("BR-MAIN");
    select(main);
    EXPECT_EQ(main + ":CM", idsText(listed("TypeCacheManager")));
    EXPECT_EQ(main + ",A:1", idsText(listed("TypeCachoraArray")));
    select(main + ":CM");
    const Common::vector<std::string> caches = listed("TypeCache");
    EXPECT_EQ(main + ":CC " + main + ",LD:1 " + main + ",PD:2 " + main + ",PD:3", idsText(caches));
    // Each level indents by two blanks. The controller cache's entry has no ids after "None:",
    // while the array's entry holds the logical drive and both physical drives.
    EXPECT_EQ("STR_SHOW\n  STR_ALL\n    STR_ARRAY\n      " + main + ":CC\n        None:\n      " + main +
                  ",A:1\n        None: " + main + ",LD:1 " + main + ",PD:2 " + main + ",PD:3\n",
              filterOf("TypeCache", caches));
    EXPECT_EQ("TypeCacheManager", value(details(main + ":CM", 9), "L0", "DEVICE_TYPE"));
    const SAL::DetailPage cache = details(main + ":CC", 3);
    EXPECT_EQ("TypeControllerCache", value(cache, "L0", "DEVICE_TYPE"));
    EXPECT_EQ("STR_READ_WRITE|25|75", value(cache, "STR_CACHING_SETTINGS", "ATTR_NAME_CACHE_RATIO"));
    EXPECT_EQ("STATUS", cache[cache.size() - 1].first);
}

TEST_F(DetailsScenario, EncryptionManagersAndOverviewsOfTheEncryptingControllers) {
    const std::string keys = controllerOf("BD-KEYS");
    const std::string local = controllerOf("BD-LOCAL");
    for (const std::string& controller : {keys, local}) {
        select(controller);
        EXPECT_EQ(controller + ":EM", idsText(listed("TypeEncryptionManager")));
        const SAL::DetailPage page = details(controller + ":EM", 1);
        EXPECT_EQ("TypeEncryptionManager", value(page, "L0", "DEVICE_TYPE"));
        EXPECT_EQ("STR_ENCRYPTION_NOT_LOGGED_IN", value(page, "L0", "LOGGED_IN"));
        EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", value(page, "L0", "ENCRYPTION_STATUS"));
    }
    // Without encryption: no manager; its id then names nothing.
    select(controllerOf("BR-MAIN"));
    EXPECT_EQ("", idsText(listed("TypeEncryptionManager")));

    std::vector<std::string> outlines;
    for (const std::string& controller : {keys, local}) {
        select(controller);
        std::string text;
        // The loop reads a data member of the call's result. If that result is a temporary, the
        // range-for keeps it alive to the end of the loop; an accessor function returning a
        // reference would not have that effect before C++23.
        for (const VEKSAL::DashboardSection& section : VEKSAL::SALGetEncryptionDashboard().sections)
            text += section.title + ":" + std::to_string(section.rows.size()) + " ";
        outlines.push_back(text);
    }
    // The managed controller has the key cache row and the key rescan.
    EXPECT_EQ("STR_SETTINGS:9 STR_ENCRYPTION_LOGIN:3 STR_ENCRYPTION_UTILITIES:2 ", outlines[0]);
    EXPECT_EQ("STR_SETTINGS:8 STR_ENCRYPTION_LOGIN:3 STR_ENCRYPTION_UTILITIES:1 ", outlines[1]);
    // The root as master: no overview.
    VEKSAL::SALClearDeviceSelection(true);
    EXPECT_TRUE(VEKSAL::SALGetEncryptionDashboard().sections.empty());
}

} // namespace
