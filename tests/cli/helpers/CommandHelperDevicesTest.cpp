// The command helpers' device routines: re-enable, identify LEDs, labels and
// the attribute filters on hand-built trees, and mounting through the
// simulated host's seam.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "cli/helpers/StorageUTILS.h"
#include "config/ConfigModNames.h"
#include "sim/host/Host.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace N = FacadeNames;

const char kReenable[] = "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE";
const char kLabel[] = "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME";
const char kBlink[] = "OPERATION_WRITE_DEVICE_BLINK";
// Compared with the whole output since the mark, so the wording, the escaped quotes and the single
// closing newline all have to match exactly.
const char kWarning[] =
    "Warning: The logicaldrivelabel specified has been truncated. Use the \"modify logicaldrivelabel\" command to "
    "modify it.\n";

// Devices are built as a tree under root(), each offering recorded operations, and utils is called
// on them directly. A test then compares two things: the arguments that reached the recorded
// operation, and the text printed since the last mark.
class HelperDevices : public FacadeTest {
protected:
    // Returns a marker such as {"runs", "0"} when the count is not one, so a comparison fails with
    // the count in its message instead of indexing an empty list.
    static ArgumentTexts onlyRunOf(const RecordingPtr& op) {
        return op->runs.size() == 1 ? op->runs[0] : ArgumentTexts{{"runs", std::to_string(op->runs.size())}};
    }
    DevicePtr controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
    // The output since the last mark.
    void mark() { seen = printed().size(); }
    // Without a mark, seen is 0 and the whole output comes back. A mark stays usable because later
    // output is appended behind it; substr would throw if the text were shorter than seen.
    std::string latest() { return printed().substr(seen); }

    StorageUTILS utils{printer, false};
    std::size_t seen = 0;
};

