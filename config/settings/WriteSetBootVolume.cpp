#include "config/settings/WriteSetBootVolume.h"

#include <cctype>

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/settings/DeviceListFinder.h"
#include "config/settings/ParameterCapabilities.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
using namespace ParameterCapabilities;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char* const kArray = "ATTR_VALUE_TYPE_ARRAY";
const char* const kLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char* const kPhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char* const kRemoteVolume = "ATTR_VALUE_TYPE_REMOTE_VOLUME";
const char* const kNone = "00000000000000000000000000000000";
const char* const kVolumeId = "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER";
const char* const kDriveId = "ATTR_NAME_DRIVE_UNIQUE_ID_LONG";
const char* const kExposed = "ATTR_NAME_DRIVE_EXPOSED_TO_OS";
const char* const kStatus = "ATTR_NAME_STATUS";
const char* const kSedStatus = "ATTR_NAME_DRIVE_SED_SECURITY_STATUS";
const char* const kSedLocked = "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED";
const char* const kNotSupportedComment = "Boot volume is not supported by the controller- ATTR_NAME_BOOT_VOLUME_SUPPORTED";

bool isType(const DevicePtr& d, const char* type) { return d.get() && d->hasAttributeAndIs(TYPE, type); }

Core::DeviceList below(const DevicePtr& d, const char* type) { return deviceListFinder1(d, {TYPE, type}); }

bool mixedMode(const DevicePtr& controller) { return controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED); }

bool raidMode(const DevicePtr& controller) {
    return controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN);
}

bool hasBadSED(const DevicePtr& d) {
    const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
    return drive != nullptr && drive->hasBadSEDStatus();
}

bool oneOf(const std::string& text, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (text == v)
            return true;
    return false;
}

// A 16-byte id as 32 hexadecimal digits.
bool isId(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void unavailable(Core::FilterReturn& verdict, const char* reason, const char* comment) {
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
}

Core::FilterReturn controllerTests(const DevicePtr& controller) {
    FilterControllerStatus status;
    FilterOFAStatus activation(1);
    Core::FilterReturn verdict = chainFilters({&status, &activation}, controller);
    if (!verdict)
        return verdict;
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE)) {
        unavailable(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                    kNotSupportedComment);
        return verdict;
    }
    if (!below(controller, kRemoteVolume).empty())
        return verdict;
    bool goodLogicalDrive = false;
    for (const DevicePtr& d : logicalDriveFinder(controller))
        goodLogicalDrive = goodLogicalDrive || (dynamic_cast<const Schema::LogicalDrive*>(d.get()) != nullptr && !hasBadSED(d));
    const Core::DeviceList arrays = below(controller, kArray);
    const bool drivesListed = mixedMode(controller) && !raidMode(controller) && !below(controller, kPhysicalDrive).empty();
    if ((arrays.empty() || !goodLogicalDrive) && !drivesListed) {
        if (controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY) == kNone &&
            controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY) == kNone)
            verdict = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED";
        return verdict;
    }
    if (mixedMode(controller))
        return verdict;
    bool usable = false;
    for (const DevicePtr& a : arrays)
        usable = usable || (!oneOf(a->getValueFor("ATTR_NAME_ARRAY_TYPE"), {"ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP",
                                                                            "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}) &&
                            a->hasAttribute(kStatus) && !a->hasAttributeAndIs(kStatus, "ATTR_VALUE_STATUS_FAILED"));
    if (!usable)
        unavailable(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK,
                    "All arrays have bad status or are split mirror set backups");
    return verdict;
}

Core::FilterReturn driveTests(const DevicePtr& device) {
    Core::FilterReturn verdict;
    DevicePtr controller = arrayControllerFinder(device);
    if (!controller.get() ||
        !controller->hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE)) {
        unavailable(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                    kNotSupportedComment);
        return verdict;
    }
    FilterControllerStatus status;
    FilterOFAStatus activation(1);
    verdict = chainFilters({&status, &activation}, controller);
    if (!verdict)
        return verdict;
    if (isType(device, kPhysicalDrive)) {
        if (raidMode(controller))
            unavailable(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                        "Setting pdrives as a boot target is not available in RAID mode, individual drives are not visible to the OS.");
        else if (!device->hasAttributeAndIsTrue(kExposed))
            unavailable(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_EXPOSED_TO_OS,
                        "The physical drive is not visible to the OS so can't be a boot device.");
    } else if (hasBadSED(device)) {
        unavailable(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_BAD_SED_STATUS,
                    "The logical drive is not a valid boot target because it has a bad SED status.");
    }
    return verdict;
}

class WriteSetBootVolumeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        if (isType(device, kController))
            return controllerTests(device);
        if (isType(device, kLogicalDrive) || isType(device, kPhysicalDrive))
            return driveTests(device);
        Core::FilterReturn verdict;
        unavailable(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                    "Not an array controller or volume");
        return verdict;
    }
};

