#ifndef VEK_REPORTS_LIBRARY_SDLGLOBALS_H
#define VEK_REPORTS_LIBRARY_SDLGLOBALS_H

// The report library's one state object: its own clone of the device tree,
// the selection, the devices by unique id and the report helper.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"
#include "reports/library/ConsoleMonitor.h"
#include "reports/library/SDReportHelper.h"

namespace VEKSDL_PRIVATE {

class _SDLGlobals : public Core::CloneConsumer {
public:
    _SDLGlobals();
    ~_SDLGlobals() override;

    void Initialize();
    // The top-level rescan that records every device it reaches.
    void ReenumerateTopLevel();
    Common::shared_ptr<Core::Device> device(const std::string& id) const;
    // The device of the one selected id; empty otherwise.
    Common::shared_ptr<Core::Device> selectedDevice() const;

    bool initialized = false;
    Common::shared_ptr<Core::Device> rootClone;
    SDReportHelper reportHelper;
    Common::vector<std::string> selectedDeviceIds;
    Common::map<std::string, Common::shared_ptr<Core::Device> > diagDevices;
    std::unique_ptr<ConsoleMonitor> consoleMonitor;
    bool ssdReportRequested = false;
};

extern _SDLGlobals SDLGlobals;

void _RegisterDiagDeviceCallback(Common::shared_ptr<Core::Device> device);

} // namespace VEKSDL_PRIVATE

#endif
