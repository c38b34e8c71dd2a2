// The array label and the detail page of an array: status, used and free
// space, its logical, data, spare and failed drives and its controller.

#include "browsing/details/SALDetailPages.h"

#include <cstdio>
#include <string>

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "common/DeviceDetails.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const LOGICAL_DRIVE = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char* const PHYSICAL_DRIVE = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char* const ARRAY_CONTROLLER = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char* const SPARE_DRIVE = "ASSOCIATION_SPARE_DRIVE";
// Free space below this many KB is no space worth a row.
const long double kFreeSpaceThreshold = 16065;

struct LabelKey {
    const char* arrayType;
    bool spares;
    const char* longKey;
    const char* shortKey;
};

// First match; a row without a type is decided by the spare association.
const LabelKey labelKeys[] = {
    {"ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", false, "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME",
     "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME_SHORT"},
    {"ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", false, "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME",
     "STR_SPLIT_MIRROR_SET_BACKUP_ARRAY_NAME_SHORT"},
    {"ATTR_VALUE_ARRAY_TYPE_CACHE", false, "STR_CACHE_ARRAY_NAME", "STR_CACHE_ARRAY_NAME_SHORT"},
    {nullptr, true, "STR_ARRAY_NAME_WITH_SPARE", "STR_ARRAY_NAME_WITH_SPARE_SHORT"},
    {nullptr, false, "STR_ARRAY_NAME", "STR_ARRAY_NAME_SHORT"},
};

struct StatusReplacement {
    bool logical;
    bool physical;
    const char* warning;
    const char* failed;
};

