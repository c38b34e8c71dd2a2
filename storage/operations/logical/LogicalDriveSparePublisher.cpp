// A logical drive's spare flags, the physical drives its rebuild marks, and
// its split-mirror peer.

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;

struct SpareBit {
    unsigned int bit;
    const char* name;
};
// Shown only with the experimental switch on.
const SpareBit kSpareBits[] = {
    {0, LD::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED},
    {1, LD::ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING},
    {2, LD::ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT},
    {3, LD::ATTR_NAME_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED},
    {4, LD::ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED},
    {5, LD::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION},
};
// Shown where the controller rebuilds predictive spares.
const SpareBit kPredictiveBits[] = {
    {6, LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE},
    {7, LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE},
};

template <std::size_t N>
void publishBits(Schema::LogicalDrive& logicalDrive, const SpareBit (&bits)[N], std::uint64_t byte) {
    for (const SpareBit& b : bits)
        LogicalDriveInfo::flag(logicalDrive, b.name, ((byte >> b.bit) & 1u) != 0);
}

Common::shared_ptr<Core::Device> physicalDrive(const Common::shared_ptr<Core::Device>& storage, unsigned int number) {
    Core::DeviceList found;
    Schema::findDown(storage, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     PD::ATTR_NAME_DEVICE_NUMBER, LogicalDriveInfo::decimal(number), found);
    return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
}

void setStatus(const Common::shared_ptr<Core::Device>& drive, const char* status) {
    drive->Receive(Core::Attribute(PD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(status))));
}

Common::shared_ptr<Core::Device> storageOf(const Core::Device& device) {
    return device.hasParent() ? storageSystemFinder(device.pParent()) : Common::shared_ptr<Core::Device>();
}

} // namespace

void ReadLogicalDriveInfo::publishSpareInfo(Schema::LogicalDrive& logicalDrive, const Status& status) {
    const std::uint64_t spare = Payload::typed(status).value(S::bSpareStatus);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
        publishBits(logicalDrive, kSpareBits, spare);
    Common::shared_ptr<Core::Device> storage = storageOf(logicalDrive);
    if (storage && storage->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                              AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
        publishBits(logicalDrive, kPredictiveBits, spare);
}

void ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> storageSystem,
                                                          unsigned short drive,
                                                          LogicalDriveStatusReplacementMap& replacements) {
    if (!storageSystem)
        return;
    Common::shared_ptr<Core::Device> rebuilding = physicalDrive(storageSystem, drive);
    if (rebuilding)
        setStatus(rebuilding, PD::ATTR_VALUE_STATUS_REBUILDING);
    for (unsigned int i = 0; i < replacements.size(); ++i) {
        if (!replacements.isSet(i) || i == drive)
            continue;
        Common::shared_ptr<Core::Device> waiting = physicalDrive(storageSystem, i);
        if (waiting && waiting->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK))
            setStatus(waiting, PD::ATTR_VALUE_STATUS_REBUILD_WAIT);
    }
}

} // namespace Operations
