/*
 * Turns the volume handles listed for one SCSI device into StorageVolume children of a parent
 * device. Both visit overloads pass their argument twice to the static discover, once as the
 * parent that receives the volumes and once as the device whose handle lists them. Each handle is
 * itself a text of named fields, which gives identity, bus type and in-use flag; a second lookup
 * by the same handle gives the geometry. The filter refuses controllers and adapters that have no
 * physical drives.
 */
#include "storage/discovery/DiscoverStorageVolume.h"

#include "command/StorageAdapterIterator.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageVolume.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SV = Interface::StorageMod::StorageVolume;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
typedef Interface::SysMod::Discovery::StorageVolumeInformation Info;
using namespace Core::SysMod;

// The controller information reader's drive count (its names header and
// discovery's share names and cannot meet in one unit).
const char* const kPhysicalDriveCount = "ATTR_NAME_PHYSICAL_DRIVE_COUNT";

// Changes the default verdict for two device types only; a device of another type gets that
// default back unchanged.
class DiscoverStorageVolumeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        if (type == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
            // The activation check comes first, so its refusal is returned with its own reason
            // before the drive count is looked at.
            FilterOFAStatus activation(0);
            verdict = activation.apply(device);
            if (!verdict)
                return verdict;
            // A missing count is treated like a count of zero. The number is cut to 16 bits before
            // the comparison, so "65536" would also read as no drives.
            const bool drives = device->hasAttribute(kPhysicalDriveCount) &&
                                static_cast<unsigned short>(Discovery::decimalValue(
                                    device->getValueFor(kPhysicalDriveCount))) != 0;
            if (!drives) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
                verdict.Comment("No physical drives means no possible logical drives or storage volumes");
            }
            return verdict;
        }
        if (type == Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA) {
            // An adapter is judged by the drive objects found below it in the device tree, not by
            // a count attribute, so those drives must already be there when the filter runs.
            Core::DeviceList drives;
            Schema::findDown(device, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                             Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, drives);
            if (drives.empty()) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
                verdict.Comment("No physical drives means no possible storage volumes");
            }
        }
        return verdict;
    }
};

struct BusTypeRow {
    const char* field;
    const char* value;
};

const BusTypeRow kBusTypes[] = {
    {"RAID", SV::ATTR_VALUE_VOLUME_BUS_TYPE_RAID}, {"SCSI", SV::ATTR_VALUE_VOLUME_BUS_TYPE_SCSI},
    {"SCSIPT", SV::ATTR_VALUE_VOLUME_BUS_TYPE_SCSI}, {"ATA", SV::ATTR_VALUE_VOLUME_BUS_TYPE_ATA},
    {"NVME", SV::ATTR_VALUE_VOLUME_BUS_TYPE_NVME},
};

} // namespace

DiscoverStorageVolume::DiscoverStorageVolume() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverStorageVolume::~DiscoverStorageVolume() {}

std::string DiscoverStorageVolume::nameImpl() const { return AC::OPERATION_DISCOVER_STORAGE_VOLUMES; }

unsigned int DiscoverStorageVolume::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverStorageVolume::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverStorageVolumeFilter());
}

// The match is exact and case-sensitive: "SCSIPT" gives the same value as "SCSI", while a text
// outside the table, such as "USB", falls through to the OTHER value.
const char* DiscoverStorageVolume::volumeBusType(const std::string& field) {
    for (const BusTypeRow& row : kBusTypes)
        if (field == row.field)
            return row.value;
    return SV::ATTR_VALUE_VOLUME_BUS_TYPE_OTHER;
}

void publishVolume(Core::Device& volume, const char* name, const std::string& text) {
    Discovery::publishValue(volume, name, Core::AttributeValue(text));
}

