#include "command/admission/ControllerAdmission.h"

#include "command/admission/AdmissionCapabilityMask.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"

namespace Operations {

namespace {

const char* const MASK_TYPE_ENABLED = "ATTR_VALUE_MASK_TYPE_ENABLED";
const char* const MASK_TYPE_DISABLED = "ATTR_VALUE_MASK_TYPE_DISABLED";
const char* const NAME_GENERIC = "ATTR_VALUE_CONTROLLER_NAME_GENERIC";
const char* const NAME_MDL104 = "ATTR_VALUE_CONTROLLER_NAME_MDL104";
const char* const FAMILY_TEVRIN = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN";
const char* const FAMILY_UNKNOWN = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN";
const char* const OEM_ID_PQN = "ATTR_VALUE_CONTROLLER_OEM_ID_PQN";
const int LEGACY_LOG_LEVEL = 8;

struct LegacyController {
    unsigned int subsystemId;
    const char* controllerName;
    const char* firmwareFamily;
    const char* oemID;
};

#define LEGACY_CONTROLLER(SUBSYSTEM, NAME, FAMILY, OEM) \
    {SUBSYSTEM, #NAME, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_" #FAMILY, "ATTR_VALUE_CONTROLLER_OEM_ID_" #OEM},
const LegacyController legacyControllers[] = {
#include "command/admission/LegacyControllers.def"
};
#undef LEGACY_CONTROLLER

typedef ControllerAdmission::sControllerMap Row;

const Row* rowByName(const std::string& name) {
    for (const Row* row = ControllerAdmission::staticControllerMap; row->vendorID != 0; ++row)
        if (name == row->controllerName)
            return row;
    return nullptr;
}

void buildLegacyMaps() {
    for (const LegacyController& entry : legacyControllers) {
        const std::string name = entry.controllerName;
        ControllerAdmission::s_ControllerIDToName.insert(
            Common::map<std::string, std::string>::value_type(Conversion::toString<unsigned int>(entry.subsystemId), name));
        ControllerAdmission::s_ControllerNameToFamily[name] = entry.firmwareFamily;
        ControllerAdmission::s_ControllerNameToOEMID[name] = entry.oemID;
    }
    ControllerAdmission::s_ControllerNameToFamily[NAME_GENERIC] = FAMILY_UNKNOWN;
}

// The value of a present key, else fallback.
std::string lookUp(Common::map<std::string, std::string>& map, const std::string& key, const std::string& fallback) {
    Common::map<std::string, std::string>::iterator found = map.find(key);
    return found != map.end() ? found->second : fallback;
}

} // namespace

#define CONTROLLER_ROW(VENDOR, SUBVENDOR, DEVICE, SUBDEVICE, ANY, NAME, FAMILY, OEM)                  \
    {VENDOR, SUBVENDOR, DEVICE, SUBDEVICE, 7, ANY, #NAME, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_" #FAMILY, \
     "ATTR_VALUE_CONTROLLER_OEM_ID_" #OEM},
const ControllerAdmission::sControllerMap
    ControllerAdmission::staticControllerMap[ControllerAdmission::STATIC_TABLE_ROWS] = {
#include "command/admission/ControllerTable.def"
        {0, 0, 0, 0, 0, 0, "", "", ""},
};
#undef CONTROLLER_ROW

Common::map<std::string, std::string> ControllerAdmission::s_ControllerIDToName;
Common::map<std::string, std::string> ControllerAdmission::s_ControllerNameToFamily;
Common::map<std::string, std::string> ControllerAdmission::s_ControllerNameToOEMID;
std::string ControllerAdmission::s_maskType = MASK_TYPE_DISABLED;
Common::CompoundList ControllerAdmission::s_controllerMaskList(false);

bool ControllerAdmission::searchStaticTableForName(const std::string& subsystemId,
                                                               const std::string& pciId, std::string& name) {
    if (subsystemId.empty())
        return false;
    const unsigned int subsystem = Conversion::toNumber<unsigned int>(subsystemId);
    const unsigned int pci = Conversion::toNumber<unsigned int>(pciId);
    for (const Row* row = staticControllerMap; row->vendorID != 0; ++row) {
        if (row->vendorID == (pci >> 16) && row->deviceID == (pci & 0xFFFF) &&
            row->subsystemVendorID == (subsystem >> 16) &&
            (row->anySubsystemDevice != 0 || row->subsystemDeviceID == (subsystem & 0xFFFF))) {
            name = row->controllerName;
            return true;
        }
    }
    return false;
}

bool ControllerAdmission::searchStaticTableForFamily(const std::string& name, std::string& family) {
    if (name.empty())
        return false;
    const Row* row = rowByName(name);
    if (row == nullptr)
        return false;
    family = row->firmwareFamily;
    return true;
}

std::string ControllerAdmission::controllerIDTostring(const std::string& subsystemId,
                                                                  const std::string& pciId) {
    if (subsystemId.empty() && pciId.empty() && !s_ControllerIDToName.empty())
        return std::string();
    if (s_ControllerIDToName.empty())
        buildLegacyMaps();
    std::string name;
    if (searchStaticTableForName(subsystemId, pciId, name))
        return name;
    Common::map<std::string, std::string>::iterator legacy = s_ControllerIDToName.find(subsystemId);
    if (legacy != s_ControllerIDToName.end()) {
        Common::DebugLogger::Log(LEGACY_LOG_LEVEL,
                                 "Controller (%s) with DeviceID/SSdeviceID: 0x%08x/0x%08x not found in static table.",
                                 legacy->second.c_str(), Conversion::toNumber<unsigned int>(pciId),
                                 Conversion::toNumber<unsigned int>(subsystemId));
        return legacy->second;
    }
    return Interface::StorageMod::AdmissionCapabilityMask::m_EnableGenericControllerSupport ? NAME_GENERIC
                                                                                            : std::string();
}

std::string ControllerAdmission::controllerNameToFamilyString(const std::string& name) {
    controllerIDTostring(std::string(), std::string());
    std::string family;
    if (searchStaticTableForFamily(name, family))
        return family;
    return lookUp(s_ControllerNameToFamily, name, name == NAME_MDL104 ? FAMILY_TEVRIN : FAMILY_UNKNOWN);
}

std::string ControllerAdmission::controllerNameToOEMIDString(const std::string& name) {
    const Row* row = rowByName(name);
    if (row != nullptr)
        return row->oemID;
    return lookUp(s_ControllerNameToOEMID, name, OEM_ID_PQN);
}

bool ControllerAdmission::isControllerEnabled(const std::string& name) {
    if (s_maskType == MASK_TYPE_ENABLED)
        return s_controllerMaskList.contains(name);
    if (s_maskType == MASK_TYPE_DISABLED)
        return !s_controllerMaskList.contains(name);
    return false;
}

bool ControllerAdmission::isControllerDriverMismatch(
    const std::string& name, Interface::SysMod::Discovery::EnStorageAdapterType& type) {
    return controllerNameToFamilyString(name) == FAMILY_TEVRIN && static_cast<int>(type) == 2;
}

bool ControllerAdmission::isControllerNodeDisallowedBSG(const std::string& name,
                                                                    const std::string& deviceNode) {
    return deviceNode.find("/dev/bsg/") != std::string::npos && controllerNameToFamilyString(name) != FAMILY_TEVRIN;
}

void ControllerAdmission::SetMask(const std::string& maskType, const Common::list<std::string>& names) {
    s_maskType = maskType;
    s_controllerMaskList.Clear();
    for (Common::list<std::string>::const_iterator i = names.begin(); i != names.end(); ++i)
        s_controllerMaskList.Add(*i);
}

} // namespace Operations
