/*
 * Links a visited volume to the devices behind it by searching its storage system and testing
 * candidates with a predicate. AssociationStorageVolumeDevice looks up the storage system first,
 * then uses its type and controller mode to choose which device types to search.
 * StorageVolumeLogicalDrivePredicate picks its comparison from the candidate's own type, so one
 * predicate object serves all of those searches. AssociationRemoteVolumeExternalController runs a
 * single search that compares box indexes. Both visits return success whether or not a link was
 * made, so the status does not tell a caller that nothing matched.
 */
#include "storage/discovery/VolumeAssociations.h"

#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace SV = Interface::StorageMod::StorageVolume;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Core::DeviceAssociationOperation::AssociationPredicate Predicate;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const kType = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// Turns a missing attribute into an empty text, so callers can compare without a presence test of
// their own. Afterwards a missing attribute and an empty one look the same.
std::string valueOr(const DevicePtr& device, const char* name) {
    return device->hasAttribute(name) ? device->getValueFor(name) : std::string();
}

// A drive by model and serial number (its own, else its page 80h one),
// else by WWID.
bool driveMatches(const DevicePtr& volume, const DevicePtr& drive, const std::string& uniqueId) {
    const std::string model = valueOr(volume, SV::ATTR_NAME_VOLUME_MODEL);
    const std::string serial = valueOr(volume, SV::ATTR_NAME_VOLUME_SERIAL_NUMBER);
    // An empty model would be found in every drive model, so both volume texts must be present
    // first. The model may be just a part of the drive's: "X200" is found in "MODEL X200". The
    // serial number below must be equal as a whole. Only the drive's values are trimmed; the
    // volume's are compared as they stand.
    if (!model.empty() && !serial.empty() && drive->hasAttribute(PD::ATTR_NAME_DRIVE_MODEL) &&
        Common::Trim(drive->getValueFor(PD::ATTR_NAME_DRIVE_MODEL)).find(model) != std::string::npos) {
        for (const char* name : {PD::ATTR_NAME_SERIAL_NUMBER, PD::ATTR_NAME_VPD80_SERIAL_NUMBER})
            if (drive->hasAttribute(name) && Common::Trim(drive->getValueFor(name)) == serial)
                return true;
    }
    // Also reached when the model matched but neither serial number did. The empty test is needed
    // because valueOr gives an empty text for a drive without a WWID, which would otherwise equal
    // an empty identifier.
    return !uniqueId.empty() && valueOr(drive, PD::ATTR_NAME_WWID) == uniqueId;
}

class StorageVolumeLogicalDrivePredicate : public Predicate {
public:
    StorageVolumeLogicalDrivePredicate() : Predicate(SV::ASSOCIATION_STORAGE_VOLUME_DEVICE, BOTH) {}
    bool operator()(DevicePtr volume, DevicePtr candidate) const override {
        const std::string uniqueId = valueOr(volume, SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        const std::string type = candidate->getValueFor(kType);
        if (type == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)
            return valueOr(candidate, SM::LogicalDrive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) == uniqueId;
        if (type == PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ||
            type == SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE)
            return driveMatches(volume, candidate, uniqueId);
        if (type == SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME)
            return valueOr(candidate, SM::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) == uniqueId;
        return false;
    }
};

class RemoteVolumeExternalControllerPredicate : public Predicate {
public:
    RemoteVolumeExternalControllerPredicate()
        : Predicate(SM::RemoteVolume::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER, BOTH) {}
    bool operator()(DevicePtr remoteVolume, DevicePtr candidate) const override {
        const char* const box = SM::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX;
        // The candidate must carry the attribute itself. Otherwise a controller without a box
        // index and a remote volume without one would both yield an empty text and be paired.
        return candidate->hasAttribute(box) &&
               candidate->getValueFor(box) == valueOr(remoteVolume, SM::RemoteVolume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX);
    }
};

const Core::OperationReturn success() {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace

AssociationStorageVolumeDevice::AssociationStorageVolumeDevice() : Core::DeviceAssociationOperation("") {}

std::string AssociationStorageVolumeDevice::nameImpl() const { return SV::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE; }

Core::OperationReturn AssociationStorageVolumeDevice::visit(Core::Device& device) {
    StorageVolumeLogicalDrivePredicate predicate;
    DevicePtr volume = device.getDevicePtr();
    DevicePtr system = storageSystemFinder(volume);
    // Without a storage system there is nothing to search, which counts as success and not as an
    // error.
    if (!system.get())
        return success();
    // Any other kind of storage system gets one search, for directly seen drives, and the
    // controller mode is not consulted.
    if (system->getValueFor(kType) != AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        buildAssociation(volume, &predicate, SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, system);
        return success();
    }
    bool hba = system->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    bool mixed = false;
    // The controller mode, when present, replaces what the HBA flag said. With the flag true and
    // the mode mixed, hba becomes false and mixed true, so both physical and logical drives are
    // searched. With a mode that is neither HBA nor mixed, only logical drives are.
    if (system->hasAttribute(AC::ATTR_NAME_CONTROLLER_MODE)) {
        const std::string mode = system->getValueFor(AC::ATTR_NAME_CONTROLLER_MODE);
        hba = mode == AC::ATTR_VALUE_CONTROLLER_MODE_HBA;
        mixed = mode == AC::ATTR_VALUE_CONTROLLER_MODE_MIXED;
    }
    int count = 0;
    if (hba || mixed)
        count = buildAssociation(volume, &predicate, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, system);
    if (!hba || mixed)
        count = buildAssociation(volume, &predicate, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, system);
    // Remote volumes are the last resort: a logical drive found just above keeps this search from
    // running.
    if (count == 0)
        buildAssociation(volume, &predicate, SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, system);
    return success();
}

AssociationRemoteVolumeExternalController::AssociationRemoteVolumeExternalController() : Core::DeviceAssociationOperation("") {}

std::string AssociationRemoteVolumeExternalController::nameImpl() const {
    return Interface::StorageMod::RemoteVolume::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER;
}

Core::OperationReturn AssociationRemoteVolumeExternalController::visit(Core::Device& device) {
    RemoteVolumeExternalControllerPredicate predicate;
    DevicePtr remoteVolume = device.getDevicePtr();
    buildAssociation(remoteVolume, &predicate, SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
                     storageSystemFinder(remoteVolume));
    return success();
}

} // namespace Operations
