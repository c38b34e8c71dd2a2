// The controller detail form's sections after the firmware lines and the
// controller's one-item views, over hand-built controllers: one table of
// cases per section, read from what the show operation prints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/show/CShowOp.h"
#include "sim/host/Host.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;

// Where the show operation looks for the installed program. The driver test puts a file at this
// exact path on the simulated host, so the two must stay the same.
const char* const kInstallPath = "/opt/vektrix/vekcli/bin/vekcli_esx";

// One controller, given by its attributes, and what its detail text must and must not contain. The
// cases name just the lines they are about, so a new line elsewhere in the view does not break
// them.
struct Case {
    const char* what;
    Attributes attributes;
    // An entry may hold several lines joined by line ends. It then also requires that they follow
    // each other directly and in that order.
    std::vector<std::string> present;  // lines printed, each a whole line
    std::vector<std::string> absent;   // texts printed nowhere
};

// An operation answering success with fixed attributes, or a failure.
class AnsweringOperation : public NamedOperation {
public:
    // The operation is registered under the given name, which is the name the controller below
    // matches against. The answer is copied, so a caller's list may go away after construction.
    AnsweringOperation(const std::string& name, const Attributes& answer, bool succeed)
        : NamedOperation(name, capRoot()), m_answer(answer), m_succeed(succeed) {}
    // Records that it ran and what it was asked, then answers. The attributes are attached to a
    // failing result too, so a caller that skips the status check would print them and be noticed.
    Core::OperationReturn visit(Core::Device&) override {
        ++runs;
        // Arguments are read while the operation runs, because the result object returned to the
        // caller does not carry them.
        tokenAsked = hasArgumentAndIs("ATTR_NAME_LOG_TYPE", "ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN");
        Core::OperationReturn result(m_succeed ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILURE");
        for (const auto& attribute : m_answer)
            result.Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        return result;
    }
    // Tells a request refused beforehand, which leaves 0, from one that ran and failed, which
    // leaves 1.
    int runs = 0;
    bool tokenAsked = false;

private:
    Attributes m_answer;
    bool m_succeed;
};

typedef Common::shared_ptr<AnsweringOperation> AnsweringPtr;

// A controller that offers one answering operation.
class AnsweringController : public DeviceFixtures::Device {
public:
    // Shares the operation with the test, which keeps its own pointer to read the counters after
    // the device has been used.
    explicit AnsweringController(AnsweringPtr operation)
        : DeviceFixtures::Device(Types::CONTROLLER, "answering"), m_operation(operation) {}
    bool hasOperation(const std::string& name) override { return m_operation->name() == name; }
    // Any name but the one offered gives an empty pointer, in agreement with hasOperation, so both
    // ways of asking return the same answer.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        return hasOperation(name) ? m_operation : Common::shared_ptr<Core::DeviceOperation>();
    }

private:
    AnsweringPtr m_operation;
};

// Each test runs on a simulated host, because one line of the detail view depends on a file being
// installed. Installing it in the fixture keeps the machine that runs the tests from influencing
// the result.
class ControllerDetailTest : public FacadeTest {
protected:
    ControllerDetailTest() { sim.Install(); }
    ~ControllerDetailTest() override {
        // A destructor's body runs before the members are destroyed, so the host is still alive
        // when it is taken out of use.
        sim.Uninstall();
    }

    CShowOp op(bool detail = true) {
        return CShowOp(detail, printer, false, false, false, true, false, false, false, false, false, false);
    }
    // Without a device, builds the stock controller "VK Test" in slot 1. With one, adds the
    // attributes to it and returns the same device, which lets a test use a controller that offers
    // operations. Such a device does not get the stock name and slot.
    DevicePtr controller(const Attributes& extra, const DevicePtr& device = DevicePtr()) {
        DevicePtr c = device ? device
                             : make(Types::CONTROLLER, {{"ATTR_NAME_CONTROLLER_NAME", "VKT"},
                                                        {"ATTR_NAME_MARKETING_NAME", "VK Test"},
                                                        {"ATTR_NAME_SLOT", "1"}},
                                    root());
        for (const auto& attribute : extra)
            set(c, attribute.first, attribute.second);
        return c;
    }
    std::string detail(const DevicePtr& c) {
        // Text from earlier cases is still in the printer, so the length before the call marks
        // where this controller's output starts.
        const std::size_t from = printed().size();
        op().ShowController(c);
        return printed().substr(from);
    }
    // Present lines are searched with a line end on both sides, so "Set" does not match a line
    // that goes on after it. This also means the very first printed line cannot be matched. Absent
    // pieces are searched as bare text and may be parts of a line.
    void check(const Case& c, const std::string& text) {
        SCOPED_TRACE(c.what);
        for (const std::string& line : c.present)
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << "missing: " << line << "\n" << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << "unexpected: " << piece << "\n" << text;
    }
    // Builds a new controller for every case, so no attribute carries over from one to the next.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            check(c, detail(controller(c.attributes)));
    }

    // Starts without the installed program; tests that need it add the file themselves.
    Sim::Host sim;
};

