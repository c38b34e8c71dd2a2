// Auto-configuration: in offline mode, one logical drive over the smallest
// drives of an empty boot controller.

#include "cli/commands/StorageCLI.h"

#include <limits>

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/console/CommandLibrary.h"
#include "cli/facade/FacadeNames.h"
#include "cli/show/ShowNames.h"
#include "cli/strings/SizeConvert.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"

namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

// The refusals of the controller's state, first hit wins.
struct Refusal {
    const char* attribute;
    const char* message;
};
const Refusal kStateRefusals[] = {
    {AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT,
     "Configuration is disabled on this controller because encryption is currently turned off."},
    {AC::ATTR_NAME_DIAGNOSTIC_MODE_ENABLED,
     "Auto configuration cannot be executed while the controller is in diagnostics mode"},
};

// A drive's size in megabytes; a drive without a size reads as 0.
double sizeOf(const Common::shared_ptr<Core::Device>& drive) {
    Conversion::SizeConvert::EnUnitType unit = Conversion::SizeConvert::UNIT_MB;
    return Conversion::SizeConvert::convertFromBlocks(drive->getValueFor(N::ATTR_NAME_TOTAL_BLOCKS), unit,
                                                      Conversion::SizeConvert::CONVERT_STANDARD);
}

} // namespace

std::string StorageCLI::autoConfigDrives(const Core::DeviceList& drives) {
    double minimum = std::numeric_limits<double>::max();
    std::string role;
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        const double size = sizeOf(drive);
        if (size >= minimum)
            continue;
        minimum = size;
        if (drive->hasAttribute(N::ATTR_NAME_DRIVE_TYPE))
            role = drive->getValueFor(N::ATTR_NAME_DRIVE_TYPE);
    }
    std::string selected;
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        if (!drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, role) || !(sizeOf(drive) - minimum < minimum / 10))
            continue;
        std::string address;
        const char* const parts[] = {N::ATTR_NAME_PORT, N::ATTR_NAME_BOX, N::ATTR_NAME_BAY};
        for (const char* part : parts)
            if (drive->hasAttribute(part))
                address += (part == parts[0] ? "" : ":") + drive->getValueFor(part);
        selected += (selected.empty() ? "" : ",") + address;
    }
    return selected;
}

std::string StorageCLI::autoConfigRaid(unsigned int count, bool parityRaid) {
    // By drive count: without parity RAID an even count mirrors, an odd one
    // stripes. Four or six drives mirror as pairs: the create path takes
    // RAID 1 over two drives only.
    if (count == 0)
        return "";
    if (count == 1)
        return "0";
    if (count == 2)
        return "1";
    if (parityRaid)
        return "5";
    return count % 2 == 0 ? "1+0" : "0";
}

void StorageCLI::ExecuteAutoConfigCommand() {
    if (!VEKSCL_PRIVATE::_gIsOfflineCLI) {
        CError::logError(m_printer, "This command is only valid in the offline environment", "", 1);
        return;
    }
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    Common::shared_ptr<Core::Device> root = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root();
    if (targets.empty() && root)
        for (const Common::shared_ptr<Core::Device>& controller : StorageUTILS::FindBelow(root, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            if (controller->hasAttributeAndIs(AC::ATTR_NAME_IS_BOOT_CONTROLLER, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE)) {
                targets.push_back(StorageUTILS::Target(controller, false));
                break;
            }
    if (targets.empty() || !CMFacade::isTargetType(targets[0].first, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, "The specified target must be a controller.", "", 1);
        return;
    }
    const Common::shared_ptr<Core::Device> controller = targets[0].first;
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    for (const Refusal& refusal : kStateRefusals)
        if (controller->hasAttributeAndIsTrue(refusal.attribute)) {
            CError::logError(m_printer, refusal.message, "", 1);
            return;
        }
    if (!StorageUTILS::FindBelow(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE).empty()) {
        CError::logError(m_printer,
                         "Auto configuration is only supported if there are no logical drives already defined on "
                         "this controller",
                         "", 1);
        return;
    }
    const Core::DeviceList drives = StorageUTILS::FindBelow(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    if (drives.empty() || drives.size() > 6) {
        CError::logError(m_printer,
                         "Auto configuration is only supported if the number of physical drives is greater than zero "
                         "and less than seven.",
                         "", 1);
        return;
    }
    if (controller->hasAttributeAndIs("ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", "ATTR_VALUE_HAS_SWAPPED_CABLE_FLAGS_TRUE")) {
        CError::logError(m_printer, "Auto configuration is only supported if the Swap Cable byte is NOT set.", "", 1);
        return;
    }
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_IS_BOOT_CONTROLLER, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE)) {
        CError::logError(m_printer,
                         "Auto configuration is only supported if the specified controller is a boot controller.", "",
                         1);
        return;
    }
    const std::string selected = autoConfigDrives(drives);
    unsigned int count = 0;
    for (char c : selected)
        count += c == ',';
    count += selected.empty() ? 0 : 1;
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    parameters.clear();
    parameters.push_back(Common::pair<std::string, std::string>("drives", selected));
    const std::string raid = autoConfigRaid(count, controller->hasAttributeAndIsTrue(AC::ATTR_NAME_PARITY_RAID_SUPPORTED));
    if (!raid.empty())
        parameters.push_back(Common::pair<std::string, std::string>("raid", raid));
    m_storUtils->CreateLogicalDrive(false);
}
