#ifndef VEK_DIAGNOSTICS_READERS_DEVICEVISITHELPERS_H
#define VEK_DIAGNOSTICS_READERS_DEVICEVISITHELPERS_H

// What the device visits share: their tests, and the hand-built
// structures of text members copied from a device's attributes.

#include <string>

#include "command/SCSIStatus.h"
#include "core/Device.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

// The drive's interface names one of the six solid-state interfaces.
bool isSolidStateDrive(const Core::Device& drive);

// A failed read whose payload still holds the controller's cached values:
// CHECK CONDITION, ILLEGAL REQUEST, 3Ah/00h, all four at once.
bool isCachedDataStatus(const SCSIStatus& command);

// The controller or storage system found above a device is of the quellor
// firmware family; none found counts as not of that family.
bool isQuellorFamily(const Common::shared_ptr<Core::Device>& system);
// The finders the visits take it from, applied to the device's parent
// (empty when it has none).
Common::shared_ptr<Core::Device> storageSystemAbove(Core::Device& device);
Common::shared_ptr<Core::Device> arrayControllerAbove(Core::Device& device);

// One text member copied from an attribute of the device: its name, the
// attribute, the text taken when the device lacks it (nullptr: the member
// is left out) and how the text is shown (nullptr: as it is).
struct AttributeMember {
    const char* name;
    const char* attribute;
    const char* absent;
    std::string (*shown)(const std::string& text);
};

// A new structure of that name appended to parent, with one text member
// per row the device gives a text, in row order.
template <std::size_t N>
void attributeStructure(const Core::Device& device, DiagnosticNode parent, const char* name,
                        const AttributeMember (&rows)[N]) {
    attributeStructure(device, parent, name, rows, N);
}
void attributeStructure(const Core::Device& device, DiagnosticNode parent, const char* name,
                        const AttributeMember* rows, std::size_t count);

} // namespace Operations

#endif
