#ifndef VEK_REPORTS_LIBRARY_CONTROLLERLIST_H
#define VEK_REPORTS_LIBRARY_CONTROLLERLIST_H

// Controller lists (unique ids joined with ","), controller tags and the
// member names built from device texts.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSDL_PRIVATE {

// Takes the next id off list: see the report helper's loop.
void LoopControllerList(bool& more, std::string& list, std::string& current);
// Every id the loop visits, in list order.
Common::vector<std::string> splitControllerList(const std::string& list);
std::string joinControllerList(const Common::vector<std::string>& ids);
// Whether id occurs in the list's text: a plain substring search, which
// an empty id always passes.
bool listHoldsId(const std::string& list, const std::string& id);

// A device text made safe as an archive member name: "/" and "\" become
// "_", so it names no folder.
std::string memberNamePart(const std::string& text);
// "slot_" and the slot, else "sn_" and the serial number, else empty.
std::string controllerTag(const Core::Device& controller);

} // namespace VEKSDL_PRIVATE

#endif
