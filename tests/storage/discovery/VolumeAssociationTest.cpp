/*
 * Checks which devices a storage volume or a remote volume is linked to, using hand-built schema
 * trees with no host behind them. Each test places devices below a parent, sets the attributes
 * that the matching reads, performs an association operation on the volume and compares the texts
 * of the linked devices. The controller's mode decides which kinds of device are searched and in
 * what order. Drives are matched by model and serial number or by WWID, and external controllers
 * by box index. Some checks also read the link back from the far end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeviceAssociation.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/VolumeAssociations.h"
#include "tests/storage/SchemaTrees.h"

namespace {

namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace SV = Interface::StorageMod::StorageVolume;
namespace PD = Interface::StorageMod::PhysicalDrive;
using Schema::DevicePtr;

void set(const DevicePtr& device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// The texts of the devices linked under a name, in order.
std::vector<std::string> linked(const DevicePtr& device, const char* name) {
    // A missing association and one without devices both give an empty list, so callers can
    // compare against an empty vector in either case.
    std::vector<std::string> out;
    Common::shared_ptr<Core::DeviceAssociation> a = device->getAssociation(name);
    if (!a.get())
        return out;
    // The order is kept because the expected lists depend on it: {"PD", "LD"} is not equal to
    // {"LD", "PD"}.
    for (Core::DeviceList::iterator d = a->beginDevice(); d != a->endDevice(); ++d)
        out.push_back((*d)->toString());
    return out;
}

// The operation must succeed even when nothing matches; the callers that expect no link still pass
// through this check.
std::vector<std::string> linkVolume(const DevicePtr& volume) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationStorageVolumeDevice());
    EXPECT_TRUE(volume->perform(op));
    return linked(volume, SV::ASSOCIATION_STORAGE_VOLUME_DEVICE);
}

// A controller holding a logical drive, a physical drive and a remote
// volume that all could provide the volume "UID".
struct ControllerTree {
    // Members are initialized in the order they are declared, so tree must stay first and
    // controller must come before the devices added below it.
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    DevicePtr logical = tree.add(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD", controller);
    DevicePtr drive = tree.add(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD", controller);
    DevicePtr remote = tree.add(SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "RV", controller);
    DevicePtr volume = tree.add(SV::ATTR_VALUE_TYPE_STORAGE_VOLUME, "SV", controller);

    // A device that should not match still gets an identifier, "OTHER", so it is rejected by
    // comparing values and not for lack of an attribute.
    ControllerTree(bool logicalMatches, bool driveMatches, bool remoteMatches) {
        set(volume, SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "UID");
        set(logical, SM::LogicalDrive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, logicalMatches ? "UID" : "OTHER");
        set(drive, PD::ATTR_NAME_WWID, driveMatches ? "UID" : "OTHER");
        set(remote, SM::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, remoteMatches ? "UID" : "OTHER");
    }
};

TEST(StorageVolumeAssociation, ControllerModeDecidesTheSearches) {
    // The flags say which candidates carry the volume's identifier, and expected lists the links
    // in order. In the first row all three match, yet only LD is linked, because RAID mode looks
    // at remote volumes only after the logical drive has failed to match.
    const struct {
        const char* hbaEnabled;   // null: no attribute
        const char* mode;         // null: no attribute
        bool logical, drive, remote;
        std::vector<std::string> expected;
    } cases[] = {
        // RAID mode: the logical drive; remote volumes only when it does not match.
        {nullptr, nullptr, true, true, true, {"LD"}},
        {nullptr, nullptr, false, true, true, {"RV"}},
        // HBA mode: physical drives, then remote volumes.
        {AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE, nullptr, true, true, true, {"PD"}},
        {AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE, nullptr, true, false, true, {"RV"}},
        // A mode present overrides the HBA flag: neither HBA nor mixed is RAID mode.
        {AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE, "ATTR_VALUE_CONTROLLER_MODE_RAID", true, true, true, {"LD"}},
        {nullptr, AC::ATTR_VALUE_CONTROLLER_MODE_HBA, true, true, false, {"PD"}},
        // Mixed: drives and logical drives; remote volumes when no logical drive matched.
        {nullptr, AC::ATTR_VALUE_CONTROLLER_MODE_MIXED, true, true, true, {"PD", "LD"}},
        {nullptr, AC::ATTR_VALUE_CONTROLLER_MODE_MIXED, false, true, true, {"PD", "RV"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own tree, so links and mode attributes from an earlier case cannot
        // affect it.
        ControllerTree t(c.logical, c.drive, c.remote);
        if (c.hbaEnabled)
            set(t.controller, AC::ATTR_NAME_HBA_MODE_ENABLED, c.hbaEnabled);
        if (c.mode)
            set(t.controller, AC::ATTR_NAME_CONTROLLER_MODE, c.mode);
        EXPECT_EQ(c.expected, linkVolume(t.volume)) << (c.mode ? c.mode : "") << " " << c.logical << c.drive;
    }
    // Both ways: the far end reads the link under the same text.
    ControllerTree t(true, false, false);
    linkVolume(t.volume);
    // Only the volume performed the operation, yet the logical drive must list it as well.
    EXPECT_EQ(std::vector<std::string>{"SV"}, linked(t.logical, SV::ASSOCIATION_STORAGE_VOLUME_DEVICE));
}

// Model and serial number are tried first. When they do not match, as with VK900 against VK600SAS,
// an equal WWID still links the drive.
TEST(StorageVolumeAssociation, DrivesByModelAndSerialElseWwid) {
    // Trimming applies to the drive's side only: its "HD01  " matches "HD01", but a volume serial
    // of "HD01 " does not match. The models need not be equal, since VK600 matches "  VEK VK600SAS
    // ". In the third row the VPD serial matches where the ordinary one does not. In the fifth, an
    // empty identifier against an empty WWID does not count as a match.
    const struct {
        const char *volumeModel, *volumeSerial, *uid;
        const char *driveModel, *driveSerial, *vpdSerial, *wwid;
        bool linkedToDrive;
    } cases[] = {
        {"VK600", "HD01", "", "  VEK VK600SAS  ", "HD01  ", nullptr, nullptr, true},
        {"VK600", "HD01 ", "", "VK600SAS", "HD01", nullptr, nullptr, false},
        {"VK600", "HD01", "", "VK600SAS", "XX", "HD01", nullptr, true},
        {"VK900", "HD01", "W1", "VK600SAS", "HD01", nullptr, "W1", true},
        {"", "", "", "VK600SAS", "HD01", nullptr, "", false},
        {"", "", "W1", "VK600SAS", "HD01", nullptr, "W2", false},
    };
    for (const auto& c : cases) {
        SchemaTrees::Tree tree;
        DevicePtr adapter = tree.add(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA");
        DevicePtr drive = tree.add(SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, "ND", adapter);
        DevicePtr volume = tree.add(SV::ATTR_VALUE_TYPE_STORAGE_VOLUME, "SV", adapter);
        set(volume, SV::ATTR_NAME_VOLUME_MODEL, c.volumeModel);
        set(volume, SV::ATTR_NAME_VOLUME_SERIAL_NUMBER, c.volumeSerial);
        set(volume, SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, c.uid);
        set(drive, PD::ATTR_NAME_DRIVE_MODEL, c.driveModel);
        set(drive, PD::ATTR_NAME_SERIAL_NUMBER, c.driveSerial);
        // Null leaves the attribute off the drive, which differs from the fifth row, where the
        // WWID is present but empty.
        if (c.vpdSerial)
            set(drive, PD::ATTR_NAME_VPD80_SERIAL_NUMBER, c.vpdSerial);
        if (c.wwid)
            set(drive, PD::ATTR_NAME_WWID, c.wwid);
        EXPECT_EQ(c.linkedToDrive ? std::vector<std::string>{"ND"} : std::vector<std::string>(), linkVolume(volume))
            << c.volumeModel << "/" << c.volumeSerial << "/" << c.uid;
    }
}

TEST(RemoteVolumeAssociation, ByBoxIndexAnEmptyOneIncluded) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    DevicePtr withEmpty = tree.add(SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER, "E0", controller);
    DevicePtr withBox = tree.add(SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER, "E2", controller);
    // This controller gets no box index at all, so it must stay unlinked even though the remote
    // volume has none set either.
    tree.add(SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER, "EN", controller);
    DevicePtr remote = tree.add(SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "RV", controller);
    set(withEmpty, SM::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX, "");
    set(withBox, SM::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX, "2");

    Common::shared_ptr<Core::DeviceOperation> op(new Operations::AssociationRemoteVolumeExternalController());
    EXPECT_TRUE(remote->perform(op));
    // The remote volume was given no box index, and it is linked to the controller whose index is
    // present and empty. Box "2" is not linked.
    EXPECT_EQ(std::vector<std::string>{"E0"}, linked(remote, SM::RemoteVolume::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER));
    EXPECT_EQ(std::vector<std::string>{"RV"},
              linked(withEmpty, SM::RemoteVolume::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER));
}

} // namespace
