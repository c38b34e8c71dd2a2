#include "storage/discovery/DiscoverPhysicalDrive.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/PhysicalDeviceIterator.h"
#include "command/payload/Structures.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/DriveDiscovery.h"
#include "storage/discovery/DriveMapOps.h"
#include "storage/schema/Array.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Schema::PhysicalDrive::EnDriveType DriveType;

unsigned int configuredCount(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify) {
    Payload::Typed<Identify> id = Payload::typed(identify);
    const unsigned int count = static_cast<unsigned int>(id.value(Identify::bConfiguredLogicalDrives));
    return count == 255 ? static_cast<unsigned int>(id.value(Identify::wExtendedLogicalUnitCount)) : count;
}

// The flag the controller's mode attribute gives, or HBA mode enabled when
// it has none.
bool modeFlag(const Core::Device& controller, const char* name, const char* hba) {
    if (controller.hasAttribute(name))
        return controller.hasAttributeAndIs(name, hba);
    return controller.hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
}

enum class Group { None, Data, Spare, Unassigned };

struct Maps {
    PhysicalDriveMap installed, data, transient, spare, activeSpare, arraylessData, arraylessSpare, present, installedNotPresent;
    explicit Maps(const BMICDevice& c)
        : installed(c), data(c), transient(c), spare(c), activeSpare(c), arraylessData(c), arraylessSpare(c), present(c),
          installedNotPresent(c) {}
};

// The group and type of drive n, by the first rule that holds.
Group classify(const Maps& m, unsigned int n, bool hba, bool pending, DriveType& type) {
    if (m.data.isSet(n) || m.arraylessData.isSet(n)) {
        type = m.arraylessData.isSet(n) ? Schema::PhysicalDrive::DRIVE_TYPE_ARRAY_DATA : Schema::PhysicalDrive::DRIVE_TYPE_DATA;
        return Group::Data;
    }
    if (m.transient.isSet(n)) {
        type = Schema::PhysicalDrive::DRIVE_TYPE_DATA;
        return Group::Data;
    }
    if (m.spare.isSet(n) || m.arraylessSpare.isSet(n)) {
        type = m.arraylessSpare.isSet(n) ? Schema::PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE : Schema::PhysicalDrive::DRIVE_TYPE_SPARE;
        return Group::Spare;
    }
    if (m.present.isSet(n) || m.installedNotPresent.isSet(n)) {
        type = hba ? Schema::PhysicalDrive::DRIVE_TYPE_HBA_MODE
                   : pending ? Schema::PhysicalDrive::DRIVE_TYPE_HBA_MODE_PENDING : Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED;
        return Group::Unassigned;
    }
    return Group::None;
}

} // namespace

DiscoverPhysicalDrive::DiscoverPhysicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverPhysicalDrive::~DiscoverPhysicalDrive() {}

std::string DiscoverPhysicalDrive::nameImpl() const { return AC::OPERATION_DISCOVER_PHYSICAL_DRIVES; }

unsigned int DiscoverPhysicalDrive::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverPhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& controller) { return discover(controller, controller); }

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& cage) { return discover(cage, cage); }

void DiscoverPhysicalDrive::DiscoverDataAndSpareDrives(BMICDevice& access, const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                                       PhysicalDriveMap& data, PhysicalDriveMap& transient,
                                                       PhysicalDriveMap& spare, PhysicalDriveMap& activeSpare,
                                                       Core::OperationReturn& result) {
    const unsigned int count = configuredCount(identify);
    unsigned int found = 0;
    for (unsigned int i = 0; result && i < access.maxLogicalUnits() && found < count; ++i) {
        const unsigned short number = static_cast<unsigned short>(i);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
        if (!DeviceCommandReturn::executeCommand(config, access, result) ||
            !DeviceCommandReturn::executeCommand(status, access, result))
            continue;
        Payload::Typed<Config> c = Payload::typed(config.payload());
        if (c.value(Config::wAssignedDrives) == 0)
            continue;
        Discovery::addDrives(data, LogicalDriveConfigDataDriveMap(access, config.payload()));
        Discovery::addDrives(spare, LogicalDriveConfigSpareDriveMap(access, config.payload()));
        Discovery::addDrives(activeSpare, LogicalDriveStatusActiveSpareMap(access, status.payload()));
        if (c.value(Config::bConfigurationFlags) & 0x02) {
            SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(number);
            if (DeviceCommandReturn::executeCommand(original, access, result) &&
                Payload::typed(original.payload()).value(Config::wAssignedDrives) != 0)
                Discovery::addDrives(transient, LogicalDriveConfigDataDriveMap(access, original.payload()));
        }
        ++found;
    }
}

