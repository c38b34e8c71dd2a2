// The boot volume on the controller-parameters host: the filter's steps on
// the controller, its drives and the root, the candidate tree with the
// present entries marked, and a chosen entry seen by the next run.

#include "tests/config/settings/ParameterHostFixture.h"

#include <string>
#include <vector>

#include "config/settings/ControllerSettingNames.h"
#include "config/settings/WriteSetBootVolume.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"
#include "tests/config/FilterTrees.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef CacheHost::DevicePtr DevicePtr;

// A tree as lines: a class by its attribute name, an instance by its value
// with "*" when current and "+" when default, indented by depth.
void render(const Common::shared_ptr<Core::Capability>& node, const std::string& name, int depth, std::vector<std::string>& out) {
    // Depth first, with a node's line pushed before those of its children, so the output reads
    // from top to bottom like the tree. The node passed in gets no line of its own.
    for (auto c = node->beginChild(); c != node->endChild(); ++c) {
        // A node with an attribute name is a class; one without is an instance, whose value is
        // stored under the name of the class above it. That name comes down through the name
        // parameter.
        const std::string attribute = (*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME);
        const bool isClass = !attribute.empty();
        // Two blanks per level: a volume id below precedence, location and unique id sits at depth
        // 5 and starts after 10 blanks.
        std::string line(2 * depth, ' ');
        if (isClass) {
            line += attribute;
        } else {
            line += (*c)->getValueFor(name);
            // The current mark goes before the default mark, so an instance that is both ends in "
            // * +"; the expected lines rely on that order.
            line += (*c)->hasAttributeAndIs(CAP::ATTR_NAME_CURRENT_VALUE, CAP::ATTR_VALUE_CURRENT_VALUE_TRUE) ? " *" : "";
            line += (*c)->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? " +" : "";
        }
        out.push_back(line);
        // A class hands its own attribute name down for its instances to read. An instance passes
        // on the name it was given, which the classes below it replace with their own.
        render(*c, isClass ? attribute : name, depth + 1, out);
    }
}

const char kNone[] = "00000000000000000000000000000000";
// The ids of the two logical drives on the host, in the order the candidate tree lists them.
const char kFirstVolume[] = "6043502D4D41494E0000000000000001";
const char kSecondVolume[] = "6043502D4D41494E0000000000000002";
// Compared as a whole with the filter's message, so the hyphen without a blank before it has to
// stay.
const char kNotSupported[] = "Boot volume is not supported by the controller- ATTR_NAME_BOOT_VOLUME_SUPPORTED";

// The controller-parameters host with boot volumes supported.
class BootVolumeOnHost : public ParameterHost::OnHost {
protected:
    // Done in the constructor because the tests call start() afterwards, and the controller has to
    // report the bit by the time it is discovered. The |= keeps the flags the host already has.
    BootVolumeOnHost() { scenario.controllers[0].identify.yetMoreFlags |= 1u << 28; }

