#include "config/erase/WriteEraseDrive.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/EraseStateRequest.h"
#include "config/SharedTransformationFilters.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/commands/Sanitize.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;

const char* const kType = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned short kStart = 0x0001;
const unsigned short kLogicalDriveEntry = 0x8000;
const unsigned short kRestricted = 0x0080;
const unsigned short kUnrestricted = 0x00A0;
const unsigned char kHiddenFromBoot = 0x02;

struct PatternCode {
    const char* pattern;
    unsigned short code;   // added to the sanitize base for a sanitize
    bool sanitize;
};

// A pattern outside the table erases as pattern 2.
const unsigned short kOtherPattern = 0x0020;

// In the order the pattern is compared. Named values outside the four
// patterns and three methods erase as pattern 2.
const PatternCode kPatterns[] = {
    {PD::ATTR_VALUE_ERASE_PATTERN_1, 0x0000, false},
    {PD::ATTR_VALUE_ERASE_PATTERN_2, 0x0020, false},
    {PD::ATTR_VALUE_ERASE_PATTERN_3, 0x0040, false},
    {PD::ATTR_VALUE_ERASE_PATTERN_4, 0x0060, false},
    {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, 0x0000, true},
    {PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, 0x0008, true},
    {PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, 0x0010, true},
    {PD::ATTR_VALUE_ERASE_PATTERN_UNMAP, 0x0020, false},
    {PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN, 0x0020, false},
};

// What a port's mode asks of the controller, and the refusals when it
// cannot erase there.
struct PortModeRule {
    const char* mode;
    const char* eraseOn;
    const char* eraseOnFalse;
    const char* sanitizeOn;
    const char* sanitizeOnFalse;
    const char* sanitizeOnTrue;
    const char* neitherReason;
    const char* neitherComment;
    const char* noDriveSanitizeReason;
    const char* noDriveSanitizeComment;
};

const PortModeRule kPortModes[] = {
    {PD::ATTR_VALUE_PORT_MODE_DRAVIN, AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, AC::ATTR_VALUE_DRIVE_ERASE_ON_RAID_FALSE,
     AC::ATTR_NAME_SANITIZE_ON_RAID, AC::ATTR_VALUE_SANITIZE_ON_RAID_FALSE, AC::ATTR_VALUE_SANITIZE_ON_RAID_TRUE,
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_RAID_PORTS,
     "Drive erase and sanitize are not supported on a port in RAID mode.",
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_RAID_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
     "Drive erase is not supported on a port in RAID mode. Sanitize is not supported on this physical drive."},
    {PD::ATTR_VALUE_PORT_MODE_HBA, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA, AC::ATTR_VALUE_DRIVE_ERASE_ON_HBA_FALSE,
     AC::ATTR_NAME_SANITIZE_ON_HBA, AC::ATTR_VALUE_SANITIZE_ON_HBA_FALSE, AC::ATTR_VALUE_SANITIZE_ON_HBA_TRUE,
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_HBA_PORTS,
     "Drive erase and sanitize are not supported on a port in HBA mode.",
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_HBA_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
     "Drive erase is not supported on a port in HBA mode. Sanitize is not supported on this physical drive."},
    {PD::ATTR_VALUE_PORT_MODE_MIXED, AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED, AC::ATTR_VALUE_DRIVE_ERASE_ON_MIXED_FALSE,
     AC::ATTR_NAME_SANITIZE_ON_MIXED, AC::ATTR_VALUE_SANITIZE_ON_MIXED_FALSE, AC::ATTR_VALUE_SANITIZE_ON_MIXED_TRUE,
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_MIXED_PORTS,
     "Drive erase and sanitize are not supported on a port in Mixed mode.",
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_MIXED_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
     "Drive erase is not supported on a port in Mixed mode. Sanitize is not supported on this physical drive."},
};

// Array kinds whose drives are never erased.
const char* const kUnerasableArrays[] = {AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
                                         AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP,
                                         AR::ATTR_VALUE_ARRAY_TYPE_CACHE};

// Drive states an erase may start from.
const char* const kErasableStates[] = {PD::ATTR_VALUE_STATUS_OK, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE,
                                       PD::ATTR_VALUE_STATUS_REBUILDING};

