#include "command/admission/WriteAllowedControllerDiscovery.h"

#include "foundation/Conversion.h"

namespace Operations {

namespace {

const char* const MASK_TYPE_ENABLED = "ATTR_VALUE_MASK_TYPE_ENABLED";
const char* const MASK_TYPE_DISABLED = "ATTR_VALUE_MASK_TYPE_DISABLED";
const char* const FAMILY_TEVRIN = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN";
const char* const FAMILY_SORVANI = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI";
const char* const FAMILY_UNKNOWN = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN";

struct ControllerRow {
    unsigned short vendorID;
    unsigned short subsystemVendorID;
    unsigned short deviceID;
    unsigned short subsystemDeviceID;
    bool anySubsystemDevice;
    const char* controllerName;
    const char* firmwareFamily;
};

// Ends at the first row with vendor 0.
const ControllerRow staticControllerMap[] = {
    {0xFE57, 0xFE58, 0x7A01, 0x0101, false, "ATTR_VALUE_CONTROLLER_NAME_VEK_RAID_8I", FAMILY_TEVRIN},
    {0xFE57, 0xFE58, 0x7A01, 0x0102, false, "ATTR_VALUE_CONTROLLER_NAME_VEK_RAID_16E", FAMILY_SORVANI},
    {0, 0, 0, 0, false, "", ""},
};

const ControllerRow* rowByName(const std::string& name) {
    for (const ControllerRow* row = staticControllerMap; row->vendorID != 0; ++row)
        if (name == row->controllerName)
            return row;
    return nullptr;
}

bool listed(const std::string& name) {
    for (Common::list<std::string>::const_iterator i = WriteAllowedControllerDiscovery::s_controllerMaskList.begin();
         i != WriteAllowedControllerDiscovery::s_controllerMaskList.end(); ++i)
        if (*i == name)
            return true;
    return false;
}

} // namespace

std::string WriteAllowedControllerDiscovery::s_maskType = MASK_TYPE_DISABLED;
Common::list<std::string> WriteAllowedControllerDiscovery::s_controllerMaskList;

std::string WriteAllowedControllerDiscovery::controllerIDTostring(const std::string& subsystemId,
                                                                  const std::string& pciId) {
    if (subsystemId.empty())
        return std::string();
    unsigned int subsystem = Conversion::toNumber<unsigned int>(subsystemId);
    unsigned int pci = Conversion::toNumber<unsigned int>(pciId);
    for (const ControllerRow* row = staticControllerMap; row->vendorID != 0; ++row) {
        if (row->vendorID == (pci >> 16) && row->deviceID == (pci & 0xFFFF) &&
            row->subsystemVendorID == (subsystem >> 16) &&
            (row->anySubsystemDevice || row->subsystemDeviceID == (subsystem & 0xFFFF)))
            return row->controllerName;
    }
    return std::string();
}

std::string WriteAllowedControllerDiscovery::controllerNameToFamilyString(const std::string& name) {
    const ControllerRow* row = rowByName(name);
    return row != nullptr ? row->firmwareFamily : FAMILY_UNKNOWN;
}

bool WriteAllowedControllerDiscovery::isControllerEnabled(const std::string& name) {
    if (s_maskType == MASK_TYPE_ENABLED)
        return listed(name);
    if (s_maskType == MASK_TYPE_DISABLED)
        return !listed(name);
    return false;
}

bool WriteAllowedControllerDiscovery::isControllerDriverMismatch(
    const std::string& name, Interface::SysMod::Discovery::EnStorageAdapterType& type) {
    return controllerNameToFamilyString(name) == FAMILY_TEVRIN && static_cast<int>(type) == 2;
}

bool WriteAllowedControllerDiscovery::isControllerNodeDisallowedBSG(const std::string& name,
                                                                    const std::string& deviceNode) {
    return deviceNode.find("/dev/bsg/") != std::string::npos && controllerNameToFamilyString(name) != FAMILY_TEVRIN;
}

} // namespace Operations