// Three targets separate the outcomes: an array fails on its kind, one drive accepts the
// operation, and the other answers with a reason for refusing it.
TEST_F(HelperDevices, ReenableRefusesOtherKindsAndHonoursTheStopFlag) {
    DevicePtr array = device(Types::ARRAY, {}, controller);
    DevicePtr logical = device(Types::LOGICAL_DRIVE, {}, array);
    DevicePtr bare = device(Types::LOGICAL_DRIVE, {}, array);
    RecordingPtr op = ops(logical).offer(kReenable);
    ops(bare).refuseFor(kReenable, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");

    utils.ReenableLD(array);
    EXPECT_EQ(errorBlock("The specified target must be a logicaldrive."), latest());
    utils.ReenableLD(logical);
    EXPECT_EQ(1u, op->runs.size());
    // Re-enabling carries no argument; the run itself is the whole request.
    EXPECT_TRUE(op->runs[0].empty());
    mark();
    // A refused operation prints both the general message and a reason line, so both are looked
    // for after a fresh mark.
    utils.ReenableLD(bare);
    EXPECT_NE(std::string::npos, latest().find("This operation is not supported"));
    EXPECT_NE(std::string::npos, latest().find("Reason: "));

    mark();
    // The earlier run stays recorded, so a count still at 1 shows that the stopped call performed
    // nothing. The output must be empty as well: stopping is not reported as an error.
    utils.m_stop = true;
    utils.ReenableLD(logical);
    EXPECT_EQ(1u, op->runs.size());
    EXPECT_EQ("", latest());
}

TEST_F(HelperDevices, BlinkSendsDurationConcatenationAndTheDevicesId) {
    DevicePtr drive = unassignedDrive(controller, "4");
    RecordingPtr op = ops(controller).offer(kBlink);
    set(controller, N::ATTR_NAME_UNIQUE_ID, "CTRL-ID");
    // An empty duration turns into 3600 when switching on, and "600" passes through as given.
    // Switching off sends 0 even though 600 was supplied, so the off state overrides the duration.
    const struct {
        bool on;
        const char* duration;
        const char* sent;
    } cases[] = {{true, "", "3600"}, {true, "600", "600"}, {false, "600", "0"}};
    for (const auto& c : cases) {
        op->runs.clear();
        utils.BlinkDevice(controller, c.on, c.duration);
        // The runs hold arguments as a sequence, so this fixes their order too: interval,
        // concatenation flag, then the unique id set on the controller above.
        const ArgumentTexts expected = {{AC::ATTR_NAME_BLINK_INTERVAL, c.sent},
                                        {AC::ATTR_NAME_CONCATENATE, AC::ATTR_VALUE_CONCATENATE_TRUE},
                                        {N::ATTR_NAME_UNIQUE_ID, "CTRL-ID"}};
        // Has to be fatal, because the next line indexes the first run.
        ASSERT_EQ(1u, op->runs.size());
        EXPECT_EQ(expected, op->runs[0]) << c.duration;
    }
    // No mark was set in the loop, so this covers all three calls at once.
    EXPECT_EQ("", latest());
    // The drive stand-in offers nothing: reported, nothing sent.
    utils.BlinkDevice(drive, true, "");
    EXPECT_NE(std::string::npos, latest().find("This operation is not supported"));
}

TEST_F(HelperDevices, LabelLongerThanOfferedIsWarnedAboutAndSentWhole) {
    DevicePtr logical = device(Types::LOGICAL_DRIVE, {}, controller);
    CapabilityPtr tree = capRoot();
    // The handle is kept because every case rewrites the maximum on this same capability after the
    // operation has been offered. The helper must therefore read the limit at call time.
    CapabilityPtr name = add(tree, classOf(LD::ATTR_NAME_LOGICAL_DRIVE_NAME, true, {{Caps::ATTR_NAME_MAXIMUM_VALUE, "8"}}));
    RecordingPtr op = ops(logical).offer(kLabel, tree);
    // The limit is inclusive: eight characters against 8 pass silently, nine bring the warning. A
    // maximum of -1 lets 24 characters through without a warning, while the non-numeric "none"
    // warns for a single character, as a limit of 0 would.
    const struct {
        const char* maximum;
        const char* label;
        bool warned;
    } cases[] = {{"8", "eightchr", false}, {"8", "ninechars", true}, {"8", "", false},
                 {"-1", "a very long label indeed", false}, {"none", "x", true}};
    for (const auto& c : cases) {
        op->runs.clear();
        mark();
        set(name, Caps::ATTR_NAME_MAXIMUM_VALUE, c.maximum);
        utils.SetLDLabel(logical, c.label);
        EXPECT_EQ(c.warned ? std::string(kWarning) : std::string(), latest()) << c.label;
        // The argument is the full label in every case, including those that print the warning; an
        // empty label is sent as an empty value.
        EXPECT_EQ((ArgumentTexts{{LD::ATTR_NAME_LOGICAL_DRIVE_NAME, c.label}}), onlyRunOf(op)) << c.label;
    }
}

TEST_F(HelperDevices, AttributeFiltersKeepUnassignedDrivesInOrderWithClearedFlags) {
    // Builds a drive that differs in three independent ways: its role, the erase pattern instance
    // its operation offers, and the sanitize attribute. That lets each target below fail a filter
    // for one reason of its own.
    auto drive = [&](const std::string& role, bool pattern, bool unrestricted) {
        DevicePtr made = device(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DRIVE_TYPE, role}}, controller);
        if (unrestricted)
            set(made, "ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED", "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE");
        CapabilityPtr tree = capRoot();
        add(add(tree, classOf("ATTR_NAME_ERASE_PATTERN")),
            instance(pattern ? "ATTR_VALUE_ERASE_PATTERN_2" : "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"));
        ops(made).offer("OPERATION_WRITE_ERASE_DRIVE", tree);
        return made;
    };
    const std::string unassigned = N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED;
    DevicePtr logical = device(Types::LOGICAL_DRIVE, {}, controller);
    DevicePtr first = drive(unassigned, true, false);
    DevicePtr data = drive(N::ATTR_VALUE_DRIVE_TYPE_DATA, true, true);
    DevicePtr second = drive(unassigned, true, true);
    DevicePtr otherPattern = drive(unassigned, false, true);
    DevicePtr withoutOperation = device(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DRIVE_TYPE, unassigned}}, controller);
    // Flags go in as true so that the cleared flags after filtering are a visible change. The
    // order of this list is the order the survivors must keep.
    for (const DevicePtr& d : {logical, first, data, second, otherPattern, withoutOperation})
        utils.m_targetList.push_back(StorageUTILS::Target(d, true));

    // "zero" is matched by the ATTR_VALUE_ERASE_PATTERN_2 instance. The logical drive falls out by
    // kind, data by role, otherPattern by its instance and withoutOperation because it has no
    // erase operation to ask, which leaves first and second.
    utils.FilterTargetListByAttr("ATTR_NAME_ERASE_PATTERN", "OPERATION_WRITE_ERASE_DRIVE", "zero");
    ASSERT_EQ(2u, utils.m_targetList.size());
    EXPECT_EQ(first, utils.m_targetList[0].first);
    EXPECT_EQ(second, utils.m_targetList[1].first);
    EXPECT_FALSE(utils.m_targetList[0].second || utils.m_targetList[1].second);

    // Works on what the previous filter left, so data and otherPattern do not return although they
    // carry the attribute. Of the two remaining, second alone has it.
    utils.FilterTargetListBySupport("ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED",
                                    "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE");
    ASSERT_EQ(1u, utils.m_targetList.size());
    EXPECT_EQ(second, utils.m_targetList[0].first);
    EXPECT_EQ("", latest());
}