Core::OperationReturn DiscoverPhysicalDrive::discover(Core::Device& parent, BMICDevice& access) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, access, result))
        return result;
    const Discovery::ParentKind kind = Discovery::parentKind(parent);
    Maps m(access);
    if (kind == Discovery::ParentKind::Cage) {
        Discovery::addDrives(m.installed, dynamic_cast<Schema::DriveCage&>(parent).installedDriveList());
    } else {
        const unsigned int boxes = static_cast<unsigned int>(Payload::typed(identify.payload()).value(Identify::bEnclosureCount));
        Discovery::forEachPresentBox(access, boxes, [&](const Discovery::BusParameters& box) {
            Discovery::addDrives(m.installed, SenseBusInstalledDriveMap(access, box));
        });
    }
    Common::shared_ptr<Core::Device> controllerDevice = arrayControllerFinder(parent.getDevicePtr());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    if (controller == nullptr)
        return result;

    Core::DeviceList arrays;
    Schema::findDown(controllerDevice, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                     Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, arrays);
    for (Core::DeviceList::iterator a = arrays.begin(); a != arrays.end(); ++a) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(a->get());
        if (array == nullptr || array->logicalDriveMap().count() != 0 || array->isDeleted())
            continue;
        Discovery::addDrives(m.arraylessData, array->dataDriveList());
        Discovery::addDrives(m.arraylessSpare, array->spareDriveList());
    }
    DiscoverDataAndSpareDrives(access, identify.payload(), m.data, m.transient, m.spare, m.activeSpare, result);
    if (!result)
        return result;

    m.present = IdentifyControllerDrivePresentMap(access, identify.payload());
    Discovery::removeDrives(m.present, IdentifyControllerNonDiskMap(access, identify.payload()));
    for (const PhysicalDriveMap* map : {&m.data, &m.arraylessData, &m.spare, &m.arraylessSpare})
        Discovery::removeDrives(m.present, *map);
    for (const PhysicalDriveMap* map : {&m.data, &m.arraylessData, &m.spare, &m.arraylessSpare, &m.activeSpare})
        Discovery::removeDrives(m.transient, *map);
    Discovery::addDrives(m.installedNotPresent, m.installed);
    Discovery::removeDrives(m.installedNotPresent, IdentifyControllerDrivePresentMap(access, identify.payload()));

    const bool hba = modeFlag(*controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA);
    const bool pending = modeFlag(*controller, AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA);
    PhysicalDeviceIterator devices(*controller);
    for (unsigned int n = 0; n < m.data.byteSize() * 8; ++n) {
        DriveType type = Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED;
        const Group group = classify(m, n, hba, pending, type);
        if (group == Group::None || !Discovery::parentTakes(kind, m.installed, n))
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        std::string handle = devices.find(number);
        if (handle.empty())
            handle = devices.GetDeviceInfo(*controller, number, 0);
        Schema::PhysicalDrive* drive = new Schema::PhysicalDrive(handle, number, type);
        if (group == Group::Data && m.transient.isSet(n))
            Discovery::publishText(*drive, PD::ATTR_NAME_TRANSIENT_DATA_DRIVE, PD::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE);
        if (group == Group::Spare)
            Discovery::publishText(*drive, PD::ATTR_NAME_IS_ACTIVE_SPARE,
                                   m.activeSpare.isSet(n) ? PD::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE : PD::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE);
        Discovery::handOver(parent, drive);
    }

    // Disks the controller lists with its tape devices.
    Discovery::forEachTapeCategoryDevice(
        kind, m.installed, *controller, access,
        [&](const std::string& handle, unsigned short n, const Discovery::SpecialInquiry& inquiry) {
            const unsigned int type = Discovery::inquiryDeviceType(inquiry);
            if (type != 0x00 && type != 0x14)
                return;
            Schema::PhysicalDrive::StatusBuffer status;
            Schema::PhysicalDrive::identifyPhysicalDrive(controllerDevice, access, n, status);
            if (Payload::typed(status).value(Status::wLogicalBlockSize) == 0)
                return;
            Discovery::handOver(parent, new Schema::PhysicalDrive(handle, n, Schema::PhysicalDrive::DRIVE_TYPE_UNSUPPORTED_FOR_RAID));
        });
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
