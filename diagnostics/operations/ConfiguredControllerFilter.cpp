#include "diagnostics/operations/ConfiguredControllerFilter.h"

#include <cstdlib>

#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

Core::FilterReturn configuredControllerVerdict(Common::shared_ptr<Core::Device> device,
                                               unsigned int refuseWhilePending) {
    namespace AC = Interface::StorageMod::ArrayController;
    namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> system = device.get() ? storageSystemFinder(device) : device;
    if (!system) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
    verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
    // Leading blanks and one sign are taken, digits up to the first other character.
    if (system->hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
        std::strtol(system->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT).c_str(), nullptr, 10) != 0) {
        verdict = true;
        verdict.Clear(Reason::ATTR_NAME_UNAVAILABLE_REASON);
    }
    if (!verdict)
        return verdict;
    return FilterOFAStatus(refuseWhilePending).apply(system);
}

} // namespace Operations
