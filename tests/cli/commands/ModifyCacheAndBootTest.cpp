// The modify command's cache ratio, no-battery write cache and boot volume
// handlers on hand-built controllers: the battery limit and the question
// that names what is applied, the cache state gates, the arguments each
// perform receives, which boot-volume slots "none" empties, and the
// extension of a drive whose status stops it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands/StorageCLI.h"
#include "storage/schema/PublishedNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace Caps = Interface::ZELTMod::Capability;

const char kAccelerator[] = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
const char kBootVolume[] = "OPERATION_WRITE_SET_BOOT_VOLUME";
const char kReadPercent[] = "ATTR_NAME_CACHE_RATIO_READ_PERCENT";
const char kMaxWrite[] = "ATTR_NAME_CACHE_RATIO_MAX_WRITE_PERCENT";
const char kStatus[] = "ATTR_NAME_CACHE_STATUS";
const char kNoBattery[] = "ATTR_NAME_NO_BATTERY_WRITE_CACHE";
const char kNone[] = "00000000000000000000000000000000";

class ModifyHandlers : public FacadeTest {
protected:
    DevicePtr controller(const Attributes& attributes) {
        Attributes all = {{"ATTR_NAME_CONTROLLER_NAME", "Tessel 9"}};
        all.insert(all.end(), attributes.begin(), attributes.end());
        return device(Types::CONTROLLER, all, root());
    }
    // The accelerator with an open read-percent range, as the facade checks it.
    static CapabilityPtr ratioTree() {
        CapabilityPtr tree = capRoot();
        CapabilityPtr ratio = add(tree, classOf(kReadPercent, true,
                                                {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"},
                                                 {"ATTR_NAME_CACHE_RATIO_INCREMENT", "5"}}));
        add(ratio, instance("50", true));
        return tree;
    }
    void command(const DevicePtr& target, std::initializer_list<std::pair<std::string, std::string> > given) {
        utils.m_targetList.clear();
        utils.m_targetList.push_back(StorageUTILS::Target(target, false));
        utils.m_paramList.clear();
        for (const auto& p : given)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        CError::m_nErrorCode = 0;
        out.Clear();
    }
    static std::string argument(const RecordingPtr& op, const std::string& name) {
        if (op->runs.size() != 1)
            return "runs: " + std::to_string(op->runs.size());
        for (const auto& a : op->runs[0])
            if (a.first == name)
                return a.second;
        return "(none)";
    }

    StorageUTILS utils{printer, false};
    StorageCLI engine{printer, &utils};
};

