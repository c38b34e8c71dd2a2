#ifndef VEK_REPORTS_LIBRARY_CONTROLLERSLOTLABEL_H
#define VEK_REPORTS_LIBRARY_CONTROLLERSLOTLABEL_H

// Where a controller sits (slot, blade bay or embedded) and its one-line
// label.

#include <string>

#include "core/Device.h"

namespace VEKSDL_PRIVATE {

void _GetControllerSlotLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& embedded,
                                        std::string& slot, std::string& location, std::string& label);

} // namespace VEKSDL_PRIVATE

#endif
