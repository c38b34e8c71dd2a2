#include "storage/operations/commands/WriteDeviceBlink.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "command/payload/Structures.h"
#include "core/DeviceAssociation.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Port = Interface::StorageMod::Port;
namespace Cap = Interface::ZELTMod::Capability;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
namespace ZReasons = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_MAINTENANCE_OPERATION M;
typedef Common::copy_ptr<PayloadStructure::_MAINTENANCE_OPERATION> Maintenance;
typedef SizeProbedSense<SenseMaintenanceTrait, M> SenseMaintenance;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
// A replacing switch-off leaves a maximal blink running: it only unmarks.
const unsigned int MAXIMAL_BLINK = 864000;
const unsigned int FIXED_FLAG_ENTRIES = 128;
const long LONGEST_INTERVAL = 86400;

// The interval in seconds, read as a decimal text; false outside 0 to 86400,
// where ten units a second plus one would no longer fit the duration. A run
// of more significant digits than the bound has is out of range before it
// can wrap back into it.
bool intervalOf(const std::string& text, int& seconds) {
    std::size_t digits = 0;
    bool significant = false;
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        significant = significant || text[i] != '0';
        digits += significant ? 1 : 0;
    }
    const long value = Discovery::decimalValue(text);
    if (digits > 5 || value < 0 || value > LONGEST_INTERVAL)
        return false;
    seconds = static_cast<int>(value);
    return true;
}

bool isType(const Core::Device& device, const char* type) { return device.hasAttributeAndIs(TYPE, type); }

// Some device of the drive's port association has the port in HBA mode.
bool onHbaPort(const Core::Device& drive) {
    Common::shared_ptr<Core::DeviceAssociation> ports = drive.getAssociation(Port::ASSOCIATION_PORT_DEVICE);
    if (!ports.get())
        return false;
    for (Core::DeviceList::iterator p = ports->beginDevice(); p != ports->endDevice(); ++p)
        if ((*p)->hasAttributeAndIs(Port::ATTR_NAME_PORT_MODE, Port::ATTR_VALUE_PORT_MODE_HBA))
            return true;
    return false;
}

// The mixed-mode rule of the controller: drives on HBA-mode ports are left
// out unless the controller can blink them there.
bool leavesOutHbaDrives(const Core::Device& controller) {
    return controller.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED) &&
           !controller.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MODE_LED_SUPPORT);
}

void addMap(PhysicalDriveMap& into, const DriveMap& from) {
    const unsigned int bits = (into.byteSize() < from.byteSize() ? into.byteSize() : from.byteSize()) * 8;
    for (unsigned int n = 0; n < bits; ++n)
        if (from.isSet(n))
            into.set(n);
}

// The flag bytes of the maintenance payload: fixed up to 128 units, the
// extended array beyond. Empty when the payload gives the array no place.
struct FlagArray {
    unsigned int offset = 0;
    unsigned int entries = 0;
    bool extended = false;
    bool placed = false;
};

FlagArray flagArray(const Maintenance& payload, unsigned int units) {
    FlagArray flags;
    flags.entries = units;
    if (units <= FIXED_FLAG_ENTRIES) {
        flags.offset = M::pbMaintenanceFlags.offset;
        flags.placed = true;
        return flags;
    }
    flags.extended = true;
    flags.offset = static_cast<unsigned int>(Payload::typed(payload).value(M::wOffsetToExtendedMaintenanceFlags));
    flags.placed = flags.offset != 0 && flags.offset + units <= payload.getSize();
    return flags;
}

class WriteDeviceBlinkFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> controller = Schema::findUp(device, TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        if (!controller.get())
            return refuse(ZReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                          "Parent controller not found - probably an HBA.");
        verdict = FilterOFAStatus(0).apply(controller);
        if (!verdict)
            return verdict;
        const Core::Device& c = *controller;
        if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MODE_LED_SUPPORT))
            return verdict;
        if (!c.hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_DRAVIN) &&
            !c.hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA))
            return refuse(ZReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                          "Top level device must be a Korrid/HBA controller or support HBA mode blinking.");
        if (c.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA))
            return refuse(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE, "Cannot blink LEDs in HBA mode");
        if (c.hasAttributeAndIs(AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA))
            return refuse(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_PENDING_HBA_MODE,
                          "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot");
        if (!c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
            return verdict;
        if (!anyRaidPort(controller))
            return refuse(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_IN_HBA_MODE,
                          "Cannot blink LEDs if all ports are in HBA mode");
        if (!isType(*device, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
            !isType(*device, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) &&
            !isType(*device, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE))
            return verdict;
        if (!device->hasAssociation(Port::ASSOCIATION_PORT_DEVICE))
            return refuse(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN_PORT_MODE,
                          "Cannot determine mode for associated port.");
        if (onHbaPort(*device))
            return refuse(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_PORT_IN_HBA_MODE, "Device is connected to HBA mode port");
        return verdict;
    }

private:
    static Core::FilterReturn refuse(const char* reason, const char* comment) {
        Core::FilterReturn verdict;
        verdict = reason;
        verdict.Comment(comment);
        return verdict;
    }
    // Some port below the controller runs in RAID or mixed mode.
    static bool anyRaidPort(Common::shared_ptr<Core::Device> controller) {
        Core::DeviceList ports;
        Schema::findDown(controller, TYPE, Port::ATTR_VALUE_TYPE_PORT, ports);
        for (Core::DeviceList::iterator p = ports.begin(); p != ports.end(); ++p)
            if ((*p)->hasAttributeAndIs(Port::ATTR_NAME_PORT_MODE, Port::ATTR_VALUE_PORT_MODE_DRAVIN) ||
                (*p)->hasAttributeAndIs(Port::ATTR_NAME_PORT_MODE, Port::ATTR_VALUE_PORT_MODE_MIXED))
                return true;
        return false;
    }
};

} // namespace

WriteDeviceBlink::WriteDeviceBlink() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteDeviceBlink::~WriteDeviceBlink() {}

std::string WriteDeviceBlink::nameImpl() const { return AC::OPERATION_WRITE_DEVICE_BLINK; }

unsigned int WriteDeviceBlink::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDeviceBlink::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteDeviceBlinkFilter());
}

Common::shared_ptr<Core::Capability> WriteDeviceBlink::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> interval(new CapabilityClass(
        Core::AttributeValue(std::string(AC::ATTR_NAME_BLINK_INTERVAL)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_INSTANCE_TYPE_TIME)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_CARDINALITY_SINGLE)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_ACTION_ABSOLUTE)),
        Core::AttributeValue(std::string(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN))));
    interval->Receive(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::string("86400"))));
    interval->Receive(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(std::string("0"))));
    offerValue(*interval, "0", true, false);
    root->Subscribe(interval);
    Common::shared_ptr<Core::Capability> concatenate = stringArgumentClass(AC::ATTR_NAME_CONCATENATE);
    offerValue(*concatenate, AC::ATTR_VALUE_CONCATENATE_FALSE, true, false);
    offerValue(*concatenate, AC::ATTR_VALUE_CONCATENATE_TRUE, false, false);
    root->Subscribe(concatenate);
    return root;
}

Core::OperationReturn WriteDeviceBlink::blinkDevices(Common::shared_ptr<Core::Device>, BMICDevice& bmic,
                                                     const PhysicalDriveMap& drives) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    int interval = 0;
    if (!intervalOf(getArgValue(AC::ATTR_NAME_BLINK_INTERVAL), interval)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_BLINK_INTERVAL,
                                             result);
        return result;
    }
    const unsigned int duration = static_cast<unsigned int>(interval) * 10u + 1u;
    const bool concatenate = hasArgument(AC::ATTR_NAME_CONCATENATE) &&
                             getArgValue(AC::ATTR_NAME_CONCATENATE) == AC::ATTR_VALUE_CONCATENATE_TRUE;

    SenseMaintenance sense;
    sense.NoCache(true);
    sense.PassThrough(true);
    if (!DeviceCommandReturn::executeCommand(sense, bmic, result) || !result)
        return result;

    Maintenance payload = sense.payload();
    const FlagArray where = flagArray(payload, bmic.maxPhysicalUnits());
    if (!where.placed) {
        // An extended flag array without a place in the payload: nothing is written.
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    std::vector<unsigned char> flags(payload.bytes() + where.offset, payload.bytes() + where.offset + where.entries);
    Payload::Typed<M> fields = Payload::typed(payload);

    const bool unmarkOnly =
        interval == 0 && (concatenate || fields.value(M::dwDuration) > MAXIMAL_BLINK);
    if (!unmarkOnly) {
        fields.set(M::dwElapsed, 0);
        fields.set(M::dwDuration, interval == 0 && !concatenate ? 1u : duration);
        if (!concatenate)
            std::fill(flags.begin(), flags.end(), 0);
    }
    for (unsigned int n = 0; n < flags.size(); ++n) {
        if (!drives.isSet(n))
            continue;
        flags[n] = static_cast<unsigned char>(unmarkOnly ? (flags[n] & ~1u) : (flags[n] | 1u));
    }

    unsigned char* bytes = payload.bytes();
    if (where.extended)
        std::memset(bytes + M::pbMaintenanceFlags.offset, 0, M::pbMaintenanceFlags.size);
    std::memcpy(bytes + where.offset, flags.data(), flags.size());
    const unsigned int mirror = static_cast<unsigned int>(fields.value(M::wOffsetToExtendedMaintenanceFlags));
    if (!where.extended && mirror != 0 && mirror + flags.size() <= payload.getSize())
        std::memcpy(bytes + mirror, flags.data(), flags.size());

    SetControllerCommand<SetMaintenanceTrait> set;
    set.payload() = payload;
    set.PassThrough(true);
    DeviceCommandReturn::executeCommand(set, bmic, result);
    return result;
}