// A physical drive the host may boot from.
bool driveCandidate(const DevicePtr& drive, const DevicePtr& controller) {
    const std::string driver = controller->getValueFor("ATTR_NAME_DRIVER_NAME");
    const bool noLargeBlocks = driver == "vexhba.sys" || driver == "qkvraid";
    DevicePtr port = portFinder(drive);
    return drive->hasAttributeAndIsTrue(kExposed) && drive->hasAttribute(kDriveId) &&
           !oneOf(drive->getValueFor(kStatus),
                  {"ATTR_VALUE_STATUS_NOT_SUPPORTED", "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
                   "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED", "ATTR_VALUE_STATUS_ERASE_ABORTED",
                   "ATTR_VALUE_STATUS_SIZE_NOT_VALID", "ATTR_VALUE_STATUS_FAILED"}) &&
           !drive->hasAttributeAndIs(kSedStatus, kSedLocked) &&
           !(noLargeBlocks && drive->hasAttributeAndIs("ATTR_NAME_BLOCK_SIZE", "4096")) &&
           !(port.get() && port->hasAttributeAndIs("ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_DRAVIN")) &&
           drive->getValueFor(kDriveId) != kNone;
}

CapabilityPtr idClass() {
    return argumentClass(Status::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
}

// A physical drive of the controller with this id that the host cannot see.
bool hiddenFromHost(const DevicePtr& controller, const std::string& id) {
    if (id == kNone)
        return false;
    const Core::DeviceList drives = deviceListFinder1(controller, {kDriveId, id});
    return !drives.empty() && !drives.front()->hasAttributeAndIsTrue(kExposed);
}

Core::OperationReturn notVisible() {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    DeviceCommandReturn::Detail::publish(ret, Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                         CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_NOT_VISIBLE_TO_THE_OS);
    return ret;
}

// Writes the entries that are given (empty: kept) into the block.
void writeEntries(ControllerParameters::Block& block, const std::string& primary, const std::string& secondary) {
    const std::pair<const std::string*, const Payload::Field<ControllerParameters::Layout, Payload::Kind::BYTE>*> entries[] = {
        {&primary, &ControllerParameters::Layout::sPrimaryBootLUN}, {&secondary, &ControllerParameters::Layout::sSecondaryBootLUN}};
    for (const auto& e : entries) {
        if (e.first->empty())
            continue;
        unsigned char bytes[16] = {};
        for (unsigned int i = 0; i < 16; ++i)
            bytes[i] = static_cast<unsigned char>(std::stoul(e.first->substr(2 * i, 2), nullptr, 16));
        block.setBytes(*e.second, bytes, sizeof bytes);
    }
}

} // namespace

WriteSetBootVolume::WriteSetBootVolume() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetBootVolume::~WriteSetBootVolume() {}

std::string WriteSetBootVolume::nameImpl() const { return CAC::OPERATION_WRITE_SET_BOOT_VOLUME; }

unsigned int WriteSetBootVolume::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetBootVolume::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetBootVolumeFilter());
}

bool WriteSetBootVolume::checkStatusGood(DevicePtr device) const {
    if (!device->hasAttribute(kStatus))
        return true;
    return !oneOf(device->getValueFor(kStatus),
                  {"ATTR_VALUE_STATUS_FAILED", "ATTR_VALUE_STATUS_NOT_CONFIGURED", "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED",
                   "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED", "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
                   "ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT", "ATTR_VALUE_STATUS_EJECTED",
                   "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_STATUS_SED_LOCKED", "ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS",
                   "ATTR_VALUE_STATUS_SED_QUAL_FAILED"}) &&
           !device->hasAttributeAndIs(kSedStatus, kSedLocked);
}

