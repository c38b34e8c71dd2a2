#include "config/settings/WriteSetPortMode.h"

#include <bitset>
#include <clocale>
#include <cstdlib>
#include <map>

#include "config/settings/ParameterCapabilities.h"
#include "config/settings/PortSettings.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using namespace ParameterCapabilities;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kType[] = "ATTR_NAME_TYPE";
const char kPortType[] = "ATTR_VALUE_TYPE_PORT";
const char kControllerType[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kDriveType[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char kPortMode[] = "ATTR_NAME_PORT_MODE";
const char kPendingPortMode[] = "ATTR_NAME_PENDING_PORT_MODE";
const char kSupportBitmap[] = "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP";
const char kMixedSupported[] = "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED";
const char kPortName[] = "ATTR_NAME_PORT_NAME";
const char kDrivePort[] = "ATTR_NAME_PORT";
const char kDriveKind[] = "ATTR_NAME_DRIVE_TYPE";
const char kStatus[] = "ATTR_NAME_STATUS";
const char kLogicalDriveCount[] = "ATTR_NAME_LOGICAL_DRIVE_COUNT";
const char kPortDevice[] = "ASSOCIATION_PORT_DEVICE";
const char kEnclosurePort[] = "ASSOCIATION_STORAGE_ENCLOSURE_PORT";
const char kDataDrive[] = "ASSOCIATION_DATA_DRIVE";
const char kSpareDrive[] = "ASSOCIATION_SPARE_DRIVE";
const char kOmbrix[] = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX";
const char kRaid[] = "ATTR_VALUE_PORT_MODE_DRAVIN";
const char kHba[] = "ATTR_VALUE_PORT_MODE_HBA";
const char kMixed[] = "ATTR_VALUE_PORT_MODE_MIXED";
const char* const kPhys[] = {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                             "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"};
// The families that may switch a controller without per-port modes.
const char* const kFamilies[] = {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH",
                                 "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI",
                                 "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1", kOmbrix};

Core::FilterReturn refusal(const char* reason, const char* comment, const char* advice) {
    Core::FilterReturn verdict;
    verdict = reason;
    verdict.Comment(comment);
    // Empty advice is not published.
    if (advice[0] != '\0')
        verdict.Advice(advice);
    return verdict;
}

void initializeCtrlFirmwareVersionMap(std::map<std::string, float>& versions) { versions[kOmbrix] = 4.86f; }

// A decimal fraction read in the C locale as a 32-bit float; 0 when absent.
float firmwareVersion(const std::string& text) {
    if (text.empty())
        return 0.0f;
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const float value = std::strtof(text.c_str(), nullptr);
    std::setlocale(LC_NUMERIC, saved.c_str());
    return value;
}

// The held unsigned 8-bit bitmap; any other held type is 0.
unsigned char heldBitmap(const Core::Device& port) {
    if (!port.hasAttribute(kSupportBitmap))
        return 0;
    const unsigned char held = port.getPublicValueFor(kSupportBitmap);
    return held;
}

unsigned int modeBits(unsigned char bitmap) { return static_cast<unsigned int>(std::bitset<7>(bitmap & 0x7F).count()); }

bool linkedToPort(const Core::Device& drive, const Core::Device& port) {
    return drive.getValueFor(kDrivePort) == port.getValueFor(kPortName);
}

class WriteSetPortModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        DevicePtr controller = ::arrayControllerFinder(device);
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = activation.apply(controller.get() ? controller : device);
        if (verdict && controller.get())
            verdict = WriteSetPortMode::FilterCheckForMissingConfiguredDrives(controller);
        if (verdict) {
            const std::string type = device->getValueFor(kType);
            if (type == kPortType)
                verdict = WriteSetPortMode::WriteSetPortModeFilterPort(device);
            else if (type == kControllerType)
                verdict = controller.get() && controller->hasAttributeAndIsTrue(kMixedSupported)
                              ? WriteSetPortMode::WriteSetPortModeFilterArrayControllerMixedSupport(device)
                              : WriteSetPortMode::WriteSetPortModeFilterArrayControllerNoMixedSupport(device);
        }
        if (verdict && controller.get() && WriteSetPortMode::hasLogicalDriveOrArrayWithBadStatus(controller))
            verdict = refusal("ATTR_VALUE_UNAVAILABLE_REASON_FW_BLOCKING_PORT_MODE_CHANGES_THAT_RESULT_IN_HBA_MODE_WITH_FAILED_PHYSICAL_DRIVES",
                              "FW prevents port mode change if there are degraded volumes or arrays anywhere on the controller", "");
        return verdict;
    }
};

