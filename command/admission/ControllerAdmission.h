#ifndef VEK_COMMAND_ADMISSION_CONTROLLERADMISSION_H
#define VEK_COMMAND_ADMISSION_CONTROLLERADMISSION_H

// Controller admission: the identification of an adapter's PCI ids as a
// controller model, a model's firmware family and OEM id, the process-wide
// allowed-controller mask and the driver and node tests of adapter discovery.
//
// The root's operation that replaces the mask, WriteAllowedControllerDiscovery
// of the storage layer, derives from this class; everything here is process-wide state without a lock, used
// from the command worker only.

#include <string>

#include "foundation/CompoundList.h"
#include "foundation/Containers.h"
#include "system/EsxiDiscovery.h"

namespace Operations {

class ControllerAdmission {
public:
    // One row of the identification table. vendorID 0 ends the table.
    struct sControllerMap {
        unsigned short vendorID;
        unsigned short subsystemVendorID;
        unsigned short deviceID;
        unsigned short subsystemDeviceID;
        unsigned short reserved; // 7 in every controller row; nothing reads it
        unsigned char anySubsystemDevice;
        const char* controllerName;
        const char* firmwareFamily;
        const char* oemID;
    };

    static const unsigned int STATIC_TABLE_ROWS = 221; // the terminating row included
    static const sControllerMap staticControllerMap[STATIC_TABLE_ROWS];

    // "ATTR_VALUE_MASK_TYPE_ENABLED": only the listed names are allowed;
    // "ATTR_VALUE_MASK_TYPE_DISABLED" (the start value): all but the listed;
    // any other text allows nothing.
    static std::string s_maskType;
    static Common::CompoundList s_controllerMaskList; // refuses duplicates

    // The maps of older controllers, filled by the first id lookup.
    static Common::map<std::string, std::string> s_ControllerIDToName;   // subsystem id text -> name
    static Common::map<std::string, std::string> s_ControllerNameToFamily;
    static Common::map<std::string, std::string> s_ControllerNameToOEMID;

    // Both ids as unsigned decimal text, subsystem id first. The model name;
    // ATTR_VALUE_CONTROLLER_NAME_GENERIC or the empty text when unknown.
    static std::string controllerIDTostring(const std::string& subsystemId, const std::string& pciId);
    // Never empty: ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN when unknown.
    static std::string controllerNameToFamilyString(const std::string& name);
    // Never empty: ATTR_VALUE_CONTROLLER_OEM_ID_PQN when unknown.
    static std::string controllerNameToOEMIDString(const std::string& name);
    // Table searches; the out-argument is set on a hit only.
    static bool searchStaticTableForName(const std::string& subsystemId, const std::string& pciId, std::string& name);
    static bool searchStaticTableForFamily(const std::string& name, std::string& family);

    static bool isControllerEnabled(const std::string& name);
    static bool isControllerDriverMismatch(const std::string& name,
                                           Interface::SysMod::Discovery::EnStorageAdapterType& type);
    static bool isControllerNodeDisallowedBSG(const std::string& name, const std::string& deviceNode);

    // Replaces the mask: the type, then the names in order, each once.
    static void SetMask(const std::string& maskType, const Common::list<std::string>& names);
};

} // namespace Operations

#endif