// An empty input is a quiet false with no error code. That differs from a filled list in which no
// drive matches, where the filter reports that the type was not found.
TEST_F(HelperDevices, DriveTypeFilterOnAnEmptyListSaysNothing) {
    std::string type = "sas";
    EXPECT_FALSE(utils.FilterTargetListByDriveType(type));
    EXPECT_EQ("", latest());
    EXPECT_EQ(0, CError::errorCode());
}

// ---- Mounting through the simulated seam ---------------------------------

class Mounting : public HelperDevices {
protected:
    // /media exists beforehand, so the directories below it are the ones mountDevice has to make.
    // The numbers follow the Linux sd scheme of 16 minors per disk under major 8: sdk is disk 10,
    // so sdk1 is 10*16+1 = 161, and sdm1 is 12*16+1 = 193.
    Mounting() {
        host.AddDirectory("/media");
        host.AddBlockDevice("/dev/sdk1", 8, 161);
        host.AddBlockDevice("/dev/sdm1", 8, 193);
        host.Install();
    }
    // Separates two output channels: the error text goes to the printer and is read with latest(),
    // while the errno line goes to standard output and is captured here. The capture must be ended
    // on every call, since gtest allows one at a time.
    bool mount(const std::string& node, const std::string& directory, std::string& stdoutText) {
        std::string path = node;
        testing::internal::CaptureStdout();
        const bool mounted = utils.mountDevice(path, directory.c_str());
        stdoutText = testing::internal::GetCapturedStdout();
        return mounted;
    }
    Sim::Host host;
};

TEST_F(Mounting, FreshDirectoryIsMadePrivateWithItsParentsAndMountedOnce) {
    std::string direct;
    ASSERT_TRUE(mount("/dev/sdk1", "/media/usb/report", direct));
    EXPECT_EQ("", latest() + direct);
    // Both levels were missing, so the parent must get the private mode as well as the leaf. The
    // 07777 mask drops any file type bits but keeps setuid, setgid and sticky, so a stray special
    // bit would fail too.
    for (const char* made : {"/media/usb", "/media/usb/report"}) {
        Core::SysMod::Host::FileStatus status;
        ASSERT_EQ(0, host.LStat(made, status)) << made;
        EXPECT_EQ(Core::SysMod::Host::FileKind::Directory, status.kind) << made;
        EXPECT_EQ(0700u, status.mode & 07777) << made;
    }
    ASSERT_EQ(1u, host.Mounts().size());
    EXPECT_EQ("vfat", host.Mounts()[0].type);

    // Mounted there already: busy counts as done, silently.
    EXPECT_TRUE(mount("/dev/sdk1", "/media/usb/report", direct));
    EXPECT_EQ("", latest() + direct);
    EXPECT_EQ(1u, host.Mounts().size());
}

TEST_F(Mounting, BusyDirectoryOfAnotherDeviceIsTheReportedFailure) {
    std::string direct;
    ASSERT_TRUE(mount("/dev/sdk1", "/media/stick", direct));
    // The directory is taken by sdk1, so EBUSY is a real failure here, unlike mounting the same
    // device again on its own directory.
    EXPECT_FALSE(mount("/dev/sdm1", "/media/stick", direct));
    EXPECT_EQ("ERROR could not mount device\n", latest());
    EXPECT_EQ("errno=" + std::to_string(EBUSY) + "\n", direct);
    EXPECT_EQ(1u, host.Mounts().size());

    mark();
    // A missing device node gives the same printed message; the errno line is what tells the two
    // failures apart.
    EXPECT_FALSE(mount("/dev/missing", "/media/other", direct));
    EXPECT_EQ("ERROR could not mount device\n", latest());
    EXPECT_EQ("errno=" + std::to_string(ENOENT) + "\n", direct);
}

TEST_F(Mounting, SymbolicLinkOnThePathIsRefusedBeforeAnythingIsMade) {
    host.AddDirectory("/var/elsewhere");
    host.AddSymlink("/media/link", "/var/elsewhere");
    host.AddFile("/media/file", "");
    // The link is tried as the mount point itself and as a parent, and a regular file as a parent.
    // All three stop while the path is being prepared, hence the other message and no errno line.
    for (const char* refused : {"/media/link", "/media/link/below", "/media/file/below"}) {
        mark();
        std::string direct;
        EXPECT_FALSE(mount("/dev/sdk1", refused, direct)) << refused;
        EXPECT_EQ("ERROR: could not create temporary mount point\n", latest()) << refused;
        EXPECT_EQ("", direct) << refused;
    }
    // Following the link would have made the directory here, so its absence shows that nothing was
    // created through it.
    EXPECT_FALSE(host.Exists("/var/elsewhere/below"));
    EXPECT_TRUE(host.Mounts().empty());
}

} // namespace
