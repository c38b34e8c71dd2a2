#include "storage/operations/ControllerFilters.h"

#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace {
namespace AC = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
} // namespace

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::applyImpl(
    Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK))
        return verdict;
    verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK;
    verdict.Comment("Controller attr ATTR_NAME_STATUS is not OK");
    return verdict;
}

FilterOFAStatus::FilterOFAStatus(unsigned int refuseWhilePending) : m_refuseWhilePending(refuseWhilePending) {}

Core::FilterReturn FilterOFAStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller.get() || !Schema::ArrayController::IsOFARunning(controller))
        return verdict;
    if (m_refuseWhilePending == 0 &&
        controller->hasAttributeAndIs(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING))
        return verdict;
    verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE;
    verdict.Comment("The controller is performing Online Firmware Activation or delay <= 1 minute, config changes "
                    "are disabled.");
    return verdict;
}