TEST_F(ModifyHandlers, TheBatteryLimitCutsTheWriteShareToAMultipleOfFive) {
    const struct {
        const char* maximum;
        const char* noBattery;
        const char* value;
        const char* applied;
    } cases[] = {
        {"47", "", "20/80", "55.000000"},
        {"50", "", "60", "50.000000"},
        {"90", "", "20/90", "runs: 0"},   // not above the maximum: handed on as typed, and the facade refuses it
        {"47", "", "60/40", "60.000000"},
        {"47", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED", "20/80", "20.000000"},
        // Words read as a write share of 0: never adjusted, left to the facade.
        {"47", "", "?", "runs: 0"},
        {"47", "", "default", "50.000000"},
    };
    for (const auto& c : cases) {
        Attributes attributes = {{kStatus, "ATTR_VALUE_CACHE_STATUS_OK"},
                                 {"ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED",
                                  "ATTR_VALUE_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED_TRUE"},
                                 {kMaxWrite, c.maximum}};
        if (*c.noBattery)
            attributes.push_back({kNoBattery, c.noBattery});
        DevicePtr board = controller(attributes);
        RecordingPtr op = ops(board).offer(kAccelerator, ratioTree());
        command(board, {{"cacheratio", c.value}});
        engine.ModifyCache(true);
        EXPECT_EQ(c.applied, argument(op, kReadPercent)) << c.maximum << " " << c.value << printed();
        const bool refused = std::string(c.applied) == "runs: 0" && std::string(c.value) != "?";
        EXPECT_EQ(refused ? 1 : 0, CError::errorCode()) << c.value;
    }
}

TEST_F(ModifyHandlers, TheQuestionNamesTheRatioThatIsApplied) {
    DevicePtr board = controller({{kMaxWrite, "47"}});
    const std::string start = "The maximum controller battery backed write cache size is smaller than the total "
                              "cache size. The cache read/write ratio will be adjusted to ";
    EXPECT_EQ(start + "55% read / 45% write. Continue? (y/n)", StorageCLI::getCacheRatioAdjustedPrompt(board, true));
    // The no-battery setting applies the maximum as it is.
    EXPECT_EQ(start + "53% read / 47% write. Continue? (y/n)", StorageCLI::getCacheRatioAdjustedPrompt(board, false));
    EXPECT_EQ(start + "% read / % write. Continue? (y/n)", StorageCLI::getCacheRatioAdjustedPrompt(controller({}), true));
}

TEST_F(ModifyHandlers, CacheStateGatesOfTheRatio) {
    const std::string notSupported = errorBlock("The specified operation is not supported for this controller.");
    const struct {
        Attributes attributes;
        bool offered;
        std::string printed;
    } cases[] = {
        {{{kStatus, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}}, true,
         errorBlock("Cache Status Permanently Disabled")},
        {{{kStatus, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}}, true,
         errorBlock("Cache Status Temporarily Disabled")},
        {{{kStatus, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
         true, errorBlock("The specified operation is not applicable for this controller.")},
        // The adapter type as the controller reader publishes it.
        {{{kStatus, "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"},
          {"ATTR_NAME_ADAPTER_TYPE", Interface::StorageMod::ArrayController::ATTR_VALUE_ADAPTER_TYPE_KORHBA}},
         true, errorBlock("The specified operation is not applicable for this controller.")},
        {{{kStatus, "ATTR_VALUE_CACHE_STATUS_SOMETHING"}}, true, notSupported},
        {{}, true, notSupported},
        {{}, false, errorBlock("This operation is not supported with the current configuration. Use the \"show\" "
                               "command on devices to show additional details about the configuration.")},
    };
    for (const auto& c : cases) {
        DevicePtr board = controller(c.attributes);
        RecordingPtr op = ops(board).offer(kAccelerator, ratioTree());
        if (!c.offered)
            ops(board).withdraw(kAccelerator);
        command(board, {{"cacheratio", "50/50"}});
        engine.ModifyCache(true);
        EXPECT_EQ(c.printed, printed());
        EXPECT_EQ(1, CError::errorCode());
        EXPECT_TRUE(op->runs.empty());
    }
}

TEST_F(ModifyHandlers, NoBatteryWriteCacheKeepsTheCachedDrivesAndCutsTheRatio) {
    CapabilityPtr tree = capRoot();
    CapabilityPtr drives = add(tree, classOf("ATTR_NAME_UNIQUE_ID"));
    add(drives, instance("LD-1", false, true));
    add(drives, instance("LD-2"));
    add(drives, instance("LD-3", false, true));
    const struct {
        const char* ratio;
        const char* value;
        const char* readPercent;
        const char* setting;
    } cases[] = {
        {"ATTR_VALUE_CACHE_RATIO_25_75", "disable", "75", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"},
        {"ATTR_VALUE_CACHE_RATIO_25_75", "default", "75", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"},
        {"ATTR_VALUE_CACHE_RATIO_75_25", "disable", "(none)", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"},
        {"ATTR_VALUE_CACHE_RATIO_25_75", "enable", "(none)", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"},
    };
    for (const auto& c : cases) {
        DevicePtr board = controller({{kStatus, "ATTR_VALUE_CACHE_STATUS_OK"}, {"ATTR_NAME_CACHE_RATIO", c.ratio}, {kMaxWrite, "25"}});
        RecordingPtr op = ops(board).offer(kAccelerator, tree);
        std::string value = c.value;
        CError::m_nErrorCode = 0;
        engine.EnableNoBatteryWriteCache(board, value);
        ASSERT_EQ(1u, op->runs.size()) << c.value;
        const ArgumentTexts expected = {{"ATTR_NAME_UNIQUE_ID", "LD-1"}, {"ATTR_NAME_UNIQUE_ID", "LD-3"}};
        EXPECT_EQ(expected, ArgumentTexts(op->runs[0].begin(), op->runs[0].begin() + 2)) << c.value;
        EXPECT_EQ(c.readPercent, argument(op, kReadPercent)) << c.ratio << " " << c.value;
        EXPECT_EQ(c.setting, argument(op, kNoBattery)) << c.value;
    }
}

TEST_F(ModifyHandlers, NoBatteryWriteCacheOutsideTheKnownCacheStatesStopsSilently) {
    for (const Attributes& attributes : {Attributes{}, Attributes{{kStatus, "ATTR_VALUE_CACHE_STATUS_SOMETHING"}}}) {
        for (const char* typed : {"enable", "disable", "?", "maybe"}) {
            DevicePtr board = controller(attributes);
            RecordingPtr op = ops(board).offer(kAccelerator);
            std::string value = typed;
            CError::m_nErrorCode = 0;
            out.Clear();
            engine.EnableNoBatteryWriteCache(board, value);
            EXPECT_EQ("", printed()) << typed;
            EXPECT_EQ(0, CError::errorCode()) << typed;
            EXPECT_TRUE(op->runs.empty()) << typed;
        }
    }
}

TEST_F(ModifyHandlers, NoneEmptiesTheSlotsTheTargetHoldsARemoteVolumeMatchedByItsVolumeIdentifier) {
    const char* remote = "ATTR_VALUE_TYPE_REMOTE_VOLUME";
    const struct {
        const char* primary;
        const char* secondary;
        const char* target;   // the volume's type; null: the controller
        std::vector<std::string> emptied;   // precedences performed, in order
    } cases[] = {
        {"LD-1", "LD-1", Types::LOGICAL_DRIVE,
         {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}},
        {"LD-2", "LD-1", Types::LOGICAL_DRIVE, {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}},
        {"LD-2", kNone, Types::LOGICAL_DRIVE, {}},
        // A remote volume is named by its volume identifier, as a logical drive.
        {"LD-1", kNone, remote, {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY"}},
        {kNone, kNone, nullptr, {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}},
    };
    for (const auto& c : cases) {
        DevicePtr board = controller({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", c.primary}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", c.secondary}});
        DevicePtr volume = c.target ? device(c.target, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "LD-1"}}, board) : board;
        RecordingPtr op = ops(board).offer(kBootVolume);
        std::string value = "none";
        CError::m_nErrorCode = 0;
        engine.EnableBootVolume(volume, value);
        std::vector<std::string> emptied;
        for (const ArgumentTexts& run : op->runs) {
            ASSERT_EQ(2u, run.size());
            EXPECT_EQ(ArgumentTexts::value_type("ATTR_NAME_UNIQUE_ID", kNone), run[0]);
            emptied.push_back(run[1].second);
        }
        EXPECT_EQ(c.emptied, emptied) << c.primary << " " << c.secondary;
        EXPECT_EQ(0, CError::errorCode());
    }
}

// The boot volume operation's offer: the volumes under each precedence,
// one unique-id class deep (as the volume locations nest them) or two.
CapabilityPtr bootOffer(const std::vector<std::string>& primary, const std::vector<std::string>& secondary, bool nested) {
    CapabilityPtr tree = capRoot();
    CapabilityPtr precedence = add(tree, classOf("ATTR_NAME_BOOT_VOLUME_PRECEDENCE"));
    const std::pair<const char*, const std::vector<std::string>*> slots[] = {
        {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY", &primary}, {"ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY", &secondary}};
    for (const auto& slot : slots) {
        CapabilityPtr value = add(precedence, instance(slot.first, slot.second == &primary));
        CapabilityPtr holder = value;
        if (nested)
            holder = add(add(value, classOf("ATTR_NAME_VOLUME_LOCATION")), instance("ATTR_VALUE_VOLUME_LOCATION_LOCAL"));
        CapabilityPtr ids = add(holder, classOf("ATTR_NAME_UNIQUE_ID"));
        for (const std::string& id : *slot.second)
            add(ids, instance(id));
    }
    return tree;
}

TEST_F(ModifyHandlers, OnlyVolumesTheOperationListsForThePrecedenceAreTaken) {
    const std::string incorrect = errorBlock("An incorrect device was specified for this operation. See help for usage.");
    const struct {
        const char* value;
        bool nested;
        std::string printed;   // empty: performed
    } cases[] = {
        {"primary", true, ""},
        {"primary", false, ""},
        {"secondary", true, incorrect},
        // "none" is judged by the primary list.
        {"none", true, ""},
    };
    for (const auto& c : cases) {
        DevicePtr board = controller({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "LD-1"}});
        DevicePtr drive = device(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "LD-1"}}, board);
        RecordingPtr op = ops(board).offer(kBootVolume, bootOffer({"LD-1"}, {"LD-9"}, c.nested));
        command(drive, {{"bootvolume", c.value}});
        engine.ModifyBoot(false);
        EXPECT_EQ(c.printed, printed()) << c.value;
        EXPECT_EQ(c.printed.empty() ? 1u : 0u, op->runs.size()) << c.value;
    }
    // A drive offered only as the secondary cannot be taken out by "none".
    DevicePtr board = controller({});
    DevicePtr drive = device(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "LD-2"}}, board);
    RecordingPtr op = ops(board).offer(kBootVolume, bootOffer({"LD-1"}, {"LD-2"}, true));
    command(drive, {{"bootvolume", "none"}});
    engine.ModifyBoot(false);
    EXPECT_EQ(incorrect, printed());
    EXPECT_TRUE(op->runs.empty());
}

TEST_F(ModifyHandlers, AValueRefusedWhileTheControllerLacksTheBootVolumeOperationIsStillReported) {
    const std::string withheld = errorBlock("This operation is not supported with the current configuration. Use the "
                                            "\"show\" command on devices to show additional details about the configuration.");
    DevicePtr board = controller({});
    DevicePtr drive = device(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "LD-1"}}, board);
    const struct {
        const char* value;
        std::string after;   // what follows the operation error: the value's error, no listing
    } cases[] = {
        {"foo", errorBlock(CMFacade::capError(drive, "bootvolume", "foo"))},
        {"", errorBlock(CMFacade::capError(drive, "bootvolume", ""))},
        {"?", "\n"},
    };
    for (const auto& c : cases) {
        command(drive, {{"bootvolume", c.value}});
        engine.ModifyBoot(false);
        EXPECT_EQ(withheld + c.after, printed()) << c.value;
        EXPECT_EQ(1, CError::errorCode()) << c.value;
    }
}

// Ending quietly with error code 0 would report an extension that never ran
// as a success: it ends quietly with error code 1.
TEST_F(ModifyHandlers, ExtendingADriveWhoseStatusIsNotOKIsNotReportedAsSuccess) {
    DevicePtr board = controller({});
    DevicePtr drive = device(Types::LOGICAL_DRIVE, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, board);
    RecordingPtr op = ops(drive).offer("OPERATION_WRITE_EXTEND_LOGICAL_DRIVE");
    command(drive, {{"size", "2000"}});
    engine.ModifyExtension(true);
    EXPECT_EQ("", printed());
    EXPECT_EQ(1, CError::errorCode());
    EXPECT_TRUE(op->runs.empty());
}

} // namespace
