// The notes of real operation pages on the browsing scenario, as a client
// reaches them: select the device, list its operations, select one and ask
// for its page.

#include "browsing/operations/SALOperationAPI.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

using OperationText::messages;

class OperationNotesPages : public BrowsingScenarioFixture::Fixture {
protected:
    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        controllers = listed("TypeDravinController");
    }

    // The page of the operation on the device, or "not offered".
    // A device listed below another one is reached through it first.
    std::string pageNotes(const std::string& controller, const std::string& type, const std::string& id,
                          const std::string& operation, const char* viaType = nullptr, const std::string& via = "") {
        select(controller);
        if (viaType) {
            listed(viaType);
            select(via);
        }
        if (id != controller) {
            listed(type);
            select(id);
        }
        bool offered = false;
        for (const VEKSAL::Operation& op : VEKSAL::SALEnumerateOperations())
            offered = offered || op.name == operation;
        if (!offered)
            return "not offered";
        VEKSAL::SALSelectOperation(operation);
        VEKSAL::DetailsPtr details = VEKSAL::SALGetOperationDetails(operation);
        return details.get() ? messages(details) : std::string("no page");
    }

    Common::vector<std::string> controllers;
};

TEST_F(OperationNotesPages, EveryKindOfOfferedPageCarriesItsNotes) {
    // BR-MAIN: a multipath controller without backup power; its array A:2
    // has more than 502 GB free; its logical drives are each the last
    // deletable one of their arrays.
    const std::string main = "AC:4121621982";
    const std::string side = "AC:3434154406";
    struct Case {
        std::string controller;
        const char* type;
        std::string id;
        const char* operation;
        const char* notes;
    } cases[] = {
        {main, "TypeDravinController", main, "OPERATION_WRITE_CLEAR_CONFIGURATION",
         "CONFIRMCRITICAL STR_WARNING_CLEAR_CONFIG_1 STR_WARNING_CLEAR_CONFIG_2 STR_WARNING_CLEAR_CONFIG_3;"
         "CONFIRMNOTE STR_WARNING_CLEAR_CONFIG_QUESTION;"},
        {side, "TypeDravinController", side, "OPERATION_WRITE_CREATE_ARRAY",
         "NOTE STR_NOTE_MIXED_1P_2P_SAS_DRIVES;NOTE STR_NOTE_CREATE_ARRAY;"},
        {side, "TypeDravinController", side, "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "NOTE STR_NOTE_CREATE_ARRAY_AND_RAID0;"},
        {side, "TypeDravinController", side, "OPERATION_WRITE_SET_POWER_MODE",
         "NOTE STR_NOTE_SET_POWER_MODE_CHANGE_REBOOT;NOTE STR_NOTE_SET_POWER_MODE_CONFIG_CHANGE_REBOOT;"},
        {main, "TypeLogicalArray", main + ",A:0", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "NOTE STR_NOTE_LD_ALIGNMENT;"},
        {main, "TypeLogicalArray", main + ",A:2", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE",
         "NOTE STR_NOTE_LD_ALIGNMENT;NOTE STR_NOTE_ABOVE_502GB;"},
        {main, "TypeLogicalArray", main + ",A:2", "OPERATION_WRITE_DELETE_ARRAY",
         "CONFIRMCRITICAL STR_WARNING_DELETE_ARRAY;CONFIRMNOTE STR_WARNING_DELETE_ARRAY_QUESTION;"},
        {main, "TypeLogicalDrive", main + ",LD:2", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE",
         "CONFIRMCRITICAL STR_WARNING_DELETE_LOGICAL_DRIVE;CONFIRMNOTE STR_WARNING_DELETE_LOGICAL_DRIVE_QUESTION;"},
        {main, "TypeLogicalDrive", main + ",LD:0", "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", "NOTE STR_NOTE_LOGICAL_DRIVE_NAME;"},
        {main, "TypeLogicalDrive", main + ",LD:3", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
         "NOTE STR_NOTE_CACHORA_PERFORMACE_IMPROVEMENT;NOTE STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK;"
         "NOTE STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0;"},
        // No drive identifies yet: no LED control, so no note.
        {main, "TypePhysicalDrive", main + ",PD:0", "OPERATION_WRITE_DEVICE_BLINK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.operation);
        EXPECT_EQ(pageNotes(c.controller, c.type, c.id, c.operation), c.notes);
        // A second request builds the same list afresh.
        EXPECT_EQ(pageNotes(c.controller, c.type, c.id, c.operation), c.notes);
    }
    // The accelerator is offered on the controller's cache entry, listed
    // below its cache manager.
    EXPECT_EQ(pageNotes(main, "TypeCache", main + ":CC", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "TypeCacheManager",
                        main + ":CM"),
              "NOTE STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING_BACKUP_POWER_TYPE_NONE;");
}

} // namespace