    // Starts with an empty class name, since the nodes directly below the top are classes and
    // bring their own.
    std::vector<std::string> tree(DevicePtr device) {
        std::vector<std::string> lines;
        render(Operations::WriteSetBootVolume().getCapabilityPtr(device), "", 0, lines);
        return lines;
    }
    // Asks the filter without performing anything, so one test can put many questions to the same
    // devices.
    Core::FilterReturn verdict(DevicePtr device) { return Operations::WriteSetBootVolume().pFilter()->apply(device); }
    // Collects the devices of one type by searching down from the root; the list is empty when
    // there are none, so callers of front() depend on the host having one.
    Core::DeviceList all(const char* type) const {
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(type))));
        Core::DeviceList out;
        finder.find(out, Core::DeviceFinder::DOWN);
        return out;
    }
    DevicePtr volume(const char* id) const {
        return find(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", id);
    }
    // Changes the attribute on the discovered device object, so it stays in force for later steps
    // until a rediscover() replaces the objects.
    static void set(DevicePtr device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    // The candidate tree of one entry, between its precedence line and the next.
    static std::vector<std::string> local(const std::vector<std::string>& lines) {
        std::vector<std::string> ids;
        // Remembers whether the lines being read belong to the local branch; it stays false until
        // the first location line, so the class lines before that are passed over.
        bool inLocal = false;
        for (const std::string& l : lines) {
            // The secondary entry repeats the same candidates, so reading on would list the ids
            // twice.
            if (l.find("ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY") != std::string::npos)
                break;
            // A location value switches the branch on or off: ATTR_VALUE_VOLUME_LOCATION_LOCAL
            // contains "LOCAL", while the REMOTE one does not, as "LOCATION" alone is no match.
            // Within the local branch the class line is skipped and leading blanks are cut, but a
            // trailing " *" is kept.
            if (l.find("ATTR_VALUE_VOLUME_LOCATION_") != std::string::npos)
                inLocal = l.find("LOCAL") != std::string::npos;
            else if (inLocal && l.find("ATTR_NAME_") == std::string::npos)
                ids.push_back(l.substr(l.find_first_not_of(' ')));
        }
        return ids;
    }
};

TEST_F(BootVolumeOnHost, CandidatesByEntryWithThePresentChoiceMarkedInTheNextRun) {
    start();
    // Both precedence entries carry this same subtree. The remote branch has its id class but no
    // ids in it.
    const std::vector<std::string> candidates = {
        "ATTR_NAME_VOLUME_LOCATION",
        "  ATTR_VALUE_VOLUME_LOCATION_LOCAL +",
        "    ATTR_NAME_UNIQUE_ID",
        std::string("      ") + kFirstVolume,
        std::string("      ") + kSecondVolume,
        "  ATTR_VALUE_VOLUME_LOCATION_REMOTE",
        "    ATTR_NAME_UNIQUE_ID",
    };
    std::vector<std::string> expected = {"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY +"};
    for (const std::string& l : candidates)
        expected.push_back("    " + l);
    expected.push_back("  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY");
    for (const std::string& l : candidates)
        expected.push_back("    " + l);
    // Read before any choice is made, so the tree compared next must not hold a current mark.
    EXPECT_EQ(kNone, attribute(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY));
    EXPECT_EQ(expected, tree(controller()));

    // Fatal on failure, since the steps below look for the stored choice.
    ASSERT_TRUE(perform(CAC::OPERATION_WRITE_SET_BOOT_VOLUME, {{Core::DeviceOperation::ACTION_SET,
                                                                {AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, kSecondVolume}}}));
    // Without a new discovery the value could come from the objects the write has touched instead
    // of from the controller.
    rediscover();
    EXPECT_EQ(kSecondVolume, attribute(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY));
    // The mark does not move the chosen volume: it stays second, and the first is still offered
    // without a mark.
    EXPECT_EQ((std::vector<std::string>{kFirstVolume, std::string(kSecondVolume) + " *"}), local(tree(controller())));
    // A logical drive offers the two entries only, its own one current.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY * +",
                                        "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}),
              tree(volume(kSecondVolume)));
    // The other volume keeps the default mark on the primary entry but has no current one, so the
    // mark depends on the volume asked and not on the controller having a choice.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY +",
                                        "  ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY"}),
              tree(volume(kFirstVolume)));
}