Common::shared_ptr<Core::Capability> WriteSetBootVolume::buildTree(DevicePtr device, const std::string& current) const {
    CapabilityPtr local = idClass();
    CapabilityPtr remote = idClass();
    CapabilityPtr location = argumentClass(CAC::ATTR_NAME_VOLUME_LOCATION, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    location->Receive(Core::Attribute(CAP::ATTR_NAME_ACTION, Core::AttributeValue(std::string(CAP::ATTR_VALUE_ACTION_NONE))));
    CapabilityPtr atHome(new CapabilityInstance(Core::AttributeValue(std::string(CAC::ATTR_VALUE_VOLUME_LOCATION_LOCAL)), true, false));
    CapabilityPtr away(new CapabilityInstance(Core::AttributeValue(std::string(CAC::ATTR_VALUE_VOLUME_LOCATION_REMOTE)), false, false));
    atHome->Subscribe(local);
    away->Subscribe(remote);
    location->Subscribe(atHome);
    location->Subscribe(away);
    if (!isType(device, kController))
        return location;
    const auto candidate = [&current](const CapabilityPtr& cls, const std::string& id) {
        offer(cls, Core::AttributeValue(id), false, id == current);
    };
    const Core::DeviceList logicalDrives = below(device, kLogicalDrive);
    for (const DevicePtr& d : logicalDrives) {
        const bool excluded = oneOf(d->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE"),
                                    {"ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
                                     "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"});
        if (!excluded && checkStatusGood(d))
            candidate(local, d->getValueFor(kVolumeId));
    }
    const Core::DeviceList remotes = below(device, kRemoteVolume);
    for (const DevicePtr& r : remotes)
        if (checkStatusGood(r))
            candidate(remote, r->getValueFor(kVolumeId));
    const Core::DeviceList drives = below(device, kPhysicalDrive);
    if (mixedMode(device))
        for (const DevicePtr& p : drives)
            if (driveCandidate(p, device))
                candidate(local, p->getValueFor(kDriveId));
    if (logicalDrives.empty() && remotes.empty() && drives.empty()) {
        CapabilityPtr only = idClass();
        offer(only, Core::AttributeValue(std::string(kNone)), true, current == kNone);
        return only;
    }
    return location;
}

Common::shared_ptr<Core::Capability> WriteSetBootVolume::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr controller = device.get() ? arrayControllerFinder(device) : DevicePtr();
    if (!controller.get())
        return root;
    const std::string primary = controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY);
    const std::string secondary = controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY);
    const bool physical = isType(device, kPhysicalDrive), logical = isType(device, kLogicalDrive);
    const std::string own = physical ? device->getValueFor(kDriveId) : logical ? device->getValueFor(kVolumeId) : std::string();
    CapabilityPtr cls = argumentClass(CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                      CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    CapabilityPtr first(new CapabilityInstance(Core::AttributeValue(std::string(CAC::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY)), true,
                                               primary == own));
    CapabilityPtr second(new CapabilityInstance(Core::AttributeValue(std::string(CAC::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY)),
                                                false, secondary == own));
    if (!physical && !logical) {
        first->Subscribe(buildTree(device, primary));
        second->Subscribe(buildTree(device, secondary));
    }
    cls->Subscribe(first);
    cls->Subscribe(second);
    root->Subscribe(cls);
    return root;
}

// A given entry must be 32 hexadecimal digits (an id or 32 zeros); one the
// host cannot see is refused. Nothing is written on a refusal.
Core::OperationReturn WriteSetBootVolume::visit(Schema::ArrayController& controller) {
    std::string primary, secondary;
    const char* argument = nullptr;
    bool toSecondary = false;
    if (hasArgument(Status::ATTR_NAME_UNIQUE_ID)) {
        toSecondary = hasArgumentAndIs(CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, CAC::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY);
        (toSecondary ? secondary : primary) = getArgValue(Status::ATTR_NAME_UNIQUE_ID);
        argument = Status::ATTR_NAME_UNIQUE_ID;
    } else {
        if (hasArgument(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY))
            primary = getArgValue(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY);
        if (hasArgument(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY))
            secondary = getArgValue(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY);
    }
    const std::pair<const std::string*, const char*> given[] = {
        {&primary, argument ? argument : AC::ATTR_NAME_BOOT_VOLUME_PRIMARY},
        {&secondary, argument ? argument : AC::ATTR_NAME_BOOT_VOLUME_SECONDARY}};
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (const auto& g : given) {
        // A unique id names one slot; the other one is kept as it is.
        const bool present = argument ? (g.first == &secondary) == toSecondary : hasArgument(g.second);
        if (present && !isId(*g.first)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, g.second, ret);
            return ret;
        }
        if (hiddenFromHost(controller.getDevicePtr(), *g.first))
            return notVisible();
    }
    ControllerParameters::Modify(controller, [&](ControllerParameters::Block& block, Core::OperationReturn&) {
        writeEntries(block, primary, secondary);
        return true;
    }, ret);
    return ret;
}

Core::OperationReturn WriteSetBootVolume::setEntry(BMICDevice& device, const std::string& id, bool primary, bool visible) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    ControllerParameters::Modify(device, [&](ControllerParameters::Block& block, Core::OperationReturn& r) {
        if (!hasArgument(CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, r);
            return false;
        }
        if (!visible) {
            r = notVisible();
            return false;
        }
        if (!isId(id)) {
            r = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            return false;
        }
        writeEntries(block, primary ? id : std::string(), primary ? std::string() : id);
        return true;
    }, ret);
    return ret;
}

Core::OperationReturn WriteSetBootVolume::visit(Schema::LogicalDrive& drive) {
    return setEntry(drive, drive.getValueFor(kVolumeId),
                    hasArgumentAndIs(CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, CAC::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY), true);
}

Core::OperationReturn WriteSetBootVolume::visit(Schema::PhysicalDrive& drive) {
    return setEntry(drive, drive.getValueFor(kDriveId),
                    hasArgumentAndIs(CAC::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, CAC::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY),
                    drive.hasAttributeAndIsTrue(kExposed));
}

} // namespace Operations
