#include "browsing/operations/SALHandlerPredicates.h"

#include <cstdint>

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace VEKSAL {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef bool (*DeviceTest)(const Core::Device& device);

DevicePtr deviceOf(const std::string& id) { return VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(id); }

bool anyDevice(const SALHandlerPredicates::IdList& ids, DeviceTest test) {
    for (const std::string& id : ids) {
        DevicePtr device = deviceOf(id);
        if (device.get() && test(*device))
            return true;
    }
    return false;
}

std::uint64_t sizeOf(const Core::Device& device) {
    return Conversion::toNumber<std::uint64_t>(device.getValueFor("ATTR_NAME_MARKETING_BLOCKS"));
}

std::uint64_t sizeOf(const std::string& id) {
    DevicePtr device = deviceOf(id);
    return device.get() ? sizeOf(*device) : 0;
}

bool isSED(const Core::Device& device) { return device.hasAttributeAndIsTrue("ATTR_NAME_DRIVE_FEATURE_SED"); }

bool anyAssociatedSED(const DevicePtr& array, const char* name) {
    for (const DevicePtr& drive : VEKSAL_PRIVATE::_AssociatedDevices(array, name))
        if (drive.get() && isSED(*drive))
            return true;
    return false;
}

Core::DeviceList logicalDrivesBelow(const DevicePtr& device) {
    Core::DeviceList drives;
    if (!device.get())
        return drives;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    finder.find(drives, Core::DeviceFinder::DOWN);
    return drives;
}

const char* const kDataDrive = "ASSOCIATION_DATA_DRIVE";
const char* const kSpareDrive = "ASSOCIATION_SPARE_DRIVE";

} // namespace

bool SALHandlerPredicates::HasDravinConfigOnDrive(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) {
        return d.hasAttributeAndIs("ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE");
    });
}

bool SALHandlerPredicates::IsHBADriveSelected(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) {
        return d.hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    });
}

bool SALHandlerPredicates::IsSanitizeCapableDriveSelected(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) { return d.hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_ERASE_SUPPORTED"); });
}

bool SALHandlerPredicates::IsSEDSelected(IdList& ids) { return anyDevice(ids, isSED); }

bool SALHandlerPredicates::FailedDriveSelected(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) { return d.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"); });
}

bool SALHandlerPredicates::PredictiveFailureDriveSelected(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) {
        return d.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    });
}

bool SALHandlerPredicates::BootDriveSelected(IdList& ids) {
    return anyDevice(ids, [](const Core::Device& d) {
        return d.hasAttributeAndIs("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
    });
}

bool SALHandlerPredicates::DrivesAcrossBootConnector(IdList& ids) {
    const char* const name = "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR";
    std::string reference;
    for (const std::string& id : ids) {
        DevicePtr device = deviceOf(id);
        if (!device.get() || !device->hasAttribute(name))
            continue;
        const std::string text = device->getValueFor(name);
        if (reference.empty())
            reference = text;
        else if (text != reference)
            return true;
    }
    return false;
}

bool SALHandlerPredicates::IsSizeMismatch(IdList& ids) {
    std::uint64_t reference = 0;
    for (const std::string& id : ids) {
        const std::uint64_t size = sizeOf(id);
        if (reference == 0)
            reference = size;
        else if (size != reference)
            return true;
    }
    return false;
}

bool SALHandlerPredicates::IsSizeMismatch(IdList& ids, Common::shared_ptr<Core::Device> array) {
    std::uint64_t smallest = 0;
    for (const DevicePtr& drive : VEKSAL_PRIVATE::_AssociatedDevices(array, kDataDrive)) {
        const std::uint64_t size = drive.get() ? sizeOf(*drive) : 0;
        if (smallest == 0 || size < smallest)
            smallest = size;
    }
    if (smallest == 0)
        return IsSizeMismatch(ids);
    for (const std::string& id : ids)
        if (sizeOf(id) != smallest)
            return true;
    return false;
}

bool SALHandlerPredicates::hasSEDAsDataDrive(Common::shared_ptr<Core::Device> array) {
    return anyAssociatedSED(array, kDataDrive);
}

bool SALHandlerPredicates::hasSEDAsSpareDrive(Common::shared_ptr<Core::Device> array) {
    return anyAssociatedSED(array, kSpareDrive);
}

bool SALHandlerPredicates::hasSEDInArray(Common::shared_ptr<Core::Device> array) {
    return hasSEDAsDataDrive(array) || hasSEDAsSpareDrive(array);
}

SALHandlerPredicates::IdList SALHandlerPredicates::GetDriveIDsFromArray(Common::shared_ptr<Core::Device> array) {
    IdList ids;
    for (const DevicePtr& drive : VEKSAL_PRIVATE::_AssociatedDevices(array, kDataDrive))
        ids.push_back(drive.get() ? drive->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string());
    return ids;
}

int SALHandlerPredicates::CountNonRAID0LD(Common::shared_ptr<Core::Device> device) {
    int count = 0;
    for (const DevicePtr& drive : logicalDrivesBelow(device))
        if (drive->getValueFor("ATTR_NAME_RAID") != "ATTR_VALUE_RAID_0")
            ++count;
    return count;
}

int SALHandlerPredicates::CountLDRAID(Common::shared_ptr<Core::Device> device, const std::string& raid) {
    int count = 0;
    for (const DevicePtr& drive : logicalDrivesBelow(device))
        if (drive->getValueFor("ATTR_NAME_RAID") == raid)
            ++count;
    return count;
}

bool SALHandlerPredicates::IsSanitizeSupported() {
    for (const NameValue& pair : SALGetVariables())
        if (pair.first == "SanitizeSupport" && pair.second == "YES")
            return true;
    return false;
}

bool SALHandlerPredicates::IsEqual(IdList& a, IdList& b) { return a == b; }

std::string SALHandlerPredicates::GetCapAttributeValue(Common::shared_ptr<Core::Capability> capability,
                                                       const std::string& name) {
    if (!capability.get())
        return std::string();
    for (Core::AttributeSource::const_iterator i = capability->beginAttribute(); i != capability->endAttribute(); ++i)
        if (i->first == name)
            return i->second.text();
    return std::string();
}

void SALHandlerPredicates::GetCapabilityStrings(Common::shared_ptr<Core::Capability> capability, IdList& lines,
                                                int level) {
    if (!capability.get())
        return;
    std::string indent;
    for (int i = 0; i < level; ++i)
        indent += "    ";
    for (Core::Capability::ChildIterator child = capability->beginChild(); child != capability->endChild(); ++child) {
        lines.push_back(indent + "Level -------------- " + Conversion::toString(level + 1));
        for (Core::AttributeSource::const_iterator i = (*child)->beginAttribute(); i != (*child)->endAttribute(); ++i)
            lines.push_back(indent + i->first + "=" + i->second.text());
        GetCapabilityStrings(*child, lines, level + 1);
    }
}

} // namespace VEKSAL
