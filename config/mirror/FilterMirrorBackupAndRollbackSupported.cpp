#include "config/mirror/FilterMirrorBackupAndRollbackSupported.h"

#include "config/DeviceKindFilters.h"
#include "config/mirror/MirrorNames.h"
#include "storage/schema/Finders.h"

Core::FilterReturn FilterMirrorBackupAndRollbackSupported::applyImpl(Common::shared_ptr<Core::Device> device) const {
    namespace AC = Interface::StorageMod::ArrayController;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    Core::FilterReturn verdict;
    if (!controller.get() || !controller->hasAttributeAndIs(AC::ATTR_NAME_IS_ROLLBACK_SUPPORTED, AC::ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE)) {
        verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED;
        return verdict;
    }
    return FilterSplitMirrorSupported().apply(controller);
}
