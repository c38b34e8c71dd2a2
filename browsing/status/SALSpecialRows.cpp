// Detail rows built from several attributes or from other devices of the
// tree: boot volumes, surface analysis, the stripe size pair, the drives of
// parity and mirror groups.

#include "browsing/status/SALDisplayValue.h"
#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const NO_BOOT_VOLUME = "00000000000000000000000000000000";
const char* const VOLUME_UNIQUE_IDENTIFIER = "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER";

struct BootSearch {
    const char* type;
    const char* idName;
    bool volume;
};

// Searched in this order below the controller; a volume shows its number,
// a drive its location.
const BootSearch bootSearches[] = {
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", VOLUME_UNIQUE_IDENTIFIER, true},
    {"ATTR_VALUE_TYPE_REMOTE_VOLUME", VOLUME_UNIQUE_IDENTIFIER, true},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_NAME_DRIVE_UNIQUE_ID_LONG", false},
};

DevicePtr findBelow(const DevicePtr& top, const BootSearch& search, const std::string& id) {
    Core::DeviceFinder finder(top);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(search.type)));
    finder.AddAttribute(Core::Attribute(search.idName, Core::AttributeValue(id)));
    return finder.find(Core::DeviceFinder::DOWN);
}

std::string driveLocation(const DevicePtr& drive) {
    // Port and box each followed by ":", then the bay; each only when present.
    std::string location;
    for (const char* part : {"ATTR_NAME_PORT", "ATTR_NAME_BOX"})
        if (drive->hasAttribute(part))
            location += drive->getValueFor(part) + ":";
    if (drive->hasAttribute("ATTR_NAME_BAY"))
        location += drive->getValueFor("ATTR_NAME_BAY");
    return location;
}

std::string bootVolumeValue(const DevicePtr& controller, const std::string& id) {
    if (id == NO_BOOT_VOLUME)
        return "STR_NONE";
    for (const BootSearch& search : bootSearches) {
        const DevicePtr found = findBelow(controller, search, id);
        if (!found)
            continue;
        if (!search.volume)
            return "STR_BOOT_PD_TEMPLATE|" + driveLocation(found) + "|" + id;
        const unsigned short number =
            static_cast<unsigned short>(Common::toWord(found->getValueFor("ATTR_NAME_DRIVE_NUMBER")) + 1u);
        return "STR_BOOT_LD_TEMPLATE|" + Conversion::toString(number) + "|" + id;
    }
    return "STR_BOOT_UNKNOWN_TEMPLATE|" + id;
}

// "STR_MIB|<n/1024>" for whole MiB (0 included), else "STR_KIB|<n>".
std::string stripeSize(const std::string& kib) {
    const unsigned long long count = Conversion::toNumber<unsigned long long>(kib);
    return _ConvertKB(kib, (count & 1023ull) == 0 ? "STR_MIB" : "STR_KIB");
}

void appendRow(DetailSection& section, const std::string& key, const std::string& value) {
    section.second.push_back(Common::pair<std::string, std::string>(key, value));
}

} // namespace

void _DisplayBootVolumeAttr(const std::string& name, Common::shared_ptr<Core::Device> controller, DetailSection& section) {
    if (name != "ATTR_NAME_BOOT_VOLUME_PRIMARY" && name != "ATTR_NAME_BOOT_VOLUME_SECONDARY")
        return;
    if (!controller->hasAttribute(name))
        return;
    appendRow(section, name, bootVolumeValue(controller, controller->getValueFor(name)));
}

void _DisplaySurfaceAnalysisDelay(Common::shared_ptr<Core::Device> controller, DetailSection& section) {
    const char* const delayName = "ATTR_NAME_SURFACE_ANALYSIS_DELAY";
    const char* const aggressiveName = "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE";
    if (!controller->hasAttribute(delayName) || !controller->hasAttribute(aggressiveName))
        return;
    std::string priority = "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH";
    std::string delay = "STR_NOT_APPLICABLE";
    if (controller->getValueFor(aggressiveName) == "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE") {
        const std::string seconds = controller->getValueFor(delayName);
        priority = seconds == "0" ? "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED" : "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE";
        delay = "STR_UNITS_SECONDS|" + seconds;
    }
    appendRow(section, delayName, priority);
    appendRow(section, "STR_SURFACE_SCAN_DELAY", delay);
}

void _DisplayFullStripeSize(Common::shared_ptr<Core::Device> logicalDrive, DetailSection& section) {
    if (!logicalDrive->hasAttribute("ATTR_NAME_RAID"))
        return;
    appendRow(section, "ATTR_NAME_STRIPE_SIZE_KB",
              "<0strip> / <1stripe>|[" + stripeSize(logicalDrive->getValueFor("ATTR_NAME_STRIPE_SIZE_KB")) + "]|[" +
                  stripeSize(logicalDrive->getValueFor("ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB")) + "]");
}

void _DisplayChildPGList(const std::string& groupType, const std::string&, Common::shared_ptr<Core::Device> logicalDrive,
                         DetailSection& section) {
    const std::string labelKey = groupType == "ATTR_VALUE_TYPE_PARITY_GROUP"   ? "STR_PARITY_GROUP_ASSIGNMENT_LABEL|"
                                 : groupType == "ATTR_VALUE_TYPE_MIRROR_GROUP" ? "STR_MIRROR_GROUP_ASSIGNMENT_LABEL|"
                                                                               : "";
    const Core::DeviceList groups = SALFindAllOfType(logicalDrive, groupType.c_str());
    unsigned int number = 0;
    for (const DevicePtr& group : groups) {
        ++number;
        Common::shared_ptr<Core::DeviceAssociation> drives = group->getAssociation("ASSOCIATION_DATA_DRIVE");
        if (!drives)
            continue;
        std::string key = labelKey.empty() ? std::string() : labelKey + std::to_string(number);
        for (Core::DeviceList::iterator drive = drives->beginDevice(); drive != drives->endDevice(); ++drive) {
            if (!(*drive)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
                continue;
            appendRow(section, key, _SALGetPhysicalDriveLabel(*drive));
            key.clear();
        }
    }
}

} // namespace VEKSAL_PRIVATE