// The mode a port is headed for: its pending one when published.
std::string headedMode(const Core::Device& port, bool& pending) {
    pending = port.hasAttribute(kPendingPortMode);
    return port.getValueFor(pending ? kPendingPortMode : kPortMode);
}

// The pending texts carry "PENDING_" before the mode.
bool isMode(const std::string& text, bool pending, const char* mode) {
    std::string expected(mode);
    if (pending)
        expected.insert(std::string("ATTR_VALUE_").size(), "PENDING_");
    return text == expected;
}

CapabilityPtr modeClass() {
    return argumentClass(kPortMode, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
}

// Which modes a support bitmap allows; 0 allows every mode.
struct Allowed {
    bool raid, hba, mixed;
    explicit Allowed(unsigned char b) : raid(b == 0 || (b & 1)), hba(b == 0 || (b & 2)), mixed(b == 0 || (b & 4)) {}
};

} // namespace

WriteSetPortMode::WriteSetPortMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetPortMode::~WriteSetPortMode() {}

std::string WriteSetPortMode::nameImpl() const { return "OPERATION_WRITE_SET_PORT_MODE"; }

unsigned int WriteSetPortMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetPortMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetPortModeFilter());
}

bool WriteSetPortMode::hasLogicalDriveOrArrayWithBadStatus(DevicePtr controller) {
    for (const DevicePtr& array : devicesBelow(controller, "ATTR_VALUE_TYPE_ARRAY"))
        if (array->getValueFor(kStatus) == "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE")
            return true;
    return false;
}

