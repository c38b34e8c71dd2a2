#ifndef VEK_COMMAND_ADMISSION_WRITEALLOWEDCONTROLLERDISCOVERY_H
#define VEK_COMMAND_ADMISSION_WRITEALLOWEDCONTROLLERDISCOVERY_H

// Controller admission as the storage adapter predicate asks it: the model
// name of an adapter's PCI identifiers, the allowed-controller mask and the
// driver and node tests.
//
// A minimal form: the identification table holds only the boards of the
// simulated host, and the mask is set directly (no device operation yet).

#include <string>

#include "foundation/Containers.h"
#include "system/EsxiDiscovery.h"

namespace Operations {

class WriteAllowedControllerDiscovery {
public:
    // "ATTR_VALUE_MASK_TYPE_ENABLED": only the listed names are allowed;
    // "ATTR_VALUE_MASK_TYPE_DISABLED" (the start value): all but the listed.
    static std::string s_maskType;
    static Common::list<std::string> s_controllerMaskList;

    // Both identifiers as unsigned decimal text; the empty text when no row matches.
    static std::string controllerIDTostring(const std::string& subsystemId, const std::string& pciId);
    static std::string controllerNameToFamilyString(const std::string& name);
    static bool isControllerEnabled(const std::string& name);
    static bool isControllerDriverMismatch(const std::string& name,
                                           Interface::SysMod::Discovery::EnStorageAdapterType& type);
    static bool isControllerNodeDisallowedBSG(const std::string& name, const std::string& deviceNode);
};

} // namespace Operations

#endif