void WriteDeviceBlink::FilterDriveMapForMixedMode(Common::shared_ptr<Core::Device> device, const PhysicalDriveMap& in,
                                                  PhysicalDriveMap& out) {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller.get() || !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED)) {
        out = in;
        return;
    }
    for (unsigned int n = 0; n < in.size(); ++n) {
        if (!in.isSet(n))
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "%u", n);
        Core::DeviceList found;
        Schema::findDown(controller, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, number, found);
        if (!found.empty() && leavesOutHbaDrives(*controller) && onHbaPort(*found.front()))
            continue;
        out.set(n);
    }
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController& controller) {
    PhysicalDriveMap map(static_cast<const BMICDevice&>(controller));
    Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    Core::DeviceList drives;
    Schema::findDown(self, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
    const bool leaveOut = leavesOutHbaDrives(controller);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(d->get());
        if (drive == nullptr || (leaveOut && onHbaPort(*drive)))
            continue;
        map.set(drive->physicalDriveNumber());
    }
    const char* const familiesWithDriveZero[] = {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS,
                                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH,
                                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE};
    for (const char* family : familiesWithDriveZero)
        if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family)) {
            map.set(0);
            break;
        }
    return blinkDevices(self, controller, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array& array) {
    PhysicalDriveMap map(static_cast<const BMICDevice&>(array));
    addMap(map, array.dataDriveList());
    addMap(map, array.spareDriveList());
    return blinkDevices(storageSystemFinder(array.getDevicePtr()), array, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive& logicalDrive) {
    PhysicalDriveMap map(static_cast<const BMICDevice&>(logicalDrive));
    Common::shared_ptr<Core::Device> found =
        logicalDrive.hasParent()
            ? Schema::findUp(logicalDrive.pParent(), TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)
            : Common::shared_ptr<Core::Device>();
    // Without its array a logical drive blinks nothing.
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(found.get());
    if (array != nullptr) {
        addMap(map, array->dataDriveList());
        namespace LD = Interface::StorageMod::LogicalDrive;
        if (logicalDrive.hasAttribute(LD::ATTR_NAME_RAID) &&
            logicalDrive.getValueFor(LD::ATTR_NAME_RAID) != LD::ATTR_VALUE_RAID_0)
            addMap(map, array->spareDriveList());
    }
    return blinkDevices(storageSystemFinder(logicalDrive.getDevicePtr()), logicalDrive, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure& enclosure) {
    Common::shared_ptr<Core::Device> self = enclosure.getDevicePtr();
    PhysicalDriveMap installed(static_cast<const BMICDevice&>(enclosure));
    Core::DeviceList cages;
    Schema::findDown(self, TYPE, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, cages);
    for (Core::DeviceList::iterator c = cages.begin(); c != cages.end(); ++c) {
        const Schema::DriveCage* cage = dynamic_cast<const Schema::DriveCage*>(c->get());
        if (cage != nullptr)
            addMap(installed, cage->installedDriveList());
    }
    PhysicalDriveMap map(static_cast<const BMICDevice&>(enclosure));
    FilterDriveMapForMixedMode(self, installed, map);
    return blinkDevices(storageSystemFinder(self), enclosure, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage& cage) {
    Common::shared_ptr<Core::Device> self = cage.getDevicePtr();
    PhysicalDriveMap map(static_cast<const BMICDevice&>(cage));
    FilterDriveMapForMixedMode(self, cage.installedDriveList(), map);
    return blinkDevices(storageSystemFinder(self), cage, map);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive& drive) {
    Common::shared_ptr<Core::Device> self = drive.getDevicePtr();
    PhysicalDriveMap own(static_cast<const BMICDevice&>(drive));
    own.set(drive.physicalDriveNumber());
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(self);
    PhysicalDriveMap map(static_cast<const BMICDevice&>(drive));
    FilterDriveMapForMixedMode(controller.get() ? controller : self, own, map);
    return blinkDevices(controller, drive, map);
}

} // namespace Operations