Core::FilterReturn WriteSetPortMode::FilterCheckForMissingConfiguredDrives(DevicePtr controller) {
    if (!controller->hasAttribute(kLogicalDriveCount) || Common::toDWord(controller->getValueFor(kLogicalDriveCount)) == 0)
        return Core::FilterReturn();
    for (const DevicePtr& drive : devicesBelow(controller, kDriveType)) {
        if (!drive->hasAssociation(kDataDrive) && !drive->hasAssociation(kSpareDrive))
            continue;
        if (drive->getValueFor(kStatus) == "ATTR_VALUE_STATUS_OK")
            continue;
        bool unknown = true;
        for (const char* phy : kPhys)
            unknown = unknown && (!drive->hasAttribute(phy) || drive->getValueFor(phy) == "255");
        if (unknown)
            return refusal("ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE",
                           "One or more configured physical drives on this controller are failed and their port connections cannot be determined",
                           "Replace the failed physical drive(s)");
    }
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterArrayControllerNoMixedSupport(DevicePtr controller) {
    if (!controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MODE_SUPPORTED"))
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_HBA_MODE_NOT_SUPPORTED",
                       "The controller is reporting it does not support HBA mode - (pIDControllerBuffer->dwYetMoreControllerFlags & BIT25)",
                       "Upgrade the controller and/or FW");
    const std::string family = controller->hasAttribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")
                                   ? controller->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")
                                   : std::string();
    bool known = false;
    for (const char* f : kFamilies)
        known = known || family == f;
    if (!known)
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                       "The operation is only supported on ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY: OMBRIX and newer", "");
    if (family == kOmbrix) {
        std::map<std::string, float> versions;
        initializeCtrlFirmwareVersionMap(versions);
        const std::map<std::string, float>::const_iterator row = versions.find(family);
        const float version = firmwareVersion(controller->getValueFor("ATTR_NAME_FIRMWARE_VERSION"));
        if (row != versions.end() && row->second > version && row->second != 0.0f)
            return refusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "This Ombrix controller does not support HBA mode",
                           "Upgrade the FW to 4.86 or later");
    }
    if (controller->hasAttribute(kLogicalDriveCount) && controller->getValueFor(kLogicalDriveCount) != "0")
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES", "There are existing logical volumes on the controller",
                       "Delete all arrays and volumes prior to switching to HBA mode");
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterArrayControllerMixedSupport(DevicePtr controller) {
    bool single = true;
    for (const DevicePtr& port : controllerPortFinder(controller)) {
        const unsigned char bitmap = heldBitmap(*port);
        if (bitmap != 0)
            single = single && modeBits(bitmap) < 2;
        if (!single)
            break;
    }
    if (single)
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_ONLY_ONE_MODE_SUPPORTED",
                       "The controller reports that all ports support a single mode of operation. Unable to change port modes.", "");
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterPort(DevicePtr port) {
    DevicePtr controller = ::arrayControllerFinder(port);
    if (!controller.get() || !controller->hasAttributeAndIsTrue(kMixedSupported))
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                       "The controller is reporting it does not support HBA Mixed mode - pIDControllerBuffer->dwExtraControllerFlags & BIT10 ",
                       "Upgrade the controller and/or FW");
    const unsigned char bitmap = heldBitmap(*port);
    if (bitmap != 0 && modeBits(bitmap) == 1)
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                       "The controller port reports that it supports a single mode of operation. Unable to change port modes.", "");
    if (PortSettings::linkedHasTrue(*port, kPortDevice, "ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN"))
        return refusal("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN", "A Dual Domain configuration has been discovered on this port.",
                       "Configure all ports at the same time at the controller level");
    Common::shared_ptr<Core::DeviceAssociation> enclosures = port->getAssociation(kEnclosurePort);
    if (enclosures.get())
        for (Core::DeviceList::iterator e = enclosures->beginDevice(); e != enclosures->endDevice(); ++e) {
            Common::shared_ptr<Core::DeviceAssociation> paths = (*e)->getAssociation(kEnclosurePort);
            if (paths.get() && paths->size() > 1)
                return refusal("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_WIDE_PATH", "The port is a wide path.",
                               "Port mode cannot be changed when it is on a wide path.");
        }
    return Core::FilterReturn();
}

bool WriteSetPortMode::hasGoodConfig(const Core::Device& port) {
    Common::shared_ptr<Core::DeviceAssociation> linked = port.getAssociation(kPortDevice);
    if (!linked.get())
        return false;
    for (Core::DeviceList::iterator d = linked->beginDevice(); d != linked->endDevice(); ++d) {
        const std::string kind = (*d)->getValueFor(kDriveKind);
        if ((*d)->getValueFor(kType) == kDriveType && (kind == "ATTR_VALUE_DRIVE_TYPE_DATA" || kind == "ATTR_VALUE_DRIVE_TYPE_SPARE"))
            return true;
    }
    return false;
}

bool WriteSetPortMode::hasFailedConfiguration(DevicePtr port) {
    for (const DevicePtr& drive : devicesBelow(::arrayControllerFinder(port), kDriveType))
        if (drive->hasAssociation(kDataDrive) && linkedToPort(*drive, *port))
            return true;
    return false;
}

bool WriteSetPortMode::hasBootVolume(DevicePtr port) {
    DevicePtr controller = ::arrayControllerFinder(port);
    if (!controller.get() || !controller->hasAttributeAndIsTrue("ATTR_NAME_BOOT_VOLUME_SUPPORTED"))
        return false;
    const std::string primary = controller->getValueFor("ATTR_NAME_BOOT_VOLUME_PRIMARY");
    const std::string secondary = controller->getValueFor("ATTR_NAME_BOOT_VOLUME_SECONDARY");
    for (const DevicePtr& drive : devicesBelow(controller, kDriveType)) {
        if (!drive->hasAttribute("ATTR_NAME_DRIVE_UNIQUE_ID_LONG"))
            continue;
        const std::string id = drive->getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID_LONG");
        if (linkedToPort(*drive, *port) && (id == primary || id == secondary))
            return true;
    }
    return false;
}

