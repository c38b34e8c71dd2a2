// The special show views over hand-built trees: drive controller
// information and the capability switch around each controller, firmware
// activation readiness verdicts, and erase pattern options and filters.

#include <gtest/gtest.h>

#include "cli/commands/SpecialShowNames.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace S = ShowNames;

// Calls the engine's special show paths on hand-built devices and checks the printed text together
// with what was asked of each device. The SpecialShow fixture builds a root whose recorded mask
// operation flips gSwitch, and an Engine that toggles capabilities on that root. Controllers note
// gSwitch when they are re-enumerated, so a test can compare the order of switching and reading.
// Tests fill the target and parameter lists directly, run ExecuteShowCommand and read the output;
// ErasePatterns also reads the target list afterwards, because the command narrows it in place.
const char* const kEnable = "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE";
const char* const kDisable = "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_DISABLE";

// The switch a stand-in root keeps, and the controllers that look at it
// when they are re-enumerated.
bool gSwitch = false;

class WatchingController : public OperationDevice {
public:
    WatchingController() : OperationDevice(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {}
    Core::OperationReturnList Reenumerate(const ReenumeratePredicate& predicate) override {
        // Noted before the base class does its work, so each entry is the switch as the call
        // arrived; an empty list means the controller was not re-enumerated.
        seen.push_back(gSwitch);
        return OperationDevice::Reenumerate(predicate);
    }
    std::vector<bool> seen;
};

// An engine whose capability switches belong to a stand-in root.
class Engine : public StorageCLI {
public:
    Engine(CLIPrinter& printer, StorageUTILS* utils, DevicePtr root) : StorageCLI(printer, utils), m_root(root) {}

protected:
    DevicePtr browsingRoot() const override { return m_root; }

private:
    DevicePtr m_root;
};

class SpecialShow : public FacadeTest {
protected:
    SpecialShow() : utils(printer, false) {
        // The switch lives outside the fixture and would otherwise keep the value left by an
        // earlier test in the same process.
        gSwitch = false;
        root = device("ATTR_VALUE_TYPE_ROOT");
        mask = ops(root).offer(S::OPERATION_WRITE_SET_CAPABILITY_MASK);
        // Runs when the operation is performed. Words other than the enable and disable values
        // leave the switch as it was, so an untranslated word such as "maybe" is recorded without
        // changing it.
        mask->effect = [](const ArgumentTexts& arguments) {
            for (const auto& argument : arguments)
                if (argument.first == S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO)
                    gSwitch = argument.second == kEnable ? true : argument.second == kDisable ? false : gSwitch;
        };
        // Made last because the constructor takes root, which is set only in this body; holding
        // engine by pointer allows the delay.
        engine.reset(new Engine(printer, &utils, root));
    }

    void target(const DevicePtr& device) { utils.m_targetList.push_back(StorageUTILS::Target(device, false)); }
    // Goes straight into the parameter list without a typed command line, which is why the texts
    // expected for a further parameter show an empty one.
    void parameter(const std::string& name, const std::string& value = "") {
        utils.m_paramList.push_back(Common::pair<std::string, std::string>(name, value));
    }
    // In the slot the serial's last digit names; without the serial when
    // asked.
    DevicePtr controller(const std::string& serial, bool withSerial = true) {
        // The serial must not be empty: its last character becomes the slot, so SERIAL-B2 sits in
        // slot 2 even when the serial attribute is left off.
        DevicePtr made(new WatchingController());
        if (withSerial)
            set(made, N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, serial);
        set(made, TargetNames::ATTR_NAME_SLOT, serial.substr(serial.size() - 1));
        set(made, "ATTR_NAME_CONTROLLER_NAME", "Stand-in RAID");
        return made;
    }
    DevicePtr drive(const DevicePtr& parent, const std::string& bay, const std::string& role,
                    const std::string& creator = "") {
        DevicePtr made = device(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, bay},
                                 {N::ATTR_NAME_DRIVE_TYPE, role}},
                                parent);
        if (!creator.empty())
            set(made, S::ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER, creator);
        return made;
    }
    static std::vector<bool> seen(const DevicePtr& controller) {
        return dynamic_cast<WatchingController*>(controller.get())->seen;
    }
    // Joins the runs into one list in the order performed, so an on and off pair for each of two
    // controllers reads as four words.
    std::vector<std::string> switchWords() {
        std::vector<std::string> words;
        for (const ArgumentTexts& run : mask->runs)
            for (const auto& argument : run)
                words.push_back(argument.second);
        return words;
    }

    StorageUTILS utils;
    DevicePtr root;
    RecordingPtr mask;
    std::unique_ptr<Engine> engine;
};

