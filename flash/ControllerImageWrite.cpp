#include "flash/ControllerImageWrite.h"

#include "storage/operations/ControllerFilters.h"

namespace Operations {

bool judgeImageController(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict) {
    if (!controller) {
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return false;
    }
    verdict = FilterOFAStatus(1).apply(controller);
    return static_cast<bool>(verdict);
}

} // namespace Operations
