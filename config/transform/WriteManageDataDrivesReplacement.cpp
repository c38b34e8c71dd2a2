// The kinds of drive, by interface, that could take the place of all of an
// array's data drives, each offered with its unassigned candidates when it
// has enough of them.

#include <map>

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/WriteManageDataDrives.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;

// The kinds in the order they are offered.
const char* const kKinds[] = {
    PD::ATTR_VALUE_INTERFACE_SAS_SSD,    PD::ATTR_VALUE_INTERFACE_SAS,    PD::ATTR_VALUE_INTERFACE_SATA_SSD,
    PD::ATTR_VALUE_INTERFACE_SATA,       PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_HDD,
    PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, PD::ATTR_VALUE_INTERFACE_SAS_4K, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K,
    PD::ATTR_VALUE_INTERFACE_SATA_4K,    PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
};

} // namespace

// Sorts the unassigned candidates by interface and offers a kind only if it can supply a drive for
// each of the n data drives. Classes are published from the inside out: drives into a kind, kinds
// into the interface class, that class into typeInstance, and typeInstance into typeClass last.
void WriteManageDataDrives::replaceArray(Schema::Array* array, DevicePtr arrayDevice, CapabilityPtr typeInstance,
                                         bool acrossBootConnector, CapabilityPtr typeClass) {
    const std::uint32_t n = array->dataDriveList().count();
    Core::DeviceList candidates;
    GetUnassignedDriveList(arrayDevice, candidates, true, false, acrossBootConnector ? BOOT_CONNECTOR_OTHER_SIDE : BOOT_CONNECTOR_SAME_SIDE);
    std::map<std::string, CapabilityPtr> classes;
    // Each kind gets its class up front, so the lookup below fails only for an interface outside
    // kKinds, and classes[kind] later finds a class instead of adding an empty pointer.
    for (const char* kind : kKinds)
        classes[kind] = DataDriveChoices::newDriveClass();
    for (const DevicePtr& drive : candidates) {
        // A drive whose interface is not in kKinds is passed over.
        auto kind = classes.find(drive->getValueFor(PD::ATTR_NAME_INTERFACE));
        if (kind != classes.end())
            DataDriveChoices::offerDrive(kind->second, *drive, false);
    }
    CapabilityPtr interfaces(new CapabilityClass(Core::AttributeValue(AR::ATTR_NAME_INTERFACE),
                                                 Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                                 Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                                 Core::AttributeValue(CAP::ATTR_VALUE_ACTION_NONE),
                                                 Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    for (const char* kind : kKinds) {
        CapabilityPtr& drives = classes[kind];
        // With n at 4, a kind with 3 candidates is skipped, while one with 6 is offered with
        // minimum and maximum both 4, so that exactly 4 of the 6 are to be chosen.
        if (drives->size() < n)
            continue;
        DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, n);
        DataDriveChoices::publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, n);
        // The size is tested before this instance is published, so the first kind in kKinds order
        // with enough drives becomes the default.
        CapabilityPtr instance = DataDriveChoices::newInstance(kind, interfaces->size() == 0);
        Core::CapabilityPublisher::Publish(*instance, drives);
        Core::CapabilityPublisher::Publish(*interfaces, instance);
    }
    Core::CapabilityPublisher::Publish(*typeInstance, interfaces);
    Core::CapabilityPublisher::Publish(*typeClass, typeInstance);
}

} // namespace Operations