Common::shared_ptr<Core::Capability> WriteSetPortMode::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    const std::string type = device->getValueFor(kType);
    if (type == kPortType)
        GetPortCapabilities(device, *root);
    else if (type == kControllerType)
        GetControllerCapabilities(device, *root);
    return root;
}

void WriteSetPortMode::GetControllerCapabilities(DevicePtr controller, Core::Capability& capability) {
    if (controller->hasAttributeAndIsTrue(kMixedSupported))
        GetControllerCapabilitiesMixedSupport(controller, capability);
    else
        GetControllerCapabilitiesNoMixedSupport(controller, capability);
}

void WriteSetPortMode::GetControllerCapabilitiesNoMixedSupport(DevicePtr controller, Core::Capability& capability) {
    const bool hba = controller->getValueFor("ATTR_NAME_CONTROLLER_MODE") == "ATTR_VALUE_CONTROLLER_MODE_HBA";
    CapabilityPtr cls = modeClass();
    offer(cls, Core::AttributeValue(std::string(kHba)), false, hba);
    offer(cls, Core::AttributeValue(std::string(kRaid)), false, !hba);
    capability.Subscribe(cls);
}

void WriteSetPortMode::GetControllerCapabilitiesMixedSupport(DevicePtr controller, Core::Capability& capability) {
    bool allRaid = true, allHba = true, allMixed = true, failed = false, boot = false, configured = false;
    Allowed ok(0);
    for (const DevicePtr& port : controllerPortFinder(controller)) {
        failed = failed || hasFailedConfiguration(port);
        boot = boot || hasBootVolume(port);
        const std::string now = port->getValueFor(kPortMode);
        if ((now == kRaid || now == kMixed) && !configured)
            configured = hasGoodConfig(*port);
        const Allowed allowed(Common::toByte(port->getValueFor(kSupportBitmap)));
        ok.raid = ok.raid && allowed.raid;
        ok.hba = ok.hba && allowed.hba;
        ok.mixed = ok.mixed && allowed.mixed;
        bool pending = false;
        const std::string mode = headedMode(*port, pending);
        allRaid = allRaid && isMode(mode, pending, kRaid);
        allMixed = allMixed && isMode(mode, pending, kMixed);
        allHba = allHba && isMode(mode, pending, kHba);
    }
    CapabilityPtr cls = modeClass();
    if (!boot && ok.raid)
        offer(cls, Core::AttributeValue(std::string(kRaid)), false, allRaid);
    if (!configured && !failed && ok.hba)
        offer(cls, Core::AttributeValue(std::string(kHba)), false, allHba);
    if (ok.mixed)
        offer(cls, Core::AttributeValue(std::string(kMixed)), false, allMixed);
    capability.Subscribe(cls);
}

void WriteSetPortMode::GetPortCapabilities(DevicePtr port, Core::Capability& capability) {
    bool pending = false;
    const std::string mode = headedMode(*port, pending);
    const bool isRaid = isMode(mode, pending, kRaid), isHba = isMode(mode, pending, kHba), isMixed = isMode(mode, pending, kMixed);
    const bool isUnknown = !isRaid && !isHba && !isMixed;
    const bool boot = hasBootVolume(port), failed = hasFailedConfiguration(port);
    const std::string now = port->getValueFor(kPortMode);
    const bool configured = (now == kRaid || now == kMixed) && hasGoodConfig(*port);
    const Allowed ok(Common::toByte(port->getValueFor(kSupportBitmap)));
    CapabilityPtr cls = modeClass();
    if (!boot && ok.raid)
        offer(cls, Core::AttributeValue(std::string(kRaid)), false, isRaid || isUnknown);
    if (!configured && !failed && ok.hba)
        offer(cls, Core::AttributeValue(std::string(kHba)), false, isHba);
    if (ok.mixed)
        offer(cls, Core::AttributeValue(std::string(kMixed)), false, isMixed);
    capability.Subscribe(cls);
}

} // namespace Operations
