#ifndef VEK_STORAGE_DISCOVERY_CONTROLLERPLACEMENT_H
#define VEK_STORAGE_DISCOVERY_CONTROLLERPLACEMENT_H

// What an array controller's adapter handle says about the controller: the
// identity text by which the tree knows it from one run to the next, where
// it sits (PCI slot, blade, cell-based cabinet and bay, mezzanine) and its
// PCI address, and the attributes published from them on its child.

#include <string>

#include "core/Device.h"
#include "system/SysModUtils.h"

namespace Discovery {

// CRC-32 (start 0) of the trimmed location, ":", the PCI address, ":" and
// the unique key, copied into 256 zero bytes (at most 255 of it), as
// unsigned decimal text.
std::string controllerIdentityText(const Core::SysMod::PropertyTable& fields);

// What the identify data gave about the slot: the decimal text of
// bPCISlot (legacy set) or of wExtendedPCISlot (legacy clear); "UNKNOWN"
// with legacy set when no identify data was read.
struct IdentifySlot {
    std::string text = "UNKNOWN";
    bool legacy = true;
};

// Publishes the driver, bus, placement, PCI, id and name attributes of the
// child in their order; `name` is the model name the admission found.
void publishControllerPlacement(Core::Device& child, const Core::SysMod::PropertyTable& fields,
                                const IdentifySlot& slot, const std::string& name);

} // namespace Discovery

#endif