// No call is skipped as redundant: two "on" words send the enable value twice. "maybe" reaches the
// operation unchanged.
TEST_F(SpecialShow, CapabilityToggleTranslatesTheWordAndPassesOthersOn) {
    engine->ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "on");
    engine->ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "on");
    EXPECT_TRUE(gSwitch);
    engine->ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "maybe");
    EXPECT_TRUE(gSwitch);
    engine->ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "off");
    EXPECT_FALSE(gSwitch);
    EXPECT_EQ(switchWords(), (std::vector<std::string>{kEnable, kEnable, "maybe", kDisable}));
    EXPECT_EQ(printed(), "");

    // A root without the operation: nothing happens, nothing is printed.
    Engine bare(printer, &utils, device("ATTR_VALUE_TYPE_ROOT"));
    // gSwitch is false from the "off" above, so an "on" that reached the first root would show.
    bare.ToggleCapabilityMask(S::ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO, "on");
    EXPECT_FALSE(gSwitch);
    EXPECT_EQ(printed(), "");
}

TEST_F(SpecialShow, DriveControllerInfoSwitchesOnForEachControllerAndOffAfterIt) {
    DevicePtr first = controller("SERIAL-A1");
    DevicePtr listed = drive(first, "1", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, "SERIAL-Z9");
    // Without a creating serial this drive gets no line in the expected text; the second
    // controller likewise prints only its name, as it has no serial.
    drive(first, "2", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    DevicePtr second = controller("SERIAL-B2", false);
    target(first);
    target(second);
    parameter("pdctrlinfo");
    engine->ExecuteShowCommand();

    EXPECT_EQ(seen(first), std::vector<bool>{true});
    EXPECT_EQ(seen(second), std::vector<bool>{true});
    EXPECT_FALSE(gSwitch);
    // One pair per controller, not one around both: the switch is off again before the second
    // controller, which therefore needs its own enable to see it on.
    EXPECT_EQ(switchWords(), (std::vector<std::string>{kEnable, kDisable, kEnable, kDisable}));
    EXPECT_EQ(printed(), CMFacade::deviceName(first, 0) + " Controller Serial Number: SERIAL-A1\n" + "   " +
                             CMFacade::deviceName(listed, 0) + " Creating Controller Serial Number: SERIAL-Z9\n\n" +
                             CMFacade::deviceName(second, 0) + "\n\n");
}

TEST_F(SpecialShow, DriveControllerInfoRefusals) {
    struct Case {
        const char* name;
        bool logicalDriveTarget;
        bool extraParameter;
        std::string expected;
    };
    const Case cases[] = {
        {"a logical drive among the targets", true, false, errorBlock("The specified target must be a controller.")},
        {"a further parameter", false, true,
         "\nCommand Line Entered: \n   \n" + errorBlock("\"detail\"  See help for usage.")},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so output and both lists are emptied here. The mask's runs
        // are not, which lets the check at the end cover the earlier cases too.
        out.Clear();
        utils.m_targetList.clear();
        utils.m_paramList.clear();
        DevicePtr ctrl = controller("SERIAL-C3");
        target(ctrl);
        // Comes after a valid controller, so the check has to look at the whole target list before
        // the first one is served.
        if (c.logicalDriveTarget)
            target(device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        parameter("pdctrlinfo");
        if (c.extraParameter)
            parameter("detail");
        engine->ExecuteShowCommand();
        EXPECT_EQ(printed(), c.expected) << c.name;
        EXPECT_TRUE(seen(ctrl).empty()) << c.name;
        EXPECT_TRUE(mask->runs.empty()) << c.name;
    }
}

// Firmware activation readiness: one verdict, in the order of the checks.
TEST_F(SpecialShow, ActivationReadinessVerdictsInOrder) {
    const std::string verdict = "Configuration Allows Online Firmware Activation: ";
    // A successful return that still carries reasons: the verdict depends on the reason list, not
    // on the status alone. The texts are printed in the order pushed here, joined by a comma.
    Core::OperationReturn reasons(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Common::list<Core::AttributeValue> listed;
    listed.push_back(Core::AttributeValue("ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG"));
    listed.push_back(Core::AttributeValue("ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_ENABLED"));
    reasons.Receive(Core::Attribute(S::ATTR_NAME_VALIDATE_FAILURE_REASON, Core::AttributeValue(listed)));
    struct Case {
        const char* name;
        bool supported;
        bool enabled;
        bool offered;
        Core::OperationReturn answer;
        std::string expected;
    };
    // The support check outranks the rest: the first row has the enabled attribute and an offered
    // operation, yet only the missing support is named. With support but no enabled attribute the
    // driver message appears. A failure for a running activation still gives a verdict, while the
    // plain failure expects the generic text in its place.
    const Case cases[] = {
        {"neither capability", false, true, true, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"),
         verdict + "False; Firmware does not support Online Firmware Activation\n"},
        {"driver missing", true, false, true, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"),
         verdict + "False; Required driver is not loaded\n"},
        {"no reasons", true, true, true, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"), verdict + "True\n"},
        {"two reasons in return order", true, true, true, reasons,
         verdict + "False; Current logical configuration is not supported, Online Firmware Activation is not "
                   "enabled on this firmware\n"},
        {"activation running", true, true, true, failure(S::ATTR_VALUE_OPERATION_FAILURE_REASON_OFA_RUNNING),
         verdict + "False; Online Firmware Activation is running or pending on this controller. Most operations "
                   "are not available during this time.\n\n"},
        {"other failure", true, true, true, failure(), kGenericFailure},
    };
    for (const Case& c : cases) {
        out.Clear();
        utils.m_targetList.clear();
        DevicePtr ctrl = device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                {{S::ATTR_NAME_FIRMWARE_VERSION_PENDING, "9.87"}});
        if (c.supported)
            set(ctrl, S::ATTR_NAME_CONTROLLER_OFA_SUPPORTED, "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE");
        if (c.enabled)
            set(ctrl, DetailNames::ATTR_NAME_CONTROLLER_OFA_ENABLED, "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE");
        RecordingPtr flash;
        if (c.offered) {
            // Each row offers the operation, so flash is set by the time its runs are counted
            // below.
            flash = ops(ctrl).offer(S::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
            flash->answer = c.answer;
        }
        target(ctrl);
        parameter("ofaready");
        engine->ExecuteShowCommand();
        EXPECT_EQ(printed(), "Validated Firmware Version: 9.87\n" + c.expected) << c.name;
        // The first two rows expect no run although the operation is offered: the request is sent
        // only when both attributes hold.
        const bool validated = c.supported && c.enabled;
        ASSERT_EQ(flash->runs.size(), validated ? 1u : 0u) << c.name;
        if (validated) {
            EXPECT_EQ(flash->runs[0], (ArgumentTexts{{S::ATTR_NAME_CMD, S::ATTR_VALUE_CMD_OFA_VALIDATE}})) << c.name;
        }
    }
}

TEST_F(SpecialShow, ActivationReadinessRefusals) {
    target(device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    parameter("ofaready");
    engine->ExecuteShowCommand();
    EXPECT_EQ(printed(), errorBlock("The specified target must be a controller."));

    out.Clear();
    utils.m_targetList.clear();
    DevicePtr ctrl = device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    target(ctrl);
    // The option takes no value, so "1" is refused; the message repeats the option's name but not
    // the value.
    parameter("ofaready", "1");
    engine->ExecuteShowCommand();
    EXPECT_EQ(printed(), errorBlock("Invalid parameters. ofaready "));
}

// Erase patterns: the words and lists first, then the drives that qualify.
class ErasePatterns : public SpecialShow {
protected:
    // An unassigned or array drive whose erase operation offers the patterns.
    DevicePtr eraseDrive(const std::string& bay, const std::string& role, std::initializer_list<const char*> patterns,
                         bool unrestricted = false) {
        // The first call makes the controller and hands it to the root; later calls reuse it, so
        // the drives of one test share a parent.
        if (!owner) {
            owner = controller("SERIAL-E5");
            root->receive(owner);
        }
        DevicePtr made = drive(owner, bay, role);
        CapabilityPtr tree = capRoot();
        CapabilityPtr values = add(tree, classOf(S::ATTR_NAME_ERASE_PATTERN));
        for (const char* pattern : patterns)
            add(values, instance(pattern));
        ops(made).offer(N::OPERATION_WRITE_ERASE_DRIVE, tree);
        if (unrestricted)
            set(made, S::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED, S::ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE);
        // Drives become targets in the order they are made, and kept() returns the survivors in
        // that order.
        target(made);
        return made;
    }
    // Without an "unrestricted" value the parameter is not given.
    void run(const std::string& pattern, const char* unrestricted = nullptr) {
        // The targets stay as they are: a second run starts from what the first one left, so a
        // test that wants a new set empties the list itself.
        out.Clear();
        utils.m_paramList.clear();
        parameter("erasepattern", pattern);
        // A null pointer omits the parameter, while an empty string adds it without a value; the
        // command treats the two alike.
        if (unrestricted != nullptr)
            parameter("unrestricted", unrestricted);
        engine->ExecuteShowCommand();
    }
    DevicePtr owner;
    std::vector<DevicePtr> kept() {
        std::vector<DevicePtr> devices;
        for (const StorageUTILS::Target& t : utils.m_targetList)
            devices.push_back(t.first);
        return devices;
    }
};

const char* const kPatternList =
    "Available options are:\n   overwrite\n   block\n   crypto\n   random_random_zero\n   random_zero\n   zero\n";
const char* const kOnOffList = "Available options are:\n   on\n   off\n";

TEST_F(ErasePatterns, WordsAndOptionLists) {
    eraseDrive("1", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_2"});
    struct Case {
        const char* pattern;
        const char* unrestricted;
        std::string expected;
    };
    const std::string badPattern = errorBlock("Invalid parameters. erasepattern ") + kPatternList;
    // The words are case-sensitive, so "ZERO" and "On" are errors, each followed by the list of
    // valid words. A question mark for the pattern is answered with the list even beside an
    // invalid "unrestricted" word.
    const Case cases[] = {
        {"?", nullptr, kPatternList},
        {"?", "sometimes", kPatternList},
        {"ZERO", nullptr, badPattern},
        {"", nullptr, badPattern},
        {"zero", "?", kOnOffList},
        {"zero", "On", errorBlock("Invalid parameters. unrestricted ") + kOnOffList},
    };
    for (const Case& c : cases) {
        run(c.pattern, c.unrestricted);
        EXPECT_EQ(printed(), c.expected) << c.pattern;
        EXPECT_EQ(kept().size(), 1u) << c.pattern;
    }
}

// Drive 2 lacks the zero pattern, drive 3 offers it but has the data role, and the logical drive
// is not a physical one; these three drop out without an error. Drive 4 stays although the pattern
// is second in its list.
TEST_F(ErasePatterns, OnlyUnassignedDrivesOfferingThePatternRemain) {
    DevicePtr zeroing = eraseDrive("1", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_2"});
    eraseDrive("2", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"});
    eraseDrive("3", "ATTR_VALUE_DRIVE_TYPE_DATA", {"ATTR_VALUE_ERASE_PATTERN_2"});
    DevicePtr later = eraseDrive("4", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                                 {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "ATTR_VALUE_ERASE_PATTERN_2"});
    target(device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    // An empty "unrestricted" counts as not given.
    run("zero", "");
    EXPECT_EQ(kept(), (std::vector<DevicePtr>{zeroing, later}));
    EXPECT_EQ(CError::errorCode(), 0);
}

// Two kinds of empty result are told apart. With no unassigned drive offering the pattern there is
// an error; when one does and merely lacks the unrestricted support asked for, the list ends up
// empty, with nothing printed and code 0.
TEST_F(ErasePatterns, NoQualifyingDriveIsAnErrorButNoUnrestrictedOneIsNot) {
    eraseDrive("1", "ATTR_VALUE_DRIVE_TYPE_DATA", {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"});
    run("crypto");
    EXPECT_EQ(printed(), errorBlock("The specified device does not have any supported physical drives."));

    utils.m_targetList.clear();
    // The code is static and the run above ended in an error, so it is cleared before the next
    // check.
    CError::m_nErrorCode = 0;
    eraseDrive("2", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"});
    run("crypto", "on");
    EXPECT_EQ(printed(), "");
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(CError::errorCode(), 0);

    // The run above left no targets, so the two drives made here are the only ones; for the filter
    // they differ just in the unrestricted attribute.
    DevicePtr unrestricted =
        eraseDrive("3", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"}, true);
    eraseDrive("4", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"});
    run("crypto", "on");
    EXPECT_EQ(kept(), std::vector<DevicePtr>{unrestricted});
}

TEST_F(SpecialShow, ManufacturingDataRefusals) {
    target(device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    parameter("manufacturingdata");
    engine->ExecuteShowCommand();
    EXPECT_EQ(printed(), errorBlock("The specified target must be a controller."));

    out.Clear();
    utils.m_targetList.clear();
    // Emptied so that "raid" is the only further parameter; the message names it without its value
    // 5.
    utils.m_paramList.clear();
    target(device(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    parameter("manufacturingdata");
    parameter("raid", "5");
    engine->ExecuteShowCommand();
    EXPECT_EQ(printed(), "\nCommand Line Entered: \n   \n" + errorBlock("\"raid\"  See help for usage."));
}

} // namespace
