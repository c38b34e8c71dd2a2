#include "flash/DeferredUpdateFilter.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace PT = Interface::StorageMod::Port;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const std::size_t kMostRevision = 4;

// The protocols each engine version serves.
struct EngineRow {
    const char* version;
    const char* protocols[2];
};
const EngineRow kEngines[] = {
    {AC::ATTR_VALUE_DDFF_VERSION_SAS_ONLY, {PD::ATTR_VALUE_PROTOCOL_SAS, nullptr}},
    {AC::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA, {PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_PROTOCOL_SATA}},
};

bool engineServes(const std::string& version, const std::string& protocol) {
    for (const EngineRow& row : kEngines) {
        if (version != row.version)
            continue;
        for (const char* served : row.protocols)
            if (served != nullptr && protocol == served)
                return true;
        return false;
    }
    return true;   // another version puts no condition on the protocol
}

// The value of an attribute, or `unknown` when the device or the attribute is missing.
std::string modeOf(const DevicePtr& device, const char* name, const char* unknown) {
    return device.get() && device->hasAttribute(name) ? device->getValueFor(name) : std::string(unknown);
}

DevicePtr portOf(const DevicePtr& drive) {
    if (!drive->hasAssociation(PT::ASSOCIATION_PORT_DEVICE))
        return DevicePtr();
    Common::shared_ptr<Core::DeviceAssociation> ports = drive->getAssociation(PT::ASSOCIATION_PORT_DEVICE);
    if (!ports.get() || ports->beginDevice() == ports->endDevice())
        return DevicePtr();
    return *ports->beginDevice();
}

// Any of these makes the drive one in HBA use.
struct HbaMark {
    const std::string* mode;
    const char* value;
};

bool inHbaUse(const DevicePtr& drive, const DevicePtr& controller) {
    const DevicePtr port = portOf(drive);
    const std::string type = drive->getValueFor(PD::ATTR_NAME_DRIVE_TYPE);
    const std::string controllerMode = modeOf(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN);
    const std::string pendingControllerMode =
        modeOf(controller, AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN);
    const std::string portMode = modeOf(port, PT::ATTR_NAME_PORT_MODE, PT::ATTR_VALUE_PORT_MODE_UNKNOWN);
    const std::string pendingPortMode = modeOf(port, PT::ATTR_NAME_PENDING_PORT_MODE, PT::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN);
    const HbaMark marks[] = {
        {&type, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID},
        {&type, PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
        {&type, PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
        {&controllerMode, AC::ATTR_VALUE_CONTROLLER_MODE_HBA},
        {&pendingControllerMode, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA},
        {&portMode, PT::ATTR_VALUE_PORT_MODE_HBA},
        {&pendingPortMode, PT::ATTR_VALUE_PENDING_PORT_MODE_HBA},
    };
    for (const HbaMark& mark : marks)
        if (*mark.mode == mark.value)
            return true;
    // An unassigned drive on a mixed port is the HBA's too.
    return type == PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED &&
           (portMode == PT::ATTR_VALUE_PORT_MODE_MIXED || pendingPortMode == PT::ATTR_VALUE_PENDING_PORT_MODE_MIXED);
}

} // namespace

DevicePtr SenseDeferredUpdateFilter::controllerOf(DevicePtr drive) {
    DevicePtr system = storageSystemFinder(drive);
    if (!system.get())
        return DevicePtr();
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        TYPE, Core::AttributeValue(std::string(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    return finder.find(Core::DeviceFinder::DOWN);
}

Core::FilterReturn SenseDeferredUpdateFilter::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    const DevicePtr controller = controllerOf(device);
    if (!controller.get()) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE;
        return verdict;
    }
    const FilterControllerStatus status;
    // The update refuses a pending activation too; the status read lets it pass.
    const FilterOFAStatus activation(m_use == Use::Update ? 1 : 0);
    verdict = chainFilters({&status, &activation}, controller);
    if (!verdict)
        return verdict;
    if (!controller->hasAttribute(AC::ATTR_NAME_DDFF_VERSION)) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE;
        return verdict;
    }
    if (!engineServes(controller->getValueFor(AC::ATTR_NAME_DDFF_VERSION), device->getValueFor(PD::ATTR_NAME_PROTOCOL))) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF;
        return verdict;
    }
    if (m_use == Use::Status)
        return verdict;
    if (!device->hasAttribute(PD::ATTR_NAME_DRIVE_TYPE)) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE;
        return verdict;
    }
    if (inHbaUse(device, controller))
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA;
    if (device->hasAttribute(PD::ATTR_NAME_FIRMWARE_REVISION) &&
        device->getValueFor(PD::ATTR_NAME_FIRMWARE_REVISION).size() > kMostRevision)
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_FW_REVISION_LENGTH_NOT_SUPPORTED_BY_DDFF;
    return verdict;
}

} // namespace Operations
