// A selection of several known devices, one added at a time.

#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"

namespace VEKSDL {

using VEKSDL_PRIVATE::SDLGlobals;

bool SDLAddDiagDevice(const std::string& id) {
    if (!SDLGlobals.device(id))
        return false;
    for (const std::string& selected : SDLGlobals.selectedDeviceIds)
        if (selected == id)
            return true;
    SDLGlobals.selectedDeviceIds.push_back(id);
    return true;
}

} // namespace VEKSDL