template <std::size_t N>
bool oneOf(const std::string& value, const char* const (&values)[N]) {
    for (const char* v : values)
        if (value == v)
            return true;
    return false;
}

std::string getDeviceType(DevicePtr device) { return device.get() ? device->getValueFor(kType) : std::string(); }

bool isPhysicalDrive(DevicePtr device) { return getDeviceType(device) == PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE; }

bool isTrue(DevicePtr device, const char* name) { return device.get() && device->hasAttributeAndIsTrue(name); }

bool is(DevicePtr device, const char* name, const char* value) {
    return device.get() && device->hasAttributeAndIs(name, value);
}

// The rule of the drive's port mode; null without a port, without a mode or
// for another mode.
const PortModeRule* portModeRule(DevicePtr port) {
    if (!port.get() || !port->hasAttribute(PD::ATTR_NAME_PORT_MODE))
        return nullptr;
    const std::string mode = port->getValueFor(PD::ATTR_NAME_PORT_MODE);
    for (const PortModeRule& rule : kPortModes)
        if (mode == rule.mode)
            return &rule;
    return nullptr;
}

bool hbaOrMixedController(DevicePtr controller) {
    return is(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA) ||
           is(controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_MIXED);
}

// The controller's verdict for the port mode: the rule's attribute, else the
// controller's own mode.
bool allowedOnPort(DevicePtr device, DevicePtr controller, const char* PortModeRule::*attribute) {
    DevicePtr port = isPhysicalDrive(device) ? portFinder(device) : DevicePtr();
    if (port.get() && port->hasAttribute(PD::ATTR_NAME_PORT_MODE)) {
        const PortModeRule* rule = portModeRule(port);
        return rule == nullptr || isTrue(controller, rule->*attribute);
    }
    return !hbaOrMixedController(controller);
}

bool sanitizeCompletionUnrestricted(const Core::DeviceOperation& op) {
    return op.hasArgumentAndIs(CPD::ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE,
                               CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED);
}

Core::FilterReturn refused(const char* reason, const char* comment) {
    Core::FilterReturn verdict;
    verdict = reason;
    verdict.Comment(comment);
    return verdict;
}

class WriteEraseDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        DevicePtr controller = arrayControllerFinder(device);
        DevicePtr tested = controller.get() ? controller : device;
        if (!FilterControllerStatus().apply(tested) || !FilterOFAStatus(1).apply(tested) || !isPhysicalDrive(device))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED,
                           "Drive erase/sanitize is not supported on this device.");
        const bool sanitize = driveSupportsSanitize(device);
        const bool driveSanitize = is(device, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, PD::ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE);
        if (!sanitize && !driveAllowsControllerWriteErase(device))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_SANITIZE_AND_ERASE_NOT_AVAILABLE,
                           "The physical drive sanitize and erase is not available");
        Core::FilterReturn verdict = FilterSEDIssues().apply(device);
        if (!verdict)
            return verdict;
        if (is(device, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED, "The physical drive is configured");
        if (is(device, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED_AS_SPARE,
                           "The physical drive is configured as spare");
        const bool controllerSanitize =
            is(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
        if (!(controllerSanitize && driveSanitize) &&
            !is(controller, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED,
                           "Drive erase/sanitize is not supported on this controller");
        if (const PortModeRule* rule = portModeRule(portFinder(device))) {
            if (is(controller, rule->eraseOn, rule->eraseOnFalse)) {
                if (is(controller, rule->sanitizeOn, rule->sanitizeOnFalse))
                    return refused(rule->neitherReason, rule->neitherComment);
                if (is(controller, rule->sanitizeOn, rule->sanitizeOnTrue) && !driveSanitize)
                    return refused(rule->noDriveSanitizeReason, rule->noDriveSanitizeComment);
            }
        }
        if (device->hasAttribute(PD::ATTR_NAME_ERASE_STATUS) &&
            !is(device, PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_ABORTED) &&
            !is(device, PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_FAILED))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS,
                           "The physical drive erase status is bad - ATTR_NAME_ERASE_STATUS != "
                           "ATTR_VALUE_ERASE_STATUS_ABORTED or ATTR_VALUE_ERASE_STATUS_FAILED");
        if (is(device, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE) &&
            !driveAllowsControllerWriteErase(device))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_SANITIZE_FREEZE_LOCK, "Drive is locked in Sanitize Freeze.");
        if (device->hasAttribute(PD::ATTR_NAME_STATUS) && !oneOf(device->getValueFor(PD::ATTR_NAME_STATUS), kErasableStates))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS,
                           "The physical drive status is bad - ATTR_NAME_STATUS != OK or PREDICTIVE_FAILURE or REBUILDING");
        arrayVerdict(device, verdict);
        if (device->hasAssociation(PD::ASSOCIATION_ACTIVE_SPARE))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
                           "The physical drive is not erasable because it's a spare - ASSOCIATION_ACTIVE_SPARE");
        if (verdict && is(device, PD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, PD::ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE))
            return refused(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                           "The encrypted physical drive is not erasable - ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE = TRUE");
        return verdict;
    }

