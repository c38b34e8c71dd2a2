#include "storage/registration/StorageModule.h"

#include "command/SCSIStatus.h"
#include "storage/operations/logical/ReadArrayControllerBootableStatus.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/operations/logical/ReadArrayInfo.h"
#include "storage/operations/logical/ReadOFAStatus.h"
#include "storage/operations/physical/ReadExtendedInfo.h"
#include "storage/operations/physical/ReadDeviceLEDInfo.h"
#include "storage/operations/physical/ReadPortInfo.h"
#include "storage/operations/physical/ReadStorageEnclosureInfo.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"
#include "storage/operations/logical/ReadExpandRebuildInfo.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "storage/discovery/DiscoverArray.h"
#include "storage/discovery/DiscoverArrayController.h"
#include "storage/discovery/DiscoverDriveCage.h"
#include "storage/discovery/DiscoverDiskExtent.h"
#include "storage/discovery/DiscoverExpander.h"
#include "storage/discovery/DiscoverExternalArrayController.h"
#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverLogicalDrive.h"
#include "storage/discovery/DiscoverNonDravinPhysicalDrive.h"
#include "storage/discovery/DiscoverMirrorGroup.h"
#include "storage/discovery/DiscoverParityGroup.h"
#include "storage/discovery/DiscoverPhy.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/discovery/DiscoverServer.h"
#include "storage/discovery/DiscoverSensors.h"
#include "storage/discovery/DiscoverPorts.h"
#include "storage/discovery/DiscoverRemoteVolumes.h"
#include "storage/discovery/DiscoverSEP.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/discovery/DiscoverStorageVolume.h"
#include "storage/discovery/DiscoverTapeDrive.h"
#include "storage/discovery/DiscoverTasks.h"
#include "storage/discovery/DriveMembershipAssociations.h"
#include "storage/discovery/VolumeAssociations.h"
#include "storage/discovery/PortAssociations.h"
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"
#include "storage/operations/root/WriteCacheSettings.h"
#include "storage/operations/commands/PassThroughCommands.h"
#include "storage/operations/commands/RequeryPhysicalDevice.h"
#include "storage/operations/commands/WriteDeviceBlink.h"
#include "storage/operations/root/WriteSetCapabilityMask.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Interface {
namespace StorageMod {

namespace {

using Registration::Row;

using namespace Registration::Kinds;

namespace AC = ArrayController;
namespace DV = Device;

const Row kRows[] = {
    {ROOT, ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS, true, VEK_CREATOR(DiscoverArrayController)},
    {ROOT, ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS, true, VEK_CREATOR(DiscoverHostBusAdapter)},
    {ROOT, ModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY, false, VEK_CREATOR(WriteAllowedControllerDiscovery)},
    {ROOT, ModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE, false, VEK_CREATOR(WriteBusRescanType)},
    {ROOT, ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK, false, VEK_CREATOR(WriteSetCapabilityMask)},
    {ROOT, ModRoot::OPERATION_WRITE_CACHE_SETTINGS, false, VEK_CREATOR(WriteCacheSettings)},
    {ROOT, Server::OPERATION_DISCOVER_SERVER, false, VEK_CREATOR(DiscoverServer)},

    {ARR, Array::OPERATION_READ_ARRAY_INFO, true, VEK_CREATOR(ReadArrayInfo)},
    {ARR, Array::OPERATION_DISCOVER_LOGICAL_DRIVES, true, VEK_CREATOR(DiscoverLogicalDrive)},
    {ARR, Array::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE, true, VEK_CREATOR(AssociationArrayPhysicalDrive)},
    {ARR, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},

    {CTRL, AC::OPERATION_READ_ARRAY_CONTROLLER_INFO, true, VEK_CREATOR(ReadArrayControllerInfo)},
    {CTRL, AC::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS, true, VEK_CREATOR(ReadArrayControllerBootableStatus)},
    {CTRL, AC::OPERATION_DISCOVER_PORTS, true, VEK_CREATOR(DiscoverPorts)},
    {CTRL, AC::OPERATION_DISCOVER_SENSORS, true, VEK_CREATOR(DiscoverSensors)},
    {CTRL, AC::OPERATION_DISCOVER_TASKS, false, VEK_CREATOR(DiscoverTasks)},
    {CTRL, AC::OPERATION_DISCOVER_ARRAYS, true, VEK_CREATOR(DiscoverArray)},
    {CTRL, AC::OPERATION_DISCOVER_STORAGE_ENCLOSURES, true, VEK_CREATOR(DiscoverStorageEnclosure)},
    {CTRL, AC::OPERATION_DISCOVER_EXPANDERS, false, VEK_CREATOR(DiscoverExpander)},
    {CTRL, AC::OPERATION_DISCOVER_SEPS, false, VEK_CREATOR(DiscoverSEP)},
    {CTRL, AC::OPERATION_DISCOVER_PHYSICAL_DRIVES, true, VEK_CREATOR(DiscoverPhysicalDrive)},
    {CTRL, AC::OPERATION_DISCOVER_TAPE_DRIVES, true, VEK_CREATOR(DiscoverTapeDrive)},
    {CTRL, AC::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS, true, VEK_CREATOR(DiscoverExternalArrayController)},
    {CTRL, AC::OPERATION_DISCOVER_REMOTE_VOLUMES, true, VEK_CREATOR(DiscoverRemoteVolumes)},
    {CTRL, AC::OPERATION_DISCOVER_STORAGE_VOLUMES, true, VEK_CREATOR(DiscoverStorageVolume)},
    {CTRL, AC::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE, true, VEK_CREATOR(AssociationArrayControllerPhysicalDrive)},
    {CTRL, AC::OPERATION_READ_DEVICE_LED_INFO, false, VEK_CREATOR(ReadDeviceLEDInfo)},
    {CTRL, DV::OPERATION_READ_BMIC_COMMAND, false, VEK_CREATOR(ReadBMICCommand)},
    {CTRL, ModRoot::OPERATION_WRITE_CACHE_SETTINGS, false, VEK_CREATOR(WriteCacheSettings)},
    {CTRL, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {CTRL, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {CTRL, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},
    {CTRL, DV::OPERATION_WRITE_BMIC_COMMAND, false, VEK_CREATOR(WriteBMICCommand)},
    {CTRL, DV::OPERATION_WRITE_REENUMERATE, false, VEK_CREATOR(WriteStorageReenumerate)},
    {CTRL, AC::OPERATION_REQUERY_PHYSICAL_DEVICE, false, VEK_CREATOR(RequeryPhysicalDevice)},
    {CTRL, AC::OPERATION_READ_CONTROLLER_OFA_STATUS, false, VEK_CREATOR(ReadOFAStatus)},

    {CAGE, AC::OPERATION_DISCOVER_PHYSICAL_DRIVES, true, VEK_CREATOR(DiscoverPhysicalDrive)},
    {CAGE, AC::OPERATION_DISCOVER_TAPE_DRIVES, true, VEK_CREATOR(DiscoverTapeDrive)},
    {CAGE, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},

    {EXP, PhysicalDrive::OPERATION_DISCOVER_PHYS, false, VEK_CREATOR(DiscoverPhy)},
    {EXP, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {EXP, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {EXP, AC::OPERATION_REQUERY_PHYSICAL_DEVICE, false, VEK_CREATOR(RequeryPhysicalDevice)},

    {LD, LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO, true, VEK_CREATOR(ReadLogicalDriveInfo)},
    {LD, LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO, true, VEK_CREATOR(ReadExpandRebuildInfo)},
    {LD, LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS, true, VEK_CREATOR(DiscoverMirrorGroup)},
    {LD, LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS, true, VEK_CREATOR(DiscoverParityGroup)},
    {LD, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {LD, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {LD, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},

    {MG, MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE, true, VEK_CREATOR(AssociationMirrorGroupPhysicalDrive)},

    {PG, ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE, true, VEK_CREATOR(AssociationParityGroupPhysicalDrive)},

    {PD, PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO, true, VEK_CREATOR(ReadPhysicalDriveInfo)},
    {PD, PhysicalDrive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE, true, VEK_CREATOR(AssociationPhysicalDrivePhysicalDrive)},
    {PD, PhysicalDrive::OPERATION_DISCOVER_PHYS, false, VEK_CREATOR(DiscoverPhy)},
    {PD, PhysicalDrive::OPERATION_READ_EXTENDED_INFO, false, VEK_CREATOR(ReadExtendedInfo)},
    {PD, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},
    {PD, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {PD, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {PD, DV::OPERATION_SEND_ATA_COMMAND, false, VEK_CREATOR(SendATACommand)},
    {PD, AC::OPERATION_REQUERY_PHYSICAL_DEVICE, false, VEK_CREATOR(RequeryPhysicalDevice)},

    {TAPE, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {TAPE, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {TAPE, AC::OPERATION_REQUERY_PHYSICAL_DEVICE, false, VEK_CREATOR(RequeryPhysicalDevice)},
    {TAPE, PhysicalDrive::OPERATION_DISCOVER_PHYS, false, VEK_CREATOR(DiscoverPhy)},

    {NDPD, PhysicalDrive::OPERATION_READ_EXTENDED_INFO, true, VEK_CREATOR(ReadExtendedInfo)},
    {NDPD, DV::OPERATION_SEND_ATA_COMMAND, false, VEK_CREATOR(SendATACommand)},
    {NDPD, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {NDPD, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},

    {PORT, Port::OPERATION_ASSOCIATION_PORT_DEVICE, true, VEK_CREATOR(AssociationPortDevice)},
    {PORT, Port::OPERATION_READ_PORT_INFO, true, VEK_CREATOR(ReadPortInfo)},

    {SEPK, PhysicalDrive::OPERATION_DISCOVER_PHYS, false, VEK_CREATOR(DiscoverPhy)},
    {SEPK, DV::OPERATION_READ_SCSI_COMMAND, false, VEK_CREATOR(ReadSCSICommand)},
    {SEPK, DV::OPERATION_WRITE_SCSI_COMMAND, false, VEK_CREATOR(WriteSCSICommand)},
    {SEPK, AC::OPERATION_REQUERY_PHYSICAL_DEVICE, false, VEK_CREATOR(RequeryPhysicalDevice)},

    // The expander's fifth row follows the enclosure processor's rows.
    {EXP, DV::OPERATION_SEND_SMP_COMMAND, false, VEK_CREATOR(SendSMPCommand)},

    {ENCL, StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES, true, VEK_CREATOR(DiscoverDriveCage)},
    {ENCL, HostBusAdapter::OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES, true, VEK_CREATOR(DiscoverNonDravinPhysicalDrive)},
    {ENCL, AC::OPERATION_DISCOVER_EXPANDERS, false, VEK_CREATOR(DiscoverExpander)},
    {ENCL, AC::OPERATION_DISCOVER_SEPS, false, VEK_CREATOR(DiscoverSEP)},
    {ENCL, StorageEnclosure::OPERATION_READ_STORAGE_ENCLOSURE_INFO, false, VEK_CREATOR(ReadStorageEnclosureInfo)},
    {ENCL, AC::OPERATION_WRITE_DEVICE_BLINK, false, VEK_CREATOR(WriteDeviceBlink)},
    {ENCL, StorageEnclosure::OPERATION_ASSOCIATION_STORAGE_ENCLOSURE_PORT, true, VEK_CREATOR(AssociationStorageEnclosurePort)},

    {HBA, AC::OPERATION_DISCOVER_STORAGE_ENCLOSURES, true, VEK_CREATOR(DiscoverStorageEnclosure)},
    {HBA, HostBusAdapter::OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES, true, VEK_CREATOR(DiscoverNonDravinPhysicalDrive)},
    {HBA, AC::OPERATION_DISCOVER_STORAGE_VOLUMES, true, VEK_CREATOR(DiscoverStorageVolume)},

    {SV, StorageVolume::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE, true, VEK_CREATOR(AssociationStorageVolumeDevice)},
    {SV, StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS, true, VEK_CREATOR(DiscoverDiskExtent)},

    {RV, RemoteVolume::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER, true, VEK_CREATOR(AssociationRemoteVolumeExternalController)},

    {SRV, Slot::OPERATION_DISCOVER_SLOTS, false, VEK_CREATOR(DiscoverSlot)},
};

struct StatusDescription {
    unsigned short commandStatus;
    unsigned char scsiStatus, senseKey, asc, ascq;
    const char* text;
};

// Check condition, illegal request: an invalid field in the command block
// or in the parameter list, whatever the qualifier.
const StatusDescription kDescriptions[] = {
    {0x00FF, 0x02, 0x05, 0x24, 0xFF, OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB},
    {0x00FF, 0x02, 0x05, 0x26, 0xFF, OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST},
};

} // namespace

Registration::RowTable registrationRows() { return Registration::tableOf(kRows); }

void InitializeModule() {
    static bool sModuleInitialized = false;
    if (!Registration::firstTime(sModuleInitialized))
        return;
    Registration::declare(registrationRows());
    for (const StatusDescription& d : kDescriptions)
        SCSIStatus::AddStatusDescription(d.commandStatus, d.scsiStatus, d.senseKey, d.asc, d.ascq, d.text);
}

} // namespace StorageMod
} // namespace Interface
