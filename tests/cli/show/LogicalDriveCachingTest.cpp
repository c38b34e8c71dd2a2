// The caching, SSD cache statistics and encryption lines of the logical
// drive detail form, on hand-built trees read back from what they print.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/facade/CLISort.h"
#include "cli/show/CShowOp.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;

// Prints logical drives through CShowOp::ShowLD and compares the result as exact text, so a line
// too many fails just as a missing one does. A test builds a controller below root(), hangs an
// array and a drive below it, and hands the drive to detailOf(), which shows it and returns only
// what that call added. The printed output grows through a whole test, and m_taken marks how much
// of it has been consumed. For statistics, the read operation must be offered on the drive before
// the drive is shown.
const char* const kStats = "OPERATION_READ_SSD_CACHE_STATS";
// The fixture's drive number 0 prints as 1, as the form counts from one. The status text itself is
// left out, so drives of different status share this head.
const std::string kHead = "      Logical Drive: 1\n         Status: ";

class LogicalDriveCachingTest : public FacadeTest {
protected:
    // The spares list is reached without an object, so it outlives a single test. GoogleTest
    // constructs a new fixture for each test, which makes this the place to start from an empty
    // list.
    LogicalDriveCachingTest() { CLI_SORT::ClearSparesList(); }

    // A controller of the maker's own wording (personality 1) or not.
    DevicePtr controller(bool own, const Attributes& extra = {}) {
        // Only the vendor ID depends on the flag. The same drive attributes can therefore be shown
        // under both wordings, such as "QRX Cachora" and "Flexora 4.0" for one accelerator value.
        Attributes attributes = {{"ATTR_NAME_CONTROLLER_NAME", "VKT"},
                                 {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                 {"ATTR_NAME_SLOT", "1"},
                                 {"ATTR_NAME_CONTROLLER_VENDOR_ID", own ? "QRX" : "VKX"}};
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return make(Types::CONTROLLER, attributes, root());
    }
    // Each call adds a new array labelled A below the controller, so drives made for one shared
    // controller do not share an array.
    DevicePtr logicalDrive(const DevicePtr& ctrl, const Attributes& extra) {
        DevicePtr array = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "A"}, {"ATTR_NAME_ARRAY_NUMBER", "A"}}, ctrl);
        Attributes attributes = {{"ATTR_NAME_DRIVE_NUMBER", "0"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};
        // Extra attributes go behind the defaults, and a repeated name takes the later value. The
        // cache volume relies on this to replace the OK status with the unsupported one.
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return device(Types::LOGICAL_DRIVE, attributes, array);
    }
    // The detail form's text after its heading and status lines (the
    // drives carry no other attributes of the form).
    std::string detailOf(const DevicePtr& ld) {
        // The first flag selects the detail form. The summary check further down passes false
        // there and leaves the remaining arguments the same.
        CShowOp show(true, printer, false, false, false, true, false, false, false, false, false, false);
        // Controller and group are preset to the fixture's marketing name, slot and array label,
        // as if their headings were already out. The text must then begin with the drive's own
        // heading, or the kHead check fails.
        show.printedController = "VK Test in Slot 1";
        show.printedGroup = "A";
        show.ShowLD(ld);
        // printed() holds everything since the start of the test, so the text of earlier cases is
        // cut off here. m_taken has to move on after each show, or the next case would begin with
        // this one's lines.
        const std::string text = printed().substr(m_taken);
        m_taken = printed().size();
        // An EXPECT is needed here, since the ASSERT macros return without a value and do not
        // compile in a function that returns a string.
        EXPECT_EQ(text.substr(0, kHead.size()), kHead);
        // The search starts behind "Status: " and ends at the line break after the status text,
        // whatever its length. kHead has 40 characters, so with the status OK the break is at 42
        // and the result starts at 43. If no break follows, npos + 1 wraps to 0 and the whole text
        // comes back, which shows up in the caller's comparison.
        return text.substr(text.find('\n', kHead.size()) + 1);
    }

private:
    std::size_t m_taken = 0;
};