const StatusReplacement statusReplacements[] = {
    {true, true, "ATTR_VALUE_STATUS_HAS_WARNING_PHYSICAL_AND_LOGICAL_DRIVE",
     "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_AND_LOGICAL_DRIVE"},
    {true, false, "ATTR_VALUE_STATUS_HAS_WARNING_LOGICAL_DRIVE", "ATTR_VALUE_STATUS_HAS_FAILED_LOGICAL_DRIVE"},
    {false, true, "ATTR_VALUE_STATUS_HAS_WARNING_PHYSICAL_DRIVE", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"},
};

long double kilobytes(const Common::shared_ptr<Core::Device>& device, const char* name) {
    double value = 0;
    Conversion::toNumber(value, device->getValueFor(name));
    return value;
}

std::string percentSize(long double kib, const std::string& percent) {
    const std::string unit = VEKCOMMON::SizeBracket(kib, true, false);
    return unit + "|" + VEKCOMMON::GuiSizeConvert(kib, unit) + "|" + percent;
}

std::string plainSize(long double kib) {
    const std::string unit = VEKCOMMON::SizeBracket(kib, false, false);
    return unit + "|" + VEKCOMMON::GuiSizeConvert(kib, unit);
}

std::string arrayIcon(const std::string& interfaceText) {
    const bool sata = interfaceText.find("SATA") != std::string::npos;
    const bool other = interfaceText.find("SAS") != std::string::npos || interfaceText.find("NVME") != std::string::npos;
    return sata && !other ? "ICON_SATA_ARRAY" : "ICON_SAS_ARRAY";
}

// An OK array with worse messages below it names what they concern.
std::string arrayStatus(const Common::shared_ptr<Core::Device>& array, const _DeviceStatus& status) {
    const std::string text = array->getValueFor("ATTR_NAME_STATUS");
    if (text != "ATTR_VALUE_STATUS_OK" || status.highestLevel() <= LEVEL_INFO)
        return text;
    bool logical = false;
    bool physical = false;
    for (const _StatusMessage& message : status.messages()) {
        if (message.level != status.highestLevel())
            continue;
        Common::shared_ptr<Core::Device> concerned = SALGlobals.m_deviceManager.GetDevicePtr(message.label);
        if (!concerned)
            continue;
        if (concerned->hasAttributeAndIs(TYPE, LOGICAL_DRIVE))
            logical = true;
        else if (concerned->hasAttributeAndIs(TYPE, PHYSICAL_DRIVE))
            physical = true;
    }
    for (const StatusReplacement& replacement : statusReplacements)
        if (replacement.logical == logical && replacement.physical == physical)
            return status.highestLevel() == LEVEL_WARN ? replacement.warning : replacement.failed;
    return text;
}

void accelerationRow(const Common::shared_ptr<Core::Device>& array, const Common::shared_ptr<Core::Device>& controller,
                     DetailSection& section) {
    if (!controller->hasAttributeAndIs(TYPE, ARRAY_CONTROLLER) ||
        !controller->hasAttributeAndIs("ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE") ||
        !(array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA") ||
          array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY")) ||
        controller->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", Interface::StorageMod::ArrayController::ATTR_VALUE_ADAPTER_TYPE_KORHBA) ||
        !controller->hasOperation("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"))
        return;
    Core::DeviceList below;
    Core::DeviceFinder(array).find(below, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& device : below)
        if (device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA")) {
            _DisplayAttr("ATTR_NAME_ACCELERATION_MODE", array, section);
            return;
        }
    _AppendRow(section, "ATTR_NAME_ACCELERATION_MODE", "STR_ACCELERATION_MODE_INDEPENDENT");
}

std::string listedKey(const std::string& label, const Common::shared_ptr<Core::Device>& device) {
    return label + "|" + SALDeviceId(device);
}

bool failed(const Common::shared_ptr<Core::Device>& drive) {
    return drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
}

void appendIfFilled(DetailPage& page, const DetailSection& section) {
    if (!section.second.empty())
        page.push_back(section);
}

} // namespace

std::string _SALGetArrayLabel(Common::shared_ptr<Core::Device> array, bool shortForm) {
    const char* key = "";
    for (const LabelKey& row : labelKeys) {
        const bool matches = row.arrayType ? array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", row.arrayType)
                                           : !row.spares || array->hasAssociation(SPARE_DRIVE);
        if (matches) {
            key = shortForm ? row.shortKey : row.longKey;
            break;
        }
    }
    const unsigned long count = SALFindAllOfType(array, LOGICAL_DRIVE).size();
    return std::string(key) + "|" + array->getValueFor("ATTR_NAME_ARRAY_LABEL") + "|" + std::to_string(count);
}

DetailPage _SALGetArrayDetails(Common::shared_ptr<Core::Device> device, int level) {
    DetailPage page;
    const Core::DeviceList dataDrives = _AssociatedDevices(device, "ASSOCIATION_DATA_DRIVE");
    const long double totalUsable = kilobytes(device, "ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE") * dataDrives.size();
    const long double freeKiB = device->hasAttribute("ATTR_NAME_FREE_KB") ? kilobytes(device, "ATTR_NAME_FREE_KB") : 0;
    const std::string freeSpace = percentSize(freeKiB, Common::Trim(device->getValueFor("ATTR_NAME_PERCENT_FREE")));
    const Core::DeviceList logicalDrives = SALFindAllOfType(device, LOGICAL_DRIVE);
    const std::string logicalCount = std::to_string(logicalDrives.size());
    _DeviceStatus status;
    const std::string overlay = _DeviceStatusOverlay(device, status);
    if (!_HeaderWanted(level))
        return page;

    DetailSection header(L0, DetailRows());
    _AppendRow(header, LABEL, _SALGetArrayLabel(device, false));
    _AppendRow(header, SHORT_LABEL, _SALGetArrayLabel(device, true));
    _AppendRow(header, LD_COUNT, logicalCount);
    _AppendRow(header, ICON, arrayIcon(device->getValueFor("ATTR_NAME_INTERFACE")));
    _AppendRow(header, ICON_OVERLAY_STATUS, overlay);
    _AppendRow(header, DEVICE_TYPE, VEKSAL::SALTypeLogicalArray);
    _AppendRow(header, DEVICE_INTERFACE, device->getValueFor("ATTR_NAME_INTERFACE"));
    _AppendRow(header, FREE_SPACE, freeSpace);
    page.push_back(header);
    if (!_DetailsWanted(level))
        return page;

    Common::shared_ptr<Core::Device> controller = device->pParent();
    DetailSection details("STR_ARRAY_DETAILS", DetailRows());
    _AppendRow(details, "ATTR_NAME_STATUS", arrayStatus(device, status));
    if (freeKiB >= kFreeSpaceThreshold)
        _AppendRow(details, "ATTR_NAME_FREE_KB", freeSpace);
    const long double usedKiB = totalUsable - freeKiB;
    if (usedKiB > 0)
        _AppendRow(details, "GUI_ARRAY_USED_SPACE",
                   percentSize(usedKiB, Common::Trim(device->getValueFor("ATTR_NAME_PERCENT_USED"))));
    _AppendRow(details, "GUI_ARRAY_TOTAL_USABLE_SPACE", plainSize(totalUsable));
    if (device->hasAssociation(SPARE_DRIVE))
        _DisplayAttr("ATTR_NAME_SPARE_REBUILD_MODE", device, details);
    if (controller) {
        accelerationRow(device, controller, details);
        if (controller->hasAttributeAndIsTrue("ATTR_NAME_BOOT_CONNECTOR_SUPPORTED"))
            _DisplayAttr("ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR", device, details);
    }
    page.push_back(details);

    DetailSection logical("STR_LOGICAL_DRIVES", DetailRows());
    for (const Common::shared_ptr<Core::Device>& drive : logicalDrives)
        _AppendRow(logical, listedKey(_SALGetLogicalDriveDetails(drive, 0)[0].second[0].second, drive),
                   _SALGetLogicalDriveSize(drive, true));
    appendIfFilled(page, logical);

    DetailSection physical("STR_PHYSICAL_DRIVES", DetailRows());
    DetailSection spares("STR_SPARE_DRIVES", DetailRows());
    DetailSection failedDrives("STR_FAILED_DRIVES", DetailRows());
    for (const Common::shared_ptr<Core::Device>& drive : dataDrives) {
        const std::string key = listedKey(_SALGetPhysicalDriveLabel(drive), drive);
        if (failed(drive))
            _AppendRow(failedDrives, key, _SALGetPhysicalDriveMappedSpareLabel(drive));
        else
            _AppendRow(physical, key, "");
    }
    const Core::DeviceList spareDrives = _AssociatedDevices(device, SPARE_DRIVE);
    for (const Common::shared_ptr<Core::Device>& spare : spareDrives)
        _AppendRow(failed(spare) ? failedDrives : spares, listedKey(_SALGetPhysicalDriveLabel(spare), spare), "");
    // The data and spare sections stand for the drives the array has, even
    // when every one of them is listed as failed.
    if (!dataDrives.empty())
        page.push_back(physical);
    if (!spareDrives.empty())
        page.push_back(spares);
    appendIfFilled(page, failedDrives);

    if (controller && controller->hasAttributeAndIs(TYPE, ARRAY_CONTROLLER)) {
        bool embedded = false;
        std::string location, label, marketingLabel;
        _GetControllerLocationAndLabel(controller, embedded, location, label, marketingLabel);
        DetailSection path(STR_DEVICE_PATH, DetailRows());
        _AppendRow(path, listedKey(marketingLabel, controller), "");
        page.push_back(path);
    }

    DetailSection summary(STR_LESS_INFO, DetailRows());
    _AppendRow(summary, "GUI_NUMBER_DRIVES", "STR_LPD_COUNT|" + logicalCount + "|" + std::to_string(dataDrives.size()));
    _AppendRow(summary, "ATTR_NAME_FREE_KB", freeSpace);
    page.push_back(summary);
    return page;
}

} // namespace VEKSAL_PRIVATE
