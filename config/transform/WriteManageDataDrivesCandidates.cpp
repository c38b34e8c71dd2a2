// The drives that may join, replace or carry an array's data, and the move
// choice built from them.

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/create/WriteCreateArray.h"
#include "config/transform/WriteManageDataDrives.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;

std::uint64_t kib(std::uint64_t blocks, std::uint64_t blockSize) { return (blocks * blockSize) >> 10; }

bool sideFits(const Core::Device& drive, bool arrayOnBootConnector, BootConnectorSide selector) {
    const bool onBoot = drive.hasAttributeAndIsTrue(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR);
    switch (selector) {
    case BOOT_CONNECTOR_SAME_SIDE: return onBoot == arrayOnBootConnector;
    case BOOT_CONNECTOR_OTHER_SIDE: return onBoot != arrayOnBootConnector;
    default: return true;
    }
}

} // namespace

void WriteManageDataDrives::GetCompatibleDriveList(DevicePtr array, Core::DeviceList& drives, bool sizeByLogicalDrives,
                                                   bool sameInterface, bool arrayOnBootConnector, eBootConnectorFlag selector) {
    drives.clear();
    DevicePtr controller = arrayControllerFinder(array);
    if (!controller.get())
        return;
    const bool bootConnector = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED);
    const std::string driveInterface = array->getValueFor(AR::ATTR_NAME_INTERFACE);
    const std::uint64_t blockSize = Common::toWord(array->getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    const std::uint64_t required =
        sizeByLogicalDrives ? kib(DataDriveChoices::lastLogicalDriveEnd(array), blockSize)
                            : kib(Common::toQWord(array->getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) -
                                      Common::toDWord(array->getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE)),
                                  blockSize);
    const bool predictiveRebuild =
        controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    for (const DevicePtr& drive :
         WriteCreateArray::FindCompatibleDrives(array, sameInterface, true, true, WriteCreateArray::eAnyConnectorDrives)) {
        // Failed drives and drives of an invalid size are no candidates either.
        if (!WriteCreateArray::PhysicalDriveHasGoodStatus(drive, predictiveRebuild))
            continue;
        if (selector != BOOT_CONNECTOR_ANY && bootConnector && !sideFits(*drive, arrayOnBootConnector, selector))
            continue;
        if (sameInterface && drive->getValueFor(PD::ATTR_NAME_INTERFACE) != driveInterface)
            continue;
        const std::uint64_t size = kib(Common::toQWord(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) -
                                           Common::toQWord(drive->getValueFor(PD::ATTR_NAME_RIS_BLOCKS)),
                                       Common::toQWord(drive->getValueFor(PD::ATTR_NAME_BLOCK_SIZE)));
        if (size < required)
            continue;
        drives.push_back(drive->getDevicePtr());
    }
}

unsigned int WriteManageDataDrives::GetUnassignedDriveList(DevicePtr array, Core::DeviceList& drives, bool sizeByLogicalDrives,
                                                           bool sameInterface, eBootConnectorFlag selector) {
    Core::DeviceList compatible;
    GetCompatibleDriveList(array, compatible, sizeByLogicalDrives, sameInterface,
                           array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR), selector);
    unsigned int n = 0;
    for (const DevicePtr& drive : compatible)
        if (drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            drives.push_back(drive);
            ++n;
        }
    return n;
}

void WriteManageDataDrives::MoveArray(Schema::Array* array, DevicePtr arrayDevice, bool arrayOnBootConnector,
                                      bool acrossBootConnector, CapabilityPtr typeInstance, CapabilityPtr typeClass) {
    const PhysicalDriveMap& data = array->dataDriveList();
    const unsigned short n = static_cast<unsigned short>(data.count());
    CapabilityPtr drives = DataDriveChoices::newDriveClass();
    DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, n);
    DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, n);
    Core::DeviceList compatible;
    GetCompatibleDriveList(arrayDevice, compatible, true, true, arrayOnBootConnector,
                           acrossBootConnector ? BOOT_CONNECTOR_OTHER_SIDE : BOOT_CONNECTOR_SAME_SIDE);
    unsigned short unassigned = 0;
    for (const DevicePtr& drive : compatible) {
        const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        if (physical != nullptr && data.isSet(physical->physicalDriveNumber())) {
            DataDriveChoices::offerDrive(drives, *drive, true);
        } else if (drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            DataDriveChoices::offerDrive(drives, *drive, false);
            ++unassigned;
        }
    }
    if (unassigned == 0)
        return;
    Core::CapabilityPublisher::Publish(*typeInstance, drives);
    Core::CapabilityPublisher::Publish(*typeClass, typeInstance);
}

} // namespace Operations
