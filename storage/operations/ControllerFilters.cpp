/*
 * Decides whether an operation may be offered on a device by looking at the array controller found
 * from it. Each filter starts from a default verdict, which means available, and assigns a reason
 * plus a comment only to refuse. The filters treat a missing controller differently: the status
 * filters refuse, while the activation and HBA mode filters let the device pass. chainFilters
 * combines filters, so their order decides which reason is reported when several would refuse.
 */
#include "storage/operations/ControllerFilters.h"

#include "storage/discovery/DiscoveryNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace {
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
namespace ConfigReasons = Interface::ConfigMod::UnavailableOperationReason;
} // namespace

// The filters are borrowed as plain pointers and dereferenced unchecked, so each must be non-null
// and outlive the call. An empty list yields the default, available verdict.
Core::FilterReturn chainFilters(std::initializer_list<const Core::Filter*> filters, Common::shared_ptr<Core::Device> device) {
    Core::FilterReturn verdict;
    for (const Core::Filter* filter : filters) {
        verdict = filter->apply(device);
        if (!verdict)
            return verdict;
    }
    return verdict;
}

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::applyImpl(
    Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    // The status must be present and equal to OK; a missing controller falls through to the same
    // refusal as a bad status.
    if (controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK))
        return verdict;
    verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK;
    verdict.Comment("Controller attr ATTR_NAME_STATUS is not OK");
    return verdict;
}

Core::FilterReturn FilterControllerStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
    // This check has to come first: it refuses when there is no controller, so once it passes, the
    // controller looked up below can be used without a null test.
    Core::FilterReturn verdict = FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
    if (!verdict)
        return verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                      AC::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE)) {
        verdict = ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED;
        verdict.Comment("The controller is locked due to a missing Encryption boot password - "
                        "(pBootPasswordStatus->wStatus & BIT1)");
    }
    return verdict;
}

FilterOFAStatus::FilterOFAStatus(unsigned int refuseWhilePending) : m_refuseWhilePending(refuseWhilePending) {}

Core::FilterReturn FilterOFAStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller.get() || !Schema::ArrayController::IsOFARunning(controller))
        return verdict;
    // Reached only while an activation is running. With m_refuseWhilePending 0, an
    // initiate-pending status passes and other running states are refused; with any other value
    // this exception is skipped and pending is refused as well.
    if (m_refuseWhilePending == 0 &&
        controller->hasAttributeAndIs(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING))
        return verdict;
    verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE;
    verdict.Comment("The controller is performing Online Firmware Activation or delay <= 1 minute, config changes "
                    "are disabled.");
    return verdict;
}

Core::FilterReturn FilterControllerStatusHBAMode::applyImpl(Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller.get())
        return verdict;
    // Either attribute is enough to refuse, so a controller whose mode is not HBA is still refused
    // while its HBA flag is true.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA) ||
        controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MODE_ENABLED)) {
        verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE;
        verdict.Comment("Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot");
        return verdict;
    }
    // Port modes matter only where mixed mode is supported, so other controllers pass here without
    // a search for their drives.
    if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return verdict;
    Core::DeviceList drives;
    Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        // A failed drive does not count: if the only mismatched drive has failed, the controller
        // stays available.
        if ((*d)->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED))
            continue;
        // Only an explicit false refuses; a drive that does not report the attribute is passed
        // over. The first mismatch settles the verdict.
        if ((*d)->hasAttributeAndIsFalse(PD::ATTR_NAME_DRIVE_PORTS_MATCH)) {
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS;
            verdict.Comment("The controller has connected physical drives with mismatched port modes.");
            return verdict;
        }
    }
    return verdict;
}