TEST_F(LogicalDriveCachingTest, CacheBlockAndAccelerationMethodByRoleAndWording) {
    // The current and the requested write policy are both writeback, and only the current one is
    // expected in the output. LUN 2 prints as 3, counted from one like the drive number. The "SSD
    // Pathora" line is expected with this attribute set and with no other in the table.
    const Attributes accelerated = {{"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                    {"ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"},
                                    {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                    {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE"},
                                    {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", "64"},
                                    {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                                    {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK"},
                                    {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                                    {"ATTR_NAME_CACHE_LUN", "2"},
                                    {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"}};
    // The I/O bypass value is set on purpose: on a drive without a type it prints a method line,
    // so its absence here comes from the cache role. Primary LUN 0 prints as 1, while the dirty
    // line count and the flush progress print as they are given. The policies differ, so the
    // requested one shows.
    const Attributes cacheVolume = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
                                    {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"},
                                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER"},
                                    {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"},
                                    {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK"},
                                    {"ATTR_NAME_CACHE_WRITE_POLICY_STATUS", "ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_OK"},
                                    {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                                    {"ATTR_NAME_PRIMARY_LUN", "0"},
                                    {"ATTR_NAME_STARTING_DIRTY_CACHE_LINES", "12"},
                                    {"ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", "40"}};
    // An expected text covers everything behind the status line, up to the empty line that closes
    // the form. A drive without caching attributes is left with just that empty line.
    const struct {
        const char* what;
        bool own;
        Attributes attributes;
        const char* expected;
    } cases[] = {
        {"accelerated data drive, own wording", true, accelerated,
         "         Caching:  Enabled\n"
         "         SSD Pathora: disable\n"
         "         Drive Type: Data\n"
         "         Cache Line Size: 64 KB\n"
         "         Cache Write Policy: writeback\n"
         "         Caching Association: QRX Cachora for Logical Drive\n"
         "         Cache LUN: 3\n"
         "         LU Cache State: Good\n"
         "         LD Acceleration Method: QRX Cachora\n"
         "\n"},
        {"accelerated data drive, alternative wording", false, accelerated,
         "         Caching:  Enabled\n"
         "         SSD Pathora: disable\n"
         "         Drive Type: Data\n"
         "         Cache Line Size: 64 KB\n"
         "         Cache Write Policy: writeback\n"
         "         Caching Association: Flexora 4.0 for Logical Drive\n"
         "         Cache LUN: 3\n"
         "         LU Cache State: Good\n"
         "         LD Acceleration Method: Flexora 4.0\n"
         "\n"},
        // The unsupported status drops only the current policy; a cache
        // volume shows no acceleration method.
        {"unsupported cache volume", true, cacheVolume,
         "         Drive Type: Cache\n"
         "         Cache Write Policy Requested: writeback\n"
         "         Cache Write Policy Status: OK\n"
         "         Caching Association: Cache LUN\n"
         "         Primary LUN: 1\n"
         "         Starting Dirty Cache Lines: 12\n"
         "         Cache Flush Progress: 40\n"
         "\n"},
        {"I/O bypass, own wording", true,
         {{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}},
         "         LD Acceleration Method: Pathora\n\n"},
        {"I/O bypass, alternative wording", false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}},
         "         LD Acceleration Method: I/O Bypass\n\n"},
        {"controller cache", false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE"}},
         "         LD Acceleration Method: Controller Cache\n\n"},
        // Without a current policy the requested one always shows; an empty
        // line size keeps its label.
        {"requested policy alone", false,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
          {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", ""},
          {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK"}},
         "         Cache Line Size:  KB\n"
         "         Cache Write Policy Requested: writeback\n"
         "         Caching Association: Cache LUN\n"
         "\n"},
        {"nothing cached", false, {}, "\n"},
    };
    // The trace also labels a failure of the heading check inside detailOf(), which could not tell
    // by itself which case it belongs to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detailOf(logicalDrive(controller(c.own), c.attributes)), c.expected);
    }
}

TEST_F(LogicalDriveCachingTest, StatisticsOnlyFromASuccessfulRead) {
    // The type gives the drive one line that prints with or without statistics, so the failing
    // reads below still have something to compare.
    const Attributes cached = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}};
    DevicePtr ctrl = controller(true);

    typedef std::vector<std::pair<const char*, const char*> > Values;
    // Rates are rounded to whole percent: "87.0" becomes 87% and "66.6667" becomes 67%. The
    // skipped misses are part of the answer but have no line in the form. The idle answer holds no
    // rate at all, and the form still prints both rate lines, without a percent sign.
    const struct {
        const char* what;
        Values answer;
        const char* expected;
    } cases[] = {
        {"traffic",
         {{"ATTR_NAME_READ_CACHE_HITS", "870"},
          {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "130"},
          {"ATTR_NAME_READ_CACHE_HIT_RATE", "87.0"},
          {"ATTR_NAME_WRITE_CACHE_HITS", "2"},
          {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "1"},
          {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "66.6667"},
          {"ATTR_NAME_READ_CACHE_MISSES_SKIP", "5"}},
         "         Drive Type: Data\n"
         "         Read Cache Hits: 870\n"
         "         Read Cache Misses (Total): 130\n"
         "         Read Cache Hit Rate: 87%\n"
         "         Write Cache Hits: 2\n"
         "         Write Cache Misses (Total): 1\n"
         "         Write Cache Hit Rate: 67%\n"
         "\n"},
        // No traffic: zero counts and both rates as a bare 0.
        {"idle",
         {{"ATTR_NAME_READ_CACHE_HITS", "0"},
          {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "0"},
          {"ATTR_NAME_WRITE_CACHE_HITS", "0"},
          {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "0"}},
         "         Drive Type: Data\n"
         "         Read Cache Hits: 0\n"
         "         Read Cache Misses (Total): 0\n"
         "         Read Cache Hit Rate: 0\n"
         "         Write Cache Hits: 0\n"
         "         Write Cache Misses (Total): 0\n"
         "         Write Cache Hit Rate: 0\n"
         "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new drive per case keeps the recorded runs apart, so the count of one below belongs to
        // this case alone.
        DevicePtr drive = logicalDrive(ctrl, cached);
        Core::OperationReturn answer(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        for (const auto& value : c.answer)
            answer.Receive(Core::Attribute(value.first, Core::AttributeValue(value.second)));
        // The answer must be in place before detailOf() runs, because showing the drive is what
        // triggers the read.
        RecordingPtr stats = ops(drive).offer(kStats);
        stats->answer = answer;
        EXPECT_EQ(detailOf(drive), c.expected);
        // One read has to serve all six statistics lines. This is an ASSERT because the next line
        // indexes the first run, which must exist; that run is expected to carry no arguments.
        ASSERT_EQ(stats->runs.size(), 1u);
        EXPECT_TRUE(stats->runs[0].empty());
    }

    // A failed read and a drive without the read print nothing in their place.
    DevicePtr failed = logicalDrive(ctrl, cached);
    // The failure text "busy" must not reach the output either, so the expected text is the same
    // as for a drive that offers no read.
    ops(failed).offer(kStats)->answer = failure("busy");
    EXPECT_EQ(detailOf(failed), "         Drive Type: Data\n\n");
    EXPECT_EQ(detailOf(logicalDrive(ctrl, cached)), "         Drive Type: Data\n\n");
    // Statistics are optional in the form: neither the failed read nor the absent one may turn
    // into an error code of the command.
    EXPECT_EQ(CError::errorCode(), 0);

    // The summary form neither reads nor prints any of it.
    DevicePtr summary = logicalDrive(ctrl, cached);
    // The read is offered although it must not run. Without the offer, a count of zero runs would
    // prove nothing.
    RecordingPtr summaryRead = ops(summary).offer(kStats);
    CShowOp show(false, printer, false, false, false, true, false, false, false, false, false, false);
    show.printedController = "VK Test in Slot 1";
    show.printedGroup = "A";
    // This show does not go through detailOf(), so the start of its output is remembered here
    // instead of in m_taken.
    const std::size_t before = printed().size();
    show.ShowLD(summary);
    EXPECT_EQ(summaryRead->runs.size(), 0u);
    EXPECT_EQ(printed().substr(before), "      logicaldrive 1, OK)\n");
}

TEST_F(LogicalDriveCachingTest, EncryptionLinesNeedAnEncryptingControllerAndAType) {
    // Both encryption attributes are the same in all four cases. What differs is the controller's
    // setting and the drive type, so a missing line can only be due to one of these two.
    const Attributes encrypted = {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                  {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT",
                                   "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_FALSE"}};
    const Attributes encrypting = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
    // A null type stands for a drive without the type attribute. Such a drive loses the encryption
    // lines along with the type line, whereas a controller that does not encrypt takes away only
    // the encryption lines.
    const struct {
        const char* what;
        Attributes controllerAttributes;
        const char* type;
        const char* expected;
    } cases[] = {
        {"data drive", encrypting, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA",
         "         Drive Type: Data\n         Encryption: On\n         Encryption Key Wait: False\n\n"},
        {"orphan", encrypting, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
         "         Drive Type: Orphan logical drive\n         Encryption: On\n         Encryption Key Wait: False\n\n"},
        {"no type", encrypting, nullptr, "\n"},
        {"controller not encrypting", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
         "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", "         Drive Type: Data\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is needed because the type is appended to it; otherwise the type of one case
        // would carry over into the next.
        Attributes attributes = encrypted;
        if (c.type)
            attributes.push_back({"ATTR_NAME_LOGICAL_DRIVE_TYPE", c.type});
        EXPECT_EQ(detailOf(logicalDrive(controller(false, c.controllerAttributes), attributes)), c.expected);
    }
}

} // namespace