private:
    // The arrays the drive is a data drive of, while the verdict holds.
    static void arrayVerdict(DevicePtr device, Core::FilterReturn& verdict) {
        if (!device->hasAssociation(PD::ASSOCIATION_DATA_DRIVE))
            return;
        Common::shared_ptr<Core::DeviceAssociation> arrays = device->getAssociation(PD::ASSOCIATION_DATA_DRIVE);
        for (auto a = arrays->beginDevice(); verdict && a != arrays->endDevice(); ++a) {
            if (!(*a)->hasAttributeAndIs(kType, AR::ATTR_VALUE_TYPE_ARRAY))
                continue;
            if (oneOf((*a)->getValueFor(AR::ATTR_NAME_ARRAY_TYPE), kUnerasableArrays)) {
                verdict = refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
                                  "The array type is not erasable - ATTR_NAME_ARRAY_TYPE = CACHE or "
                                  "SPLIT_MIRROR_SET_BACKUP_ORPHAN or SPLIT_MIRROR_SET_BACKUP or REBUILDING");
            } else if ((*a)->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
                verdict = refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE,
                                  "The array has initializing drives- ATTR_NAME_STATUS = "
                                  "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
            } else if ((*a)->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE)) {
                verdict = refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE,
                                  "The array has erasing drives- ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE");
            }
        }
    }
};

// Hides a logical drive from the boot firmware and empties its spare map
// before its erase is requested.
void prepareLogicalDrive(Schema::LogicalDrive& logicalDrive, Core::OperationReturn& result) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(logicalDrive.logicalDriveNumber());
    if (!DeviceCommandReturn::executeCommand(sense, logicalDrive, result) || !static_cast<bool>(result))
        return;
    Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    Payload::Typed<Config> fields = Payload::typed(config);
    fields.set(Config::bBIOSDisableFlag, fields.value(Config::bBIOSDisableFlag) | kHiddenFromBoot);
    DevicePtr controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    Schema::LogicalDrive::Stamp(controller, logicalDrive, config);
    emptySpareMap(logicalDrive, config);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(logicalDrive.logicalDriveNumber());
    set.payload() = config;
    DeviceCommandReturn::executeCommand(set, logicalDrive, result);
    rescanAfterChange(controller);
}

} // namespace

bool driveSupportsSanitize(DevicePtr device) {
    DevicePtr controller = arrayControllerFinder(device);
    if (is(device, PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA) &&
        (is(controller, AC::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE) ||
         is(controller, AC::ATTR_NAME_PENDING_SANITIZE_LOCK, AC::ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE)))
        return false;
    if (isTrue(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED))
        return allowedOnPort(device, controller, &PortModeRule::sanitizeOn);
    return Sanitize(device).mDirectAccess;
}

bool driveAllowsControllerWriteErase(DevicePtr device) {
    if (!isPhysicalDrive(device))
        return true;
    DevicePtr controller = arrayControllerFinder(device);
    if (!isTrue(controller, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED))
        return false;
    return allowedOnPort(device, controller, &PortModeRule::eraseOn);
}

WriteEraseDrive::WriteEraseDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteEraseDrive::~WriteEraseDrive() {}