// The surface scan and queue depth lines are printed for a controller with logical drives. Cases
// about those lines start from this count, and a count of 0 removes them.
const Attributes kConfigured = {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}};

// The base is taken by value and stays unchanged for the caller. Additions go to the end and
// attributes are set in list order, so a repeated name overrides the base: the express mode case
// turns a FALSE from its base into TRUE this way.
Attributes with(Attributes base, const Attributes& more) {
    for (const auto& a : more)
        base.push_back(a);
    return base;
}

TEST_F(ControllerDetailTest, ActivationLines) {
    // The support line needs the first of these two; the case with the second one alone prints
    // nothing about activation.
    const Attributes on = {{"ATTR_NAME_CONTROLLER_OFA_SUPPORTED", "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE"},
                           {"ATTR_NAME_CONTROLLER_OFA_ENABLED", "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE"}};
    // The percentage stands on its own line ahead of the status. Remaining minutes are appended to
    // the status that is waiting to start, as in "(12 minute(s) remaining)", and ignored after a
    // failed attempt although the attribute is still there. Not running prints no status line.
    run({
        {"not supported", {{"ATTR_NAME_CONTROLLER_OFA_ENABLED", "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE"}}, {},
         {"Driver Supports Online"}},
        {"not running", with(on, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING"}}),
         {"   Driver Supports Online Firmware Activation: True"}, {"Activation Status"}},
        {"flushing with percent",
         with(on, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"},
                   {"ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE", "37"}}),
         {"   Online Firmware Activation Percent Complete: 37%\n"
          "   Online Firmware Activation Status: Flushing controller cache"},
         {}},
        {"delaying with minutes",
         with(on, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING"},
                   {"ATTR_NAME_OFA_DELAY_TIME_REMAINING", "12"}}),
         {"   Online Firmware Activation Status: Firmware activation pending, configuration changes are not "
          "advised until Online Firmware Activation is complete (12 minute(s) remaining)"},
         {}},
        {"failed ignores minutes",
         with(on, {{"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED"},
                   {"ATTR_NAME_OFA_DELAY_TIME_REMAINING", "12"}}),
         {"   Online Firmware Activation Status: Last attempt failed"}, {"minute(s)"}},
    });
}