// The steps build on one another: each change to the controller, the drive or the arrays stays for
// the later ones, so their order matters.
TEST_F(BootVolumeOnHost, FilterStepsOnTheControllerItsDrivesAndTheRoot) {
    const std::string failed = "All arrays have bad status or are split mirror set backups";
    const std::string raidMode =
        "Setting pdrives as a boot target is not available in RAID mode, individual drives are not visible to the OS.";
    start();
    // A null reason with empty texts stands for an available operation.
    FilterTrees::expectVerdict(verdict(controller()), {nullptr, "", ""}, "configured");
    FilterTrees::expectVerdict(verdict(logicalDrive("1")), {nullptr, "", ""}, "logical drive");
    FilterTrees::expectVerdict(verdict(root), {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Not an array controller or volume", ""},
                               "root");
    // The same drive object is used to the end, so the changes made to it below add up.
    DevicePtr drive = all(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).front();
    FilterTrees::expectVerdict(verdict(drive), {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", raidMode.c_str(), ""}, "drive in RAID mode");
    set(controller(), AC::ATTR_NAME_CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_MIXED");
    // With mixed mode set, the RAID mode refusal no longer applies and the next obstacle shows,
    // that the drive is not exposed to the OS.
    FilterTrees::expectVerdict(verdict(drive),
                               {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_EXPOSED_TO_OS",
                                "The physical drive is not visible to the OS so can't be a boot device.", ""},
                               "hidden drive");
    set(drive, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    FilterTrees::expectVerdict(verdict(drive), {nullptr, "", ""}, "exposed drive");
    // Every array failed: refused, unless mixed mode lets drives boot.
    for (const DevicePtr& array : all(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY))
        set(array, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    // The controller passed at the start of this test; the failed status of its arrays is what
    // turns the verdict.
    FilterTrees::expectVerdict(verdict(controller()), {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", failed.c_str(), ""},
                               "failed arrays");
    set(controller(), AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    FilterTrees::expectVerdict(verdict(controller()), {nullptr, "", ""}, "mixed mode");
    // Not supported: every device kind says why.
    for (const DevicePtr& device : {controller(), logicalDrive("1"), drive}) {
        set(controller(), AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_FALSE");
        // The controller and the drive were available just before, so the missing support alone
        // refuses them; the logical drive gets the same answer although its array is marked
        // failed.
        FilterTrees::expectVerdict(verdict(device), {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", kNotSupported, ""}, "unsupported");
    }
}

// In mixed mode the drives the host sees follow the logical drives; the
// rest are left out, each for its own reason.
TEST_F(BootVolumeOnHost, MixedModeOffersTheDrivesTheHostCanBootFrom) {
    start();
    // The first row is the drive that passes. The others change one property of it each, or give
    // it the empty id, so a missing candidate points to that property.
    const struct {
        const char* id;
        const char* setting;
        const char* value;
        bool offered;
    } cases[] = {
        {"5FE57A0000000001", nullptr, nullptr, true},
        {"5FE57A0000000002", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE", false},
        {"5FE57A0000000003", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", false},
        {"5FE57A0000000004", "ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED", false},
        {"5FE57A0000000005", "ATTR_NAME_BLOCK_SIZE", "4096", false},
        {kNone, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        // Drops the attributes the previous row set on the devices; otherwise a locked or erasing
        // drive would still be so in the next row.
        rediscover();
        set(controller(), AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        set(controller(), "ATTR_NAME_DRIVER_NAME", "qkvraid");
        const Core::DeviceList drives = all(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        // front() on an empty list is undefined, so the test has to stop here when the host has no
        // drives.
        ASSERT_FALSE(drives.empty());
        // Hides all the drives first, so that the one prepared below is the single drive that can
        // join the volumes.
        for (const DevicePtr& d : drives)
            set(d, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE");
        // This compares addresses, not text, which works because the last row holds kNone itself.
        // Other ids have 16 digits and are filled up with 16 zeros to the 32 the tree shows.
        const std::string id = c.id == kNone ? std::string(kNone) : std::string(c.id) + "0000000000000000";
        set(drives.front(), "ATTR_NAME_DRIVE_UNIQUE_ID_LONG", id.c_str());
        set(drives.front(), "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
        // Applied after the drive has been exposed, so the second row can take the exposure back.
        if (c.setting)
            set(drives.front(), c.setting, c.value);
        // The two volumes are expected in each row; a drive that qualifies comes after them.
        std::vector<std::string> expected = {kFirstVolume, kSecondVolume};
        if (c.offered)
            expected.push_back(id);
        EXPECT_EQ(expected, local(tree(controller()))) << c.id << " " << (c.setting ? c.setting : "");
    }
}

} // namespace