std::string WriteEraseDrive::nameImpl() const { return CPD::OPERATION_WRITE_ERASE_DRIVE; }

unsigned int WriteEraseDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteEraseDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteEraseDriveFilter());
}

void WriteEraseDrive::eraseCode(const std::string& pattern, const std::string& completionMode, unsigned short& code,
                                bool& sanitize) {
    const unsigned short base =
        completionMode == CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED ? kUnrestricted : kRestricted;
    for (const PatternCode& p : kPatterns) {
        if (pattern != p.pattern)
            continue;
        code = static_cast<unsigned short>(p.sanitize ? base + p.code : p.code);
        sanitize = p.sanitize;
        return;
    }
    code = kOtherPattern;
    sanitize = false;
}

Common::shared_ptr<Core::Capability> WriteEraseDrive::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const bool physical = isPhysicalDrive(device);
    const bool erase = driveAllowsControllerWriteErase(device);
    const bool sanitize = driveSupportsSanitize(device);
    Common::shared_ptr<Core::Capability> pattern = stringArgumentClass(PD::ATTR_NAME_ERASE_PATTERN);
    if (sanitize && physical && isTrue(device, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED) &&
        !is(device, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE)) {
        Common::shared_ptr<Core::Capability> mode = stringArgumentClass(CPD::ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE);
        offerValue(*mode, CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED, true, false);
        if (isTrue(device, PD::ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED))
            offerValue(*mode, CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED, false, false);
        const struct {
            const char* support;
            const char* pattern;
        } methods[] = {
            {PD::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE},
            {PD::ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE},
            {PD::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE},
        };
        for (const auto& m : methods)
            if (isTrue(device, m.support))
                offerValue(*pattern, m.pattern, false, false)->Subscribe(mode);
    }
    if (erase) {
        offerValue(*pattern, PD::ATTR_VALUE_ERASE_PATTERN_4, true, false);
        offerValue(*pattern, PD::ATTR_VALUE_ERASE_PATTERN_3, false, false);
        offerValue(*pattern, PD::ATTR_VALUE_ERASE_PATTERN_2, false, false);
    }
    if (erase || sanitize)
        root->Subscribe(pattern);
    return root;
}

Core::OperationReturn WriteEraseDrive::visit(Schema::LogicalDrive& logicalDrive) { return visit(logicalDrive, logicalDrive); }

Core::OperationReturn WriteEraseDrive::visit(Schema::PhysicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteEraseDrive::visit(Core::Device& device, BMICDevice& bmic) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(PD::ATTR_NAME_ERASE_PATTERN)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, PD::ATTR_NAME_ERASE_PATTERN, result);
        return result;
    }
    unsigned short code = 0;
    bool sanitize = false;
    const std::string completion = sanitizeCompletionUnrestricted(*this)
                                       ? CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED
                                       : CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED;
    eraseCode(getArgValue(PD::ATTR_NAME_ERASE_PATTERN), completion, code, sanitize);
    DevicePtr self = device.getDevicePtr();
    DevicePtr controller = arrayControllerFinder(self);
    const std::string type = getDeviceType(self);
    if (sanitize && !isTrue(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED) &&
        type == PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
        return visitDirectErase(device, bmic, code);
    Schema::LogicalDrive* logicalDrive =
        type == LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE ? dynamic_cast<Schema::LogicalDrive*>(&device) : nullptr;
    Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(&device);
    if (logicalDrive != nullptr) {
        prepareLogicalDrive(*logicalDrive, result);
        requestErase(bmic, true, logicalDrive->logicalDriveNumber(), static_cast<unsigned short>(code + kStart + kLogicalDriveEntry),
                     result);
    } else if (drive != nullptr) {
        requestErase(bmic, false, drive->physicalDriveNumber(), static_cast<unsigned short>(code + kStart), result);
    } else {
        result = Core::OperationReturn(kEraseStatusFailed);
    }
    return result;
}

Core::OperationReturn WriteEraseDrive::visitDirectErase(Core::Device& device, BMICDevice&, unsigned short code) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize sanitize(device.getDevicePtr());
    sanitize.DoSanitizeErase(result, code);
    return result;
}

} // namespace Operations
