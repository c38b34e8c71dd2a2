// What every detail page shares: rows, the status overlay and size texts.

#include "browsing/details/SALDetailPages.h"

#include <cstdio>

#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

struct Overlay {
    _DeviceStatusLevel level;
    const char* key;
};

// Highest level first.
const Overlay overlays[] = {
    {LEVEL_FATAL, "ICON_OVERLAY_STATUS_FATAL"},
    {LEVEL_FAIL, "ICON_OVERLAY_STATUS_FAIL"},
    {LEVEL_WARN, "ICON_OVERLAY_STATUS_WARN"},
    {LEVEL_INFO, "ICON_OVERLAY_STATUS_INFO"},
};

struct SizeUnit {
    long double binary;
    long double decimal;
    const char* binaryName;
    const char* decimalName;
};

const long double kGiB = 1073741824.0L;
const long double kTiB = 1099511627776.0L;
const SizeUnit gib = {kGiB, 1e9L, " GiB", " GB)"};
const SizeUnit tib = {kTiB, 1e12L, " TiB", " TB)"};

// Rounded half up to two decimals: "<whole>.<two digits>".
std::string twoDecimals(long double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>((value + 0.005) * 100));
    std::string text = digits;
    while (text.size() < 3)
        text.insert(0, "0");
    return text.substr(0, text.size() - 2) + "." + text.substr(text.size() - 2);
}

} // namespace

unsigned long long _KiBToBytes(const std::string& kib) {
    const unsigned long long count = Conversion::toNumber<unsigned long long>(kib);
    return count * 1024ull;
}

void _AppendRow(DetailSection& section, const std::string& key, const std::string& value) {
    section.second.push_back(Common::pair<std::string, std::string>(key, value));
}

Core::DeviceList _DevicesBelow(Common::shared_ptr<Core::Device> device, const char* type) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

Core::DeviceList _AssociatedDevices(Common::shared_ptr<Core::Device> device, const std::string& name) {
    Core::DeviceList devices;
    if (!device.get() || !device->hasAssociation(name))
        return devices;
    Common::shared_ptr<Core::DeviceAssociation> association = device->getAssociation(name);
    if (association)
        for (Core::DeviceList::iterator d = association->beginDevice(); d != association->endDevice(); ++d)
            devices.push_back(*d);
    return devices;
}

void _AppendBootRoleRow(const Core::AttributeSource& controller, const std::string& id, DetailSection& section) {
    const bool primary = controller.getValueFor("ATTR_NAME_BOOT_VOLUME_PRIMARY") == id;
    const bool secondary = controller.getValueFor("ATTR_NAME_BOOT_VOLUME_SECONDARY") == id;
    const char* value = primary && secondary ? "ATTR_VALUE_LOGICAL_DRIVE_BOOT_PRIMARY_AND_SECONDARY"
                        : primary            ? "ATTR_VALUE_LOGICAL_DRIVE_BOOT_PRIMARY"
                        : secondary          ? "ATTR_VALUE_LOGICAL_DRIVE_BOOT_SECONDARY"
                                             : nullptr;
    if (value)
        _AppendRow(section, "ATTR_NAME_LOGICAL_DRIVE_BOOT", value);
}

std::string _StatusOverlay(const _DeviceStatus& status) {
    for (const Overlay& overlay : overlays)
        if (status.count(overlay.level) != 0)
            return overlay.key;
    return "ICON_OVERLAY_STATUS_OK";
}

std::string _DeviceStatusOverlay(Common::shared_ptr<Core::Device> device, _DeviceStatus& status) {
    VEKSAL_PRIVATE::SALDeviceStatus(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), device, status, true);
    return _StatusOverlay(status);
}

void _AppendPathRows(Common::shared_ptr<Core::Device> device, std::string (*location)(const DevicePath&),
                     DetailSection& section) {
    typedef Common::map<std::string, Core::AttributeValue> PathMap;
    for (Core::AttributeSource::const_iterator attribute = device->beginAttribute(); attribute != device->endAttribute();
         ++attribute) {
        if (attribute->first != "ATTR_NAME_MULTI_DOMAIN_PATHS")
            continue;
        const Common::list<Core::AttributeValue> list = attribute->second;
        bool activeShown = false;
        bool redundantShown = false;
        for (const Core::AttributeValue& element : list) {
            const PathMap facts = element;
            DevicePath path;
            for (const PathMap::value_type& fact : facts) {
                const std::string text = fact.second.text();
                if (fact.first == "ATTR_NAME_PORT")
                    path.port = text;
                else if (fact.first == "ATTR_NAME_BOX")
                    path.box = text;
                else if (fact.first == "ATTR_NAME_BAY")
                    path.bay = text;
                else if (fact.first == "ATTR_NAME_MULTI_DOMAIN_STATUS")
                    path.status = text;
                else if (fact.first == "ATTR_NAME_IS_PATH_ACTIVE")
                    path.active = text == "ATTR_VALUE_IS_PATH_ACTIVE_TRUE";
            }
            if (path.box.empty())
                continue;
            bool& shown = path.active ? activeShown : redundantShown;
            _AppendRow(section, shown ? "" : (path.active ? "GUI_NAME_ACTIVE_PATH" : "GUI_NAME_REDUNDANT_PATH"),
                       location(path));
            shown = true;
        }
    }
}

std::string _PathValue(const std::string& key, const std::string& arguments, const std::string& status) {
    if (status.empty())
        return key + "|" + arguments;
    return key + "_STATUS|" + arguments + "|" + status;
}

std::string _SALByteToSize(unsigned long long bytes, bool withDecimal) {
    if (bytes < (1ull << 30)) {
        std::string text = std::to_string(bytes >> 20) + " MiB";
        if (withDecimal)
            text += " (" + std::to_string(bytes / 1000000ull) + " MB)";
        return text;
    }
    const SizeUnit& unit = bytes < (1ull << 40) ? gib : tib;
    const long double count = static_cast<long double>(bytes);
    std::string text = twoDecimals(count / unit.binary) + unit.binaryName;
    if (withDecimal)
        text += " (" + twoDecimals(count / unit.decimal) + unit.decimalName;
    return text;
}

std::string _SALGetLogicalDriveSize(Common::shared_ptr<Core::Device> device, bool withDecimal) {
    return _SALByteToSize(_KiBToBytes(device->getValueFor("ATTR_NAME_VOLUME_SIZE_KB")), withDecimal);
}

std::string _SALGetPhysicalDriveSize(Common::shared_ptr<Core::Device> drive, bool withDecimal) {
    const char* const total = "ATTR_NAME_TOTAL_KB";
    return _SALByteToSize(drive->hasAttribute(total) ? _KiBToBytes(drive->getValueFor(total)) : 0, withDecimal);
}

} // namespace VEKSAL_PRIVATE