TEST_F(ControllerDetailTest, SurfaceScanLines) {
    // Not aggressive. The mode line then depends on the delay: Idle when there is one, Disabled
    // when it comes out as zero.
    const std::string idle = "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE";
    const char* const mode = "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE";
    // Holds tenths of a second, and the division drops the rest: 25 prints 2 secs and 100 prints
    // 10. A value of 5 becomes 0 and so also turns the mode to Disabled.
    const char* const extended = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
    // Holds whole seconds and is printed as it stands. Zero is recognised by its text, so "0"
    // means Disabled while "00" is printed unchanged and stays Idle.
    const char* const plain = "ATTR_NAME_SURFACE_ANALYSIS_DELAY";
    // In high mode the delay reads Not Available even when one is published. The bypass threshold
    // is counted in units of 16 KiB, so 64 prints as 1024 KiB. The parallel scan counts appear
    // only when the scan is supported.
    run({
        {"no mode", kConfigured, {"   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled"}, {}},
        {"extended 25", with(kConfigured, {{mode, idle}, {extended, "25"}}),
         {"   Surface Scan Delay: 2 secs\n   Surface Scan Mode: Idle"}, {}},
        {"extended 5", with(kConfigured, {{mode, idle}, {extended, "5"}}),
         {"   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled"}, {}},
        {"extended 100", with(kConfigured, {{mode, idle}, {extended, "100"}}),
         {"   Surface Scan Delay: 10 secs\n   Surface Scan Mode: Idle"}, {}},
        {"plain 00", with(kConfigured, {{mode, idle}, {plain, "00"}}),
         {"   Surface Scan Delay: 00 secs\n   Surface Scan Mode: Idle"}, {}},
        {"plain 0", with(kConfigured, {{mode, idle}, {plain, "0"}}),
         {"   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled"}, {}},
        {"high", with(kConfigured, {{mode, "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"}, {plain, "3"}}),
         {"   Surface Scan Delay: Not Available\n   Surface Scan Mode: High"}, {}},
        {"no logical drives", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}, {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_8"}},
         {}, {"Surface Scan", "Queue Depth"}},
        {"tuning lines",
         with(kConfigured, {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE"},
                            {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "2"},
                            {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "4"},
                            {"ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "64"}}),
         {"   Parallel Surface Scan Supported: Yes\n   Current Parallel Surface Scan Count: 2\n"
          "   Max Parallel Surface Scan Count: 4",
          "   Write Cache Bypass Threshold Size: 1024 KiB"},
         {}},
        {"parallel scan not supported",
         with(kConfigured, {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"},
                            {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "2"}}),
         {"   Parallel Surface Scan Supported: No"}, {"Current Parallel"}},
    });
}

TEST_F(ControllerDetailTest, PolicyRunNeedsRaidModeWithoutPendingChange) {
    // These attributes contain no controller mode, and the first case shows that a missing mode is
    // treated like RAID mode.
    const Attributes policies = {
        {"ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE"},
        {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING", "ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE"},
        {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_ENABLED"},
        {"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI"},
        {"ATTR_NAME_POST_PROMPT_TIMEOUT", "15"}};
    // The last case is in RAID mode now but has HBA mode switched on for later, and that alone
    // removes the policy lines. Testing the current mode by itself would keep them.
    run({
        {"raid mode", policies, {"   Wait for Cache Room: Enabled", "   Post Prompt Timeout: 15 secs"},
         {"Raid1 Write Buffering"}},
        {"hba mode", with(policies, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}), {},
         {"Wait for Cache Room", "Post Prompt"}},
        {"hba pending",
         with(policies, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
                         {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}),
         {}, {"Wait for Cache Room", "Post Prompt"}},
    });
}

TEST_F(ControllerDetailTest, CacheLines) {
    // Sizes are stored in KB and shown divided by 1048576 with one decimal: 2097152 gives 2.0, and
    // 0 is still printed as 0.0. The ratio and size lines disappear when the count of logical
    // drives with cached data is 0.
    const Attributes cached = with(kConfigured, {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
                                                 {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"},
                                                 {"ATTR_NAME_CACHE_SIZE_READ_KB", "2097152"},
                                                 {"ATTR_NAME_CACHE_SIZE_WRITE_KB", "0"}});
    // Each kind of drive has its own support attribute, and the one for unconfigured drives is
    // left out on purpose of the case: its policy value is set, yet no line may appear for it.
    // Once policies are supported, they replace the single drive write cache line.
    const Attributes policies = {
        {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"},
        {"ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED", "ATTR_VALUE_DWC_POLICY_SUPPORTS_CONFIGURED_TRUE"},
        {"ATTR_NAME_DWC_POLICY_SUPPORTS_HBA", "ATTR_VALUE_DWC_POLICY_SUPPORTS_HBA_TRUE"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_ENABLE"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", "ATTR_VALUE_DWC_POLICY_DWC_DISABLE"},
        {"ATTR_NAME_DWC_POLICY_SAS_HDD_HBA", "ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"},
        {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}};
    // The split cache case has no logical drives and still prints its read size, but no ratio. The
    // memory size gets another label depending on the adapter type: 4194304 KB reads 4.0 under
    // either one.
    run({
        {"ratio and sizes", with(cached, {{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "2"}}),
         {"   Cache Ratio: 25% Read / 75% Write\n   Read Cache Size: 2.0\n   Write Cache Size: 0.0"}, {}},
        {"no cached drives", with(cached, {{"ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT", "0"}}), {},
         {"Cache Ratio", "Read Cache Size"}},
        {"split cache unconfigured",
         {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MDL038"},
          {"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"},
          {"ATTR_NAME_CACHE_SIZE_READ_KB", "1048576"}},
         {"   Read Cache Size: 1.0"}, {"Cache Ratio"}},
        {"write cache policies in place of the single line", policies,
         {"   Configured Drive Write Cache Policy: Enable\n   HBA Drive Write Cache Policy: Unchanged"},
         {"Drive Write Cache: ", "Unconfigured Drive"}},
        {"single drive write cache line", {{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"}},
         {"   Drive Write Cache: Disabled"}, {}},
        {"memory label of a KorHBA adapter",
         {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA"},
          {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "4194304"}},
         {"   Controller Memory Size: 4.0"}, {"Total Cache Size"}},
        {"memory label of a controller", {{"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "4194304"}},
         {"   Total Cache Size: 4.0"}, {}},
        {"disable reason with its prefix",
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
          {"ATTR_NAME_CACHE_STATE_DISABLE_CODE", "7"}},
         {"   Cache Disable Reason: Temporary disable condition. 7"}, {}},
    });
}

TEST_F(ControllerDetailTest, BackupPowerOfEachControllerKindDevice) {
    // A count of 0 still prints the count and the status, but no power source line.
    DevicePtr c = controller({{"ATTR_NAME_BATTERY_PACK_COUNT", "0"},
                              {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}});
    // The failed batteries are a list of positions counted from zero, printed from one: 0 and 2
    // become Battery 1 and Battery 3, each on its own line.
    Common::list<Core::AttributeValue> failed;
    failed.push_back(Core::AttributeValue("0"));
    failed.push_back(Core::AttributeValue("2"));
    // A second device of the controller kind below the first. The backup power section is printed
    // for the outer one and then for this one, and the installed attribute makes its source read
    // Capacitors.
    DevicePtr inner = make(Types::CONTROLLER, {{"ATTR_NAME_NOBRISK_INSTALLED", "ATTR_VALUE_NOBRISK_INSTALLED_TRUE"},
                                               {"ATTR_NAME_BATTERY_PACK_COUNT", "1"},
                                               {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"}},
                           c);
    inner->Receive(Core::Attribute("ATTR_NAME_BATTERY_FAILED_LIST", Core::AttributeValue(failed)));
    // The lines are joined into one entry, so the check fixes the order of the two devices as
    // well: everything of the outer controller comes before the inner one's source line.
    check({"count 0, then capacitors with failures",
           {},
           {"   Battery/Capacitor Count: 0\n   Battery/Capacitor Status: OK\n"
            "   Cache Backup Power Source: Capacitors\n   Battery/Capacitor Count: 1\n"
            "   Battery/Capacitor Status: Failed (Replace Batteries)\n"
            "   Failed Battery Location: Battery 1\n   Failed Battery Location: Battery 3"},
           {"Source: Batteries"}},
          detail(c));
}

TEST_F(ControllerDetailTest, AdapterPortLines) {
    DevicePtr c = controller({});
    // Two storage boxes with the same cabling status. The warning is given once per box, not once
    // per controller, so the text must occur twice in a row.
    for (int i = 0; i < 2; ++i)
        make(Types::ENCLOSURE,
             {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"}}, c);
    // Compared letter for letter with the printed text, spelling included, so both have to change
    // together.
    const std::string warning =
        "   Redundant I/0 modules of this storage box are not cabled in a recommened configuration.\n";
    EXPECT_NE(detail(c).find(warning + warning), std::string::npos);

    // The split in parentheses is used when both kinds of ports exist; with one kind at zero the
    // line says which kind remains. The I2C address is printed as two hexadecimal digits: 80 is
    // 0x50 and 255 is 0xFF, while 256 keeps just its low byte and reads 0x00. A supported spare
    // mode without a published value falls back to the default text.
    run({
        {"both kinds of ports",
         {{"ATTR_NAME_PORTS", "4"}, {"ATTR_NAME_PORTS_INTERNAL", "2"}, {"ATTR_NAME_PORTS_EXTERNAL", "2"}},
         {"   Number of Ports: 4 (2 Internal / 2 External )"}, {}},
        {"external only",
         {{"ATTR_NAME_PORTS", "2"}, {"ATTR_NAME_PORTS_INTERNAL", "0"}, {"ATTR_NAME_PORTS_EXTERNAL", "2"}},
         {"   Number of Ports: 2 External only"}, {}},
        {"internal only",
         {{"ATTR_NAME_PORTS", "2"}, {"ATTR_NAME_PORTS_INTERNAL", "2"}, {"ATTR_NAME_PORTS_EXTERNAL", "0"}},
         {"   Number of Ports: 2 Internal only"}, {}},
        {"i2c 80", {{"ATTR_NAME_CONTROLLER_I2C_ADDRESS", "80"}}, {"   I2C Address: 0x50"}, {}},
        {"i2c 255", {{"ATTR_NAME_CONTROLLER_I2C_ADDRESS", "255"}}, {"   I2C Address: 0xFF"}, {}},
        {"i2c 256", {{"ATTR_NAME_CONTROLLER_I2C_ADDRESS", "256"}}, {"   I2C Address: 0x00"}, {}},
        {"temperatures",
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "41"}, {"ATTR_NAME_SUPERCAP_TEMPERATURE", "30"}},
         {"   Controller Temperature (C): 41", "   Capacitor Temperature  (C): 30"}, {}},
        {"family without controller temperature",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL"},
          {"ATTR_NAME_CONTROLLER_TEMPERATURE", "41"}},
         {}, {"Controller Temperature"}},
        {"spare activation mode",
         {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"}},
         {"   Spare Activation Mode: Activate on physical drive failure (default)"}, {}},
    });
}

TEST_F(ControllerDetailTest, DriverSsdSupportLineOnlyWithoutTheInstalledProgram) {
    const Attributes driver = {{"ATTR_NAME_DRIVER_NAME", "vekdrv"},
                               {"ATTR_NAME_DRIVER_SUPPORTS_DORVEX", "ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_TRUE"}};
    const std::string line = "   Driver Supports SSD Pathora: True";
    // This run has to come before the file is added, because the added file stays on the host for
    // the rest of the test. HBA mode removes the line even with the program absent.
    run({{"program absent", driver, {"   Driver Name: vekdrv", line}, {}},
         {"hba mode", with(driver, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}), {}, {line}},
         {"no driver support", {{"ATTR_NAME_DRIVER_NAME", "vekdrv"}}, {"   Driver Name: vekdrv"}, {"SSD Pathora"}}});
    sim.AddDirectory("/opt/vektrix/vekcli/bin", 0755);
    // The file is empty, so its presence and not its content decides. With the same attributes as
    // in the first run, the driver name stays and the support line goes.
    sim.AddFile(kInstallPath, "", 0755);
    run({{"program readable", driver, {"   Driver Name: vekdrv"}, {line}}});
}

TEST_F(ControllerDetailTest, EncryptionGates) {
    // A local setup with encryption on and nobody logged in. The one-button value is FALSE here;
    // the express case appends TRUE, which wins because it is set later.
    const Attributes enabled = {
        {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
        {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE"},
        {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_VOLUMES_FALSE"}};
    // Adds a remote key manager, a controller password and three key statuses in different states.
    // Only the one still marked as requested leads to the connectivity message; the obtained one
    // and the one that does not apply stay silent.
    const Attributes remote = with(enabled, {
        {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
        {"ATTR_NAME_ENCRYPTION_KEK_MODE", "ATTR_VALUE_ENCRYPTION_KEK_MODE_REMOTE"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED"}});
    // HBA mode hides the whole section, while a controller with nothing published still says Not
    // Set. The entry that begins with a line end requires an empty line before the remote message.
    // In the last case the suspended password keeps the line but drops its tail, which the
    // whole-line match makes sure of.
    run({
        {"not set", {}, {"   Encryption: Not Set"}, {"Express Local"}},
        {"hba mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, {}, {"Encryption"}},
        {"express mode",
         with(enabled, {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}),
         {"   Encryption: Enabled", "   Express Local Encryption: True"}, {"Login Status"}},
        {"not logged in", enabled,
         {"   Encryption Login Status: Not Logged In", "   Encrytption Has Suspended Volumes: false"}, {}},
        {"key manager tail and remote message", remote,
         {"   Encryption Controller Password: Set - Using Key Manager Authentication",
          "\n   Encryption Initial Master Key Controller Key Status cannot be obtained. Please verify the network "
          "connectivity to the Remote Key Manager is setup correctly."},
         {"Reset Status cannot"}},
        {"suspended controller password drops the tail",
         with(remote, {{"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD",
                        "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}}),
         {"   Encryption Controller Password: Set"}, {"Key Manager Authentication"}},
    });
}

TEST_F(ControllerDetailTest, PciLines) {
    // Bus and device are two upper-case hexadecimal digits and the function is one lower-case
    // digit: 129, 31 and 12 give 81:1F.c. A domain of 0 counts as published and prints as 0000,
    // but a domain cannot stand in for a missing function number. The data rate is a per-lane
    // value times the width, here 985 times 8 for 7880 MB/s, and reads Unknown for an unknown
    // generation or width 0.
    run({
        {"without domain", {{"ATTR_NAME_PCI_BUS", "129"}, {"ATTR_NAME_PCI_DEVICE", "31"}, {"ATTR_NAME_PCI_FUNCTION", "12"}},
         {"   PCI Address (Bus:Device.Function): 81:1F.c"}, {}},
        {"with domain",
         {{"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "0"},
          {"ATTR_NAME_PCI_DOMAIN", "0"}},
         {"   PCI Address (Domain:Bus:Device.Function): 0000:0B:00.0"}, {}},
        {"domain without function", {{"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DOMAIN", "0"}}, {}, {"PCI Address"}},
        {"gen3 x8", {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}, {"ATTR_NAME_PCIE_WIDTH", "8"}},
         {"   Negotiated PCIe Data Rate: PCIe 3.0 x8 (7880 MB/s)"}, {}},
        {"unknown generation", {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_UNKNOWN"}, {"ATTR_NAME_PCIE_WIDTH", "4"}},
         {"   Negotiated PCIe Data Rate: PCIe Unknown x4 (Unknown MB/s)"}, {}},
        {"width 0", {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN2"}, {"ATTR_NAME_PCIE_WIDTH", "0"}},
         {"   Negotiated PCIe Data Rate: PCIe 2.0 x0 (Unknown MB/s)"}, {}},
    });
}

TEST_F(ControllerDetailTest, ModePowerAndSanitizeLines) {
    // A pending power mode is shown when the two modes differ, and the reboot line when the
    // warning asks for one. The sanitize lock needs its support attribute, and its pending value
    // needs the changed flag as well.
    run({
        {"KorHBA adapter in RAID mode",
         {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA"},
          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"}},
         {"   Controller Mode: RAID Mode"}, {"Reboot"}},
        {"other adapter in RAID mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"}},
         {"   Controller Mode: RAID"}, {}},
        {"power modes differ",
         {{"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_LOW"},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_PERFORMANT"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"}},
         {"   Current Power Mode: MinPower\n   Pending Power Mode: MaxPerformance\n"
          "   Power Mode Status: A new power mode was configured.\n"
          "   Power Mode Reboot Required: A reboot will enhance the controller's performance."},
         {}},
        {"power modes equal",
         {{"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_LOW"},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_LOW"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}},
         {"   Current Power Mode: MinPower"}, {"Pending Power Mode", "Power Mode Reboot"}},
        {"sanitize lock",
         {{"ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_TRUE"},
          {"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
          {"ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE"},
          {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE"}},
         {"   Sanitize Lock: Freeze\n   Pending Sanitize Lock: Anti-Freeze"}, {}},
        {"sanitize lock not supported", {{"ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"}}, {},
         {"Sanitize Lock"}},
    });
}

TEST_F(ControllerDetailTest, ModeRebootLineNeedsThePortModeOperation) {
    const Attributes modes = {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"},
                              {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}};
    // The reboot line is tied to an operation the controller offers. The device is therefore built
    // with that operation first and then given its modes through controller().
    DevicePtr c = controller(modes, offering(Types::CONTROLLER, stub("OPERATION_WRITE_SET_PORT_MODE"), {}, root()));
    check({"pending HBA", {}, {"   Controller Mode Reboot: Required"}, {}}, detail(c));
    // Current and pending mode are equal here, so the line is still printed but reads Not
    // Required. The difference between the modes decides the wording, the operation decides
    // whether there is a line.
    DevicePtr same = controller({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
                                 {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}},
                                offering(Types::CONTROLLER, stub("OPERATION_WRITE_SET_PORT_MODE"), {}, root()));
    check({"same mode", {}, {"   Controller Mode Reboot: Not Required"}, {}}, detail(same));
    // The same modes as in the first check, on a controller without the operation: the line is
    // gone although the pending mode differs.
    check({"without the operation", {}, {}, {"Reboot: "}}, detail(controller(modes)));
}

TEST_F(ControllerDetailTest, SensorsAndBootVolumes) {
    // A boot volume id of 32 zeros prints as None. The second id is one zero shorter, so it does
    // not match that form and is printed as Unknown with its raw text.
    DevicePtr c = controller({{"ATTR_NAME_BMIC_SENSOR_SUPPORTED", "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE"},
                              {"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
                              {"ATTR_NAME_BOOT_VOLUME_PRIMARY", std::string(32, '0')},
                              {"ATTR_NAME_BOOT_VOLUME_SECONDARY", std::string(31, '0')},
                              {"ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"}});
    // Sensors are child devices of the controller and are found by their type. Their details are
    // indented one level deeper than the sensor id.
    make("ATTR_VALUE_TYPE_SENSOR",
         {{"ATTR_NAME_SENSOR_ID", "0"},
          {"ATTR_NAME_SENSOR_LOCATION", "ATTR_VALUE_SENSOR_LOCATION_ASIC"},
          {"ATTR_NAME_SENSOR_CURRENT_VALUE", "45"}},
         c);
    // The boot controller attribute is set to true, yet in this online view no line for it may
    // appear.
    check({"online",
           {},
           {"   Sensor ID: 0\n      Location: ASIC\n      Current Value (C): 45",
            "   Primary Boot Volume: None\n   Secondary Boot Volume: Unknown (" + std::string(31, '0') + ")"},
           {"Boot Controller"}},
          detail(c));
}

TEST_F(ControllerDetailTest, DebugTokenAndScanDuration) {
    const Attributes supported = {{"ATTR_NAME_DEBUG_TOKEN_SUPPORTED", "ATTR_VALUE_DEBUG_TOKEN_SUPPORTED_TRUE"}};
    struct TokenCase {
        const char* what;
        // When false, the controller gets an operation with another name, so the support attribute
        // is present but the request cannot be carried out.
        bool offered;
        Attributes attributes;
        bool succeed;
        std::string expected;
    } cases[] = {
        {"printed as returned", true, supported, true, " AB12 \n"},
        {"support attribute missing", true, {}, true,
         "\nError: This operation is not applicable to the selected controller.\n\n"},
        {"operation not offered", false, supported, true,
         "\nError: This operation is not applicable to the selected controller.\n\n"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The returned token has a blank on each side, so the expected text fails if the printer
        // trims it.
        AnsweringPtr read(new AnsweringOperation(c.offered ? "OPERATION_READ_DEBUG_LOG" : "OPERATION_OTHER",
                                                 {{"ATTR_NAME_DEBUG_TOKEN", " AB12 "}}, c.succeed));
        DevicePtr device = controller(c.attributes, DevicePtr(new AnsweringController(read)));
        const std::size_t from = printed().size();
        op().PrintDebugTokenInfo(device);
        EXPECT_EQ(printed().substr(from), c.expected);
        // Only the successful text begins with a blank, since the error texts begin with a line
        // end. That first character tells whether the operation should have run: once on success,
        // and not at all when the request is refused.
        EXPECT_EQ(read->runs, c.expected[0] == ' ' ? 1 : 0);
        // If the operation ran, it must have been asked for the debug token and not for some other
        // kind of log.
        EXPECT_EQ(read->tokenAsked, read->runs == 1);
    }
    // Here support and operation are both present but the read itself fails. That leads to another
    // message than the refusals above and sets the error code.
    AnsweringPtr failing(new AnsweringOperation("OPERATION_READ_DEBUG_LOG", {}, false));
    // The code is static and may still hold the value from a refused case above, so it is cleared
    // to make the 1 below belong to this call.
    CError::m_nErrorCode = 0;
    op().PrintDebugTokenInfo(controller(supported, DevicePtr(new AnsweringController(failing))));
    EXPECT_NE(printed().find("This operation is not supported with the current configuration."), std::string::npos);
    EXPECT_EQ(CError::m_nErrorCode, 1);

    std::size_t from = printed().size();
    op().PrintExpanderMinimumScanDuration(controller(
        {{"ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED", "ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE"},
         {"ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", "12"}}));
    EXPECT_EQ(printed().substr(from), "Expander Minimum Scan Duration: 12 second(s)\n\n");
    from = printed().size();
    // Without the support attribute the duration is replaced by an error, wrapped over two lines
    // with the second one indented.
    op().PrintExpanderMinimumScanDuration(controller({}));
    EXPECT_EQ(printed().substr(from),
              "\nError: Modifying the expander minimum scan duration is not supported on this\n       controller.\n\n");
}

// Blanks print as returned; a field's NUL padding must not swallow its line
// end and run the next field onto the same line.
TEST_F(ControllerDetailTest, ManufacturingDataFormatsPaddingDoesNotRunLinesTogether) {
    // The length is passed explicitly because a string built from the literal alone would end at
    // the first NUL and lose the padding under test: one blank, SN1, one blank and three NULs make
    // 8.
    const Attributes answer = {{"ATTR_NAME_MANUFACTURING_SERIAL_NUMBER", std::string(" SN1 \0\0\0", 8)},
                               {"ATTR_NAME_MANUFACTURING_PART_NUMBER", std::string("PN1\0\0", 5)},
                               {"ATTR_NAME_MANUFACTURING_1_WWID", "50000"},
                               {"ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER", "SN2"}};
    // All cases receive the same answer, so the format alone selects what is printed: the default
    // takes the plain fields and the other format those with the 1 in their names. With no format
    // just the closing empty line is left, and a failed read prints not even that.
    struct FormatCase {
        const char* what;
        const char* format;  // nullptr: no format attribute
        bool succeed;
        std::string expected;
    } cases[] = {
        {"default", "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT", true,
         "   Serial Number:  SN1 \n   Part Number: PN1\n\n"},
        {"oem1", "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1", true,
         "   WWID: 50000\n   Serial Number: SN2\n\n"},
        {"no format", nullptr, true, "\n"},
        {"failed read", "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT", false, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringPtr read(new AnsweringOperation("OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA", answer, c.succeed));
        Attributes attributes;
        // Leaves the attribute off altogether for the case without a format, instead of setting an
        // empty one.
        if (c.format)
            attributes.push_back({"ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT", c.format});
        DevicePtr device = controller(attributes, DevicePtr(new AnsweringController(read)));
        const std::size_t from = printed().size();
        op().PrintManufacturingData(device);
        EXPECT_EQ(printed().substr(from), c.expected);
        // The read is performed exactly once in each case, even without a format, so the format is
        // not a condition for asking the controller.
        EXPECT_EQ(read->runs, 1);
    }
    const std::size_t from = printed().size();
    // A device of another kind is turned away with an error that names the required target.
    op().PrintManufacturingData(make(Types::LOGICAL_DRIVE, {}, root()));
    EXPECT_EQ(printed().substr(from), "\nError: The specified target must be a controller.\n\n");
}

TEST_F(ControllerDetailTest, OutOfBandView) {
    // The active side is complete and the pending side has an unknown interface. An unknown
    // interface prints just its own line, so the pending address 5 must not appear, while the
    // active address 222 is shown as 0xDE.
    DevicePtr c = controller({{"ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED", "ATTR_VALUE_OOB_MESSAGING_INTERFACE_SUPPORTED_TRUE"},
                              {"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI"},
                              {"ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED_100KHZ"},
                              {"ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING", "ATTR_VALUE_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING_FALSE"},
                              {"ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "222"},
                              {"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_UNKNOWN"},
                              {"ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS", "5"}});
    op().PrintOOBInfo(c);
    // Nothing was printed earlier in this test, so the full text can be compared. The comparison
    // ends right after the pending interface, which is what proves that the pending address was
    // left out.
    EXPECT_EQ(printed(), "Active Configuration:\n\n"
                         "      Out of Band Active Interface: PBSI\n"
                         "      Active PBSI Clock Speed: 100KHZ\n"
                         "      Active PBSI Clock Stretching: False\n"
                         "      I2C Active Slave Address: 0xDE\n\n"
                         "Pending Configuration:\n\n"
                         "      Out of Band Pending Interface: Unknown\n");
    // The text of the first view is still in the printer, so this step searches for the message
    // instead of comparing everything.
    op().PrintOOBInfo(controller({}));
    EXPECT_NE(printed().find("Error: Out-of-band message interface switching is not supported on this"),
              std::string::npos);
}

} // namespace