// In publishing order.
void DiscoverStorageVolume::publishGeometry(Core::Device& volume, const Info& info) {
    // Each row pairs a value with the validity bits it depends on. The byte size is derived by the
    // shift: 2048 blocks give 2048 * 512 = 1048576 bytes.
    const struct {
        std::uint16_t bits;
        const char* name;
        unsigned long long value;
    } rows[] = {
        {Info::BLOCK_SIZE, SV::ATTR_NAME_BLOCK_SIZE, info.blockSize},
        {Info::CYLINDERS, SV::ATTR_NAME_CYLINDERS, info.cylinders},
        {Info::HEADS, SV::ATTR_NAME_HEADS, info.heads},
        {Info::SECTORS, SV::ATTR_NAME_SECTORS, info.sectors},
        {Info::USEABLE_BLOCKS, SV::ATTR_NAME_USEABLE_BLOCKS, info.useableBlocks},
        // 512-byte blocks whatever the block size.
        {Info::USEABLE_BLOCKS | Info::BLOCK_SIZE, SV::ATTR_NAME_USEABLE_BYTES, info.useableBlocks << 9},
        {Info::NATIVE_BLOCK_SIZE, SV::ATTR_NAME_NATIVE_BLOCK_SIZE, info.nativeBlockSize},
        {Info::BUS_ID, SV::ATTR_NAME_VOLUME_BUS_ID, info.busId},
        {Info::TARGET_ID, SV::ATTR_NAME_VOLUME_TARGET_ID, info.targetId},
        {Info::LUN_ID, SV::ATTR_NAME_VOLUME_LUN_ID, info.lunId},
    };
    // All bits of a row must be set, not just one. With USEABLE_BLOCKS valid but BLOCK_SIZE not,
    // the block count is published and the byte size is left out.
    for (const auto& row : rows)
        if ((info.validityMask & row.bits) == row.bits)
            publishVolume(volume, row.name, std::to_string(row.value));
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::ArrayController& controller) {
    return discover(controller, controller);
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::HostBusAdapter& adapter) { return discover(adapter, adapter); }

Core::OperationReturn DiscoverStorageVolume::discover(Core::Device& parent, ConcreteSCSIDevice& scsi) {
    StorageVolumeIterator volumes(scsi.handle());
    for (Common::list<std::string>::iterator h = volumes.m_volumes.begin(); h != volumes.m_volumes.end(); ++h) {
        // Made anew for each handle, so no field of one volume can carry over to the next.
        PropertyTable fields;
        toPropertyTable(*h, fields);
        // Nothing owns this bare pointer until handOver at the end of the pass, so an early
        // continue added in between would leak the volume.
        Schema::StorageVolume* volume = new Schema::StorageVolume(*h, fields[PROP_VOLUME_UNIQUE_ID], fields[PROP_DEVICE_MODEL],
                                                                  fields[PROP_SERIAL_NUMBER], fields[PROP_VOLUME_OS_NAME]);
        publishVolume(*volume, SV::ATTR_NAME_DRIVE_ACCESS_NAME, fields[PROP_VOLUME_OS_NAME]);
        publishVolume(*volume, SV::ATTR_NAME_VOLUME_BUS_TYPE, volumeBusType(fields[PROP_BUS_TYPE]));
        // A text other than exactly "YES" or "NO" leaves the attribute unpublished, so an unknown
        // state is not shown as false.
        if (fields[PROP_VOLUME_IN_USE] == "YES")
            publishVolume(*volume, SV::ATTR_NAME_VOLUME_IN_USE, SV::ATTR_VALUE_VOLUME_IN_USE_TRUE);
        else if (fields[PROP_VOLUME_IN_USE] == "NO")
            publishVolume(*volume, SV::ATTR_NAME_VOLUME_IN_USE, SV::ATTR_VALUE_VOLUME_IN_USE_FALSE);
        Info info;
        // When the lookup fails, only the geometry is missing; the volume is still handed over
        // with the fields from its handle.
        if (Interface::SysMod::Discovery::GetStorageVolumeInformation(*h, info))
            publishGeometry(*volume, info);
        Discovery::handOver(parent, volume);
    }
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
